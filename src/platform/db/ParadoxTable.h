#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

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

// Rows as a table file holds them, each record its fields' bytes one after the other: what write()
// stores. A writer of many rows puts its values straight into the records, without a QVariant per
// value; a value goes in exactly as the same value in a ParadoxContents row would.
class ParadoxRecords
{
public:
    ParadoxRecords(QList<ParadoxField> fields, int primaryKeyFields, QString tableName = {});
    ~ParadoxRecords();
    ParadoxRecords(ParadoxRecords &&) noexcept;
    ParadoxRecords &operator=(ParadoxRecords &&) noexcept;

    const QList<ParadoxField> &fields() const { return m_fields; }
    int primaryKeyFields() const { return m_primaryKeyFields; }
    const QString &tableName() const { return m_tableName; }
    int recordSize() const { return m_recordSize; }
    qsizetype size() const { return qsizetype(m_bytes.size() / size_t(m_recordSize)); }
    void reserve(qsizetype records) { m_bytes.reserve(size_t(records) * size_t(m_recordSize)); }

    // A record of empty fields at the end; returns its number.
    qsizetype append();
    // A copy of a record at the end, to set the fields that differ in; returns its number.
    qsizetype appendCopy(qsizetype record);
    // A row of ParadoxContents (one value per field, a null one empty) at the end.
    void append(const QVariantList &row);
    // A field's value. Each takes the field's own type: a whole number in a number field is that
    // number, anything else goes as set(QVariant) takes it.
    void set(qsizetype record, int field, const QVariant &value);
    void setText(qsizetype record, int field, QStringView text);
    void setWhole(qsizetype record, int field, qint64 value);
    void setNumber(qsizetype record, int field, double value);
    // The bytes a field holds in a record; equal values have equal bytes.
    QByteArrayView bytes(qsizetype record, int field) const
    {
        return {m_bytes.data() + size_t(record) * size_t(m_recordSize) + m_offsets[field], m_sizes[field]};
    }
    const char *record(qsizetype record) const
    {
        return m_bytes.data() + size_t(record) * size_t(m_recordSize);
    }

private:
    char *at(qsizetype record, int field)
    {
        return m_bytes.data() + size_t(record) * size_t(m_recordSize) + m_offsets[field];
    }

    QList<ParadoxField> m_fields;
    int m_primaryKeyFields = 0;
    QString m_tableName;
    int m_recordSize = 0;
    std::vector<int> m_offsets, m_sizes;
    std::vector<char> m_bytes;
    struct Encoder;
    std::unique_ptr<Encoder> m_encoder; // pxlib's, which puts each value
};

namespace ParadoxTable
{
// Sees each file's bytes (the index first) on a thread of its own while they are written, and must
// not throw.
using Written = std::function<void(const QString &path, QByteArrayView bytes)>;
} // namespace ParadoxTable

// A table file of records and its primary index, laid out in memory as ParadoxTable::writeRecords
// writes them, and written by save(): a caller may lay out one table while another is written.
class ParadoxFile
{
public:
    // A ParadoxError when the records do not make a table.
    ParadoxFile(const QString &path, const ParadoxRecords &records, const QString &index = {});
    ~ParadoxFile();
    ParadoxFile(ParadoxFile &&) noexcept;
    ParadoxFile &operator=(ParadoxFile &&) noexcept;

    // The index, then the table; a ParadoxError naming the file that could not be written.
    void save(const ParadoxTable::Written &written = {});

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

namespace ParadoxTable
{
// Reads every row; a ParadoxError naming the file when it cannot be opened or read.
ParadoxContents read(const QString &path);
// Writes a new table file with these fields and rows (a file already there is replaced).
// Texts longer than their field are cut. A keyed table's rows are written in key order, and its
// primary index goes to `index` (indexPath(path) when empty).
void write(const QString &path, const ParadoxContents &contents, const QString &index = {});
// The same from records, with `written` seeing the bytes; a file that could not be written is a
// ParadoxError all the same.
void writeRecords(const QString &path, const ParadoxRecords &records, const QString &index = {},
                  const Written &written = {});
// The primary index file of a table: DoorbGbr.db has DoorbGbr.px. A keyed table is read only
// when its index, if there is one, covers its rows.
QString indexPath(const QString &tablePath);
// The Paradox type name of a field type ("A", "D", "S", "I", "$", "N"), for messages.
QString typeName(ParadoxField::Type type);
} // namespace ParadoxTable
