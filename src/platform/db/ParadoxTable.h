#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>

// A Paradox table file (.db) that another program reads or writes, through pxlib. Only what the
// program exchanges is supported: texts, dates, whole numbers, numbers and currency. Texts are
// stored in Windows-1252. The whole table is read or written in one call; an existing table is
// never changed in place (see ParadoxTable::write).
class ParadoxError : public std::runtime_error
{
public:
    explicit ParadoxError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct ParadoxField {
    enum class Type { Alpha, Date, Short, Long, Currency, Number };
    QString name;
    Type type = Type::Alpha;
    int length = 0; // characters of an Alpha field; the others take their own size

    static ParadoxField alpha(const char *name, int length) { return {QString::fromLatin1(name), Type::Alpha, length}; }
    static ParadoxField of(const char *name, Type type) { return {QString::fromLatin1(name), type, 0}; }
};

struct ParadoxContents {
    QList<ParadoxField> fields;
    int primaryKeyFields = 0; // the leading fields that make the key; 0 for a table without key
    QList<QVariantList> rows; // one value per field; a null QVariant for an empty value
    // The table's name in its header ("DoorbGbr.db"); written as the file name of the path when
    // empty, so a table written under a temporary name gives its final one here.
    QString tableName = {};
};

namespace ParadoxTable
{
// Reads every row; a ParadoxError naming the file when it cannot be opened or read.
ParadoxContents read(const QString &path);
// Writes a new table file with these fields and rows (a file already there is replaced).
// Texts longer than their field are cut. A keyed table's rows are written in key order, and its
// primary index goes to `index` (indexPath(path) when empty).
void write(const QString &path, const ParadoxContents &contents, const QString &index = {});
// The primary index file of a table: DoorbGbr.db has DoorbGbr.px. A keyed table is read only
// when its index, if there is one, covers its rows.
QString indexPath(const QString &tablePath);
// The Paradox type name of a field type ("A", "D", "S", "I", "$", "N"), for messages.
QString typeName(ParadoxField::Type type);
} // namespace ParadoxTable
