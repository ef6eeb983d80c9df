#pragma once

#include "platform/sys/FilePermissions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// Raised when a settings file cannot be written; the message (Dutch) names the file.
class IniWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct IniValue {
    QString section;
    QString key;
    QString value;
};

// A settings file in the Windows format: "[section]" lines and "key=value" lines.
//
// - Sections and keys compare case-insensitively; the first occurrence wins. A section name may hold
//   any character but ']' ("SERVICE/GARANTIE").
// - A value is the raw text after the first '=' up to the end of the line, trimmed; backslashes,
//   commas and quotes are kept as they stand ("C:\temp" stays "C:\temp").
// - A missing key reads as the caller's default, a key with an empty value as "". A missing file reads
//   as empty. Lines starting with ';' are comments.
// - The file is read afresh on every call (several workstations share it; nothing is cached).
// - A write changes only its own line (or adds the key at the end of its section, or a new section at
//   the end) and keeps every other line, comment, blank line and the line-end style. It reads, changes
//   and replaces the file under an advisory lock ("<file>.lock" beside it), and the replacement is
//   atomic (a temporary file renamed over the old one), so a crash leaves the old file or the new one
//   and two programs writing different keys both keep theirs. Line breaks in a written value become
//   blanks: a value can never add lines or keys to the file.
// - Encoding: a file that is valid UTF-8 and holds non-ASCII text (or starts with a UTF-8 byte order
//   mark) is UTF-8, any other file Windows-1252. A rewrite keeps the file's encoding; only when a
//   Windows-1252 file must take a character that Windows-1252 cannot hold is the whole file rewritten
//   as UTF-8 (nothing is lost), and so is a file whose Windows-1252 bytes would read back as UTF-8.
//   New files are Windows-1252 on the same terms.
// - A rewrite keeps the file's permissions; a new file gets newFilePermissions (owner and group).
//   A temporary file left by a writer that died mid-write is removed by the next write.
class IniFile
{
public:
    explicit IniFile(QString path, QFileDevice::Permissions newFilePermissions = FilePermissions::privateFile());

    QString fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // The value as a decimal whole number; the default when missing, empty or not a number.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
    // The keys of a section in file order (empty when the section is missing).
    QStringList readSection(const QString &section) const;
    // The keys and values of a section in file order.
    QList<IniValue> readSectionValues(const QString &section) const;
    // Every section name in file order.
    QStringList readSections() const;

    // Each write throws IniWriteError when the file cannot be written; the file is then unchanged.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // Several keys in one locked rewrite: all of them land, or none.
    void writeStrings(const QList<IniValue> &values);
    // The key's whole number (defaultValue when the key is missing) plus one, written back in the
    // same locked rewrite: programs counting on one key never get the same number, and a number
    // once returned is never handed out again. A value that is not a whole number (trimmed, an
    // optional sign, digits only), or one that cannot go higher, is left as it is: nothing.
    std::optional<qint64> incrementInteger(const QString &section, const QString &key, qint64 defaultValue);
    void eraseKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    QString m_path;
    QFileDevice::Permissions m_newFilePermissions;
};
