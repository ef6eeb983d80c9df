#include "platform/sys/IniFile.h"

#include "platform/core/TextEncoding.h"
#include "platform/sys/FaultText.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The file as lines, with what a rewrite must keep.
struct Document {
    QStringList lines;
    QString lineEnd = QStringLiteral("\r\n");
    bool finalLineEnd = true;
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Windows1252;
    bool bom = false;
};

Document load(const QString &path)
{
    Document doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return doc; // a missing or unreadable file reads as empty
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        bytes.remove(0, 3);
    }
    doc.encoding = doc.bom ? TextEncoding::Encoding::Utf8 : TextEncoding::detect(bytes);
    QString text = TextEncoding::decode(bytes, doc.encoding);
    if (text.isEmpty())
        return doc;
    const int firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak >= 0 && !(firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r')))
        doc.lineEnd = QStringLiteral("\n");
    doc.finalLineEnd = text.endsWith(QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    doc.lines = text.split(QLatin1Char('\n'));
    if (doc.finalLineEnd)
        doc.lines.removeLast();
    return doc;
}

// What a file's status tells of its contents: the file itself (a write of this program replaces it,
// so another file), its size and the times of its last change.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The file as its readers see it: parsed once and kept while its status stays the same, since a
// till reads the engine settings on every line it shows. A write under the lock reads the file
// itself (load). A missing file is not kept. What readString found in a kept file is kept with it.
struct KeptFile {
    Stamp stamp;
    Document doc;
    QHash<QPair<QString, QString>, std::optional<QString>> values; // by section and key as asked
};

struct KeptFiles {
    QMutex mutex;
    QHash<QString, KeptFile> files;
};

KeptFiles &keptFiles()
{
    static KeptFiles kept;
    return kept;
}

std::optional<Stamp> stampOf(const QString &path)
{
    struct ::stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Stamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

Document loadForReading(const QString &path, std::optional<Stamp> *stamped = nullptr)
{
    const std::optional<Stamp> stamp = stampOf(path);
    if (stamped)
        *stamped = stamp;
    if (!stamp)
        return load(path);
    KeptFiles &kept = keptFiles();
    {
        QMutexLocker lock(&kept.mutex);
        const auto it = kept.files.constFind(path);
        if (it != kept.files.constEnd() && it->stamp == *stamp)
            return it->doc;
    }
    Document doc = load(path);
    QMutexLocker lock(&kept.mutex);
    if (kept.files.size() >= 64)
        kept.files.clear();
    kept.files.insert(path, {*stamp, doc, {}});
    return doc;
}

// "[name]" → name; nullopt when the line is no section header.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';'));
}

struct KeyLine {
    QString key;
    QString value;
};

std::optional<KeyLine> keyLine(const QString &line)
{
    if (isComment(line))
        return std::nullopt;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    const QString key = line.left(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return KeyLine{key, line.mid(eq + 1).trimmed()};
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [begin, end) of the first section of that name: begin is the header line; -1 when missing.
struct Range {
    int header = -1;
    int end = -1;
};

Range findSection(const Document &doc, const QString &section)
{
    Range r;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const auto name = sectionName(doc.lines.at(i));
        if (!name)
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (same(*name, section.trimmed()))
            r.header = i;
    }
    if (r.header >= 0)
        r.end = doc.lines.size();
    return r;
}

int findKey(const Document &doc, const Range &r, const QString &key)
{
    if (r.header < 0)
        return -1;
    for (int i = r.header + 1; i < r.end; ++i) {
        const auto kl = keyLine(doc.lines.at(i));
        if (kl && same(kl->key, key.trimmed()))
            return i;
    }
    return -1;
}

QString singleLine(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

void setValue(Document &doc, const QString &sectionIn, const QString &keyIn, const QString &valueIn)
{
    const QString section = singleLine(sectionIn).trimmed();
    const QString key = singleLine(keyIn).trimmed();
    const QString value = singleLine(valueIn).trimmed();
    const Range r = findSection(doc, section);
    if (r.header < 0) {
        doc.lines << QStringLiteral("[%1]").arg(section) << key + QLatin1Char('=') + value;
        return;
    }
    const int at = findKey(doc, r, key);
    if (at >= 0) {
        const auto kl = keyLine(doc.lines.at(at));
        doc.lines[at] = kl->key + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays there.
    int insertAt = r.end;
    while (insertAt > r.header + 1 && doc.lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    doc.lines.insert(insertAt, key + QLatin1Char('=') + value);
}

QString errorText(const QString &path, const QString &reason)
{
    return QStringLiteral("Het instellingenbestand %1 kan niet worden geschreven: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// The bytes of the text in the file's encoding, such that reading them back gives the same text. A
// Windows-1252 file becomes UTF-8 when it must take a character Windows-1252 lacks, and also when its
// Windows-1252 bytes happen to be valid UTF-8 ("CAFÉ™" is C9 99, which reads as "CAFə"): the reader
// would take it for UTF-8.
QByteArray encodeForReadBack(const QString &text, TextEncoding::Encoding encoding)
{
    if (encoding == TextEncoding::Encoding::Windows1252 && TextEncoding::representableInWindows1252(text)) {
        QByteArray bytes = TextEncoding::toWindows1252(text);
        if (TextEncoding::detect(bytes) == TextEncoding::Encoding::Windows1252)
            return bytes;
    }
    return text.toUtf8();
}

// A write's temporary file is "<file>.tmp-XXXXXX" beside it. Only the holder of the lock writes one,
// so one found while holding the lock was left by a writer that died before its rename.
QString temporaryPrefix(const QFileInfo &info)
{
    return info.fileName() + QStringLiteral(".tmp-");
}

void removeLeftoverTemporaries(const QFileInfo &info)
{
    QDir folder(info.absolutePath());
    const QString prefix = temporaryPrefix(info);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix, Qt::CaseSensitive))
            folder.remove(name);
}

// Writes the bytes to a temporary file and renames it over the file, so a crash leaves the old file or
// the new one. A rewrite keeps the file's permissions; a new file is for the owner and group only.
void replaceFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions newFilePermissions)
{
    const QFileInfo info(path);
    removeLeftoverTemporaries(info);
    QTemporaryFile out(info.absolutePath() + QLatin1Char('/') + temporaryPrefix(info) + QStringLiteral("XXXXXX"));
    const auto failed = [&](int error) {
        throw IniWriteError(errorText(path, FaultText::fileReason(out, error)).toStdString());
    };
    errno = 0;
    if (!out.open())
        failed(errno);
    const QFileDevice::Permissions permissions = info.exists() ? info.permissions() : newFilePermissions;
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush() || ::fsync(out.handle()) != 0 ||
        !out.setPermissions(permissions))
        failed(errno);
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        failed(errno);
    out.setAutoRemove(false);
}

// Read, change and replace the file while holding its lock. change returns false when nothing changed.
void modify(const QString &path, QFileDevice::Permissions newFilePermissions,
            const std::function<bool(Document &)> &change)
{
    const QFileInfo info(path);
    if (!FilePermissions::makePrivateFolder(info.absolutePath()))
        throw IniWriteError(
            errorText(path, QStringLiteral("de map bestaat niet en kan niet worden gemaakt")).toStdString());

    // A write holds the lock for milliseconds, so a lock older than ten seconds was left by a program
    // that died (on another workstation too, where its process cannot be checked).
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10'000);
    if (!lock.tryLock(20'000)) {
        const QString reason = lock.error() == QLockFile::LockFailedError
                                   ? QStringLiteral("het bestand is in gebruik")
                                   : QStringLiteral("geen schrijfrechten in de map");
        throw IniWriteError(errorText(path, reason).toStdString());
    }

    Document doc = load(path);
    if (!change(doc))
        return;

    QString text = doc.lines.join(doc.lineEnd);
    if (doc.finalLineEnd && !doc.lines.isEmpty())
        text += doc.lineEnd;
    QByteArray bytes = encodeForReadBack(text, doc.encoding);
    if (doc.bom)
        bytes.prepend("\xEF\xBB\xBF");
    replaceFile(path, bytes, newFilePermissions);
}

} // namespace

IniFile::IniFile(QString path, QFileDevice::Permissions newFilePermissions)
    : m_path(std::move(path)), m_newFilePermissions(newFilePermissions)
{
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto found = [&](const Document &doc) -> std::optional<QString> {
        const int at = findKey(doc, findSection(doc, section), key);
        if (at < 0)
            return std::nullopt;
        return keyLine(doc.lines.at(at))->value;
    };
    const QPair<QString, QString> asked(section, key);
    KeptFiles &kept = keptFiles();
    if (const std::optional<Stamp> stamp = stampOf(m_path)) {
        QMutexLocker lock(&kept.mutex);
        const auto file = kept.files.find(m_path);
        if (file != kept.files.end() && file->stamp == *stamp) {
            auto value = file->values.constFind(asked);
            if (value == file->values.constEnd()) {
                if (file->values.size() >= 256)
                    file->values.clear();
                value = file->values.insert(asked, found(file->doc));
            }
            return value->value_or(defaultValue);
        }
    }
    std::optional<Stamp> stamp;
    const Document doc = loadForReading(m_path, &stamp);
    const std::optional<QString> value = found(doc);
    if (stamp) {
        QMutexLocker lock(&kept.mutex);
        if (const auto file = kept.files.find(m_path); file != kept.files.end() && file->stamp == *stamp)
            file->values.insert(asked, value);
    }
    return value.value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Document doc = loadForReading(m_path);
    return findKey(doc, findSection(doc, section), key) >= 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(loadForReading(m_path), section).header >= 0;
}

QList<IniValue> IniFile::readSectionValues(const QString &section) const
{
    const Document doc = loadForReading(m_path);
    const Range r = findSection(doc, section);
    QList<IniValue> result;
    if (r.header < 0)
        return result;
    const QString name = *sectionName(doc.lines.at(r.header));
    for (int i = r.header + 1; i < r.end; ++i) {
        const auto kl = keyLine(doc.lines.at(i));
        if (!kl)
            continue;
        bool duplicate = false;
        for (const IniValue &v : result)
            duplicate = duplicate || same(v.key, kl->key);
        if (!duplicate)
            result.append({name, kl->key, kl->value});
    }
    return result;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    for (const IniValue &v : readSectionValues(section))
        keys << v.key;
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const QString &line : loadForReading(m_path).lines) {
        const auto name = sectionName(line);
        if (!name)
            continue;
        bool duplicate = false;
        for (const QString &n : names)
            duplicate = duplicate || same(n, *name);
        if (!duplicate)
            names << *name;
    }
    return names;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeStrings({{section, key, value}});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeStrings(const QList<IniValue> &values)
{
    modify(m_path, m_newFilePermissions, [&](Document &doc) {
        const QStringList before = doc.lines;
        for (const IniValue &v : values)
            setValue(doc, v.section, v.key, v.value);
        return doc.lines != before;
    });
}

std::optional<qint64> IniFile::incrementInteger(const QString &section, const QString &key, qint64 defaultValue)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    std::optional<qint64> next;
    modify(m_path, m_newFilePermissions, [&](Document &doc) {
        qint64 current = defaultValue;
        if (const int at = findKey(doc, findSection(doc, section), key); at >= 0) {
            const QString text = keyLine(doc.lines.at(at))->value;
            bool ok = false;
            current = text.toLongLong(&ok, 10);
            if (!ok || !whole.match(text).hasMatch())
                return false;
        }
        if (current == std::numeric_limits<qint64>::max())
            return false;
        next = current + 1;
        setValue(doc, section, key, QString::number(*next));
        return true;
    });
    return next;
}

void IniFile::eraseKey(const QString &section, const QString &key)
{
    if (!valueExists(section, key))
        return;
    modify(m_path, m_newFilePermissions, [&](Document &doc) {
        const int at = findKey(doc, findSection(doc, section), key);
        if (at < 0)
            return false;
        doc.lines.removeAt(at);
        return true;
    });
}

void IniFile::eraseSection(const QString &section)
{
    if (!sectionExists(section))
        return;
    modify(m_path, m_newFilePermissions, [&](Document &doc) {
        const Range r = findSection(doc, section);
        if (r.header < 0)
            return false;
        doc.lines.remove(r.header, r.end - r.header);
        return true;
    });
}
