/*
 * Reads and writes Paradox tables and their primary indexes through pxlib. Reading opens the file,
 * takes its fields, checks an index beside it against the row count and copies the records out as
 * rows of variants. Writing goes in steps: ParadoxRecords encodes values into records of fixed
 * size, the constructor of ParadoxFile sorts them by key and lays out table and index in memory,
 * and save puts the finished bytes on disk. An error in the layout therefore arises before a file
 * is written. pxlib reports errors through a callback that keeps the first one in the Document,
 * from which the ParadoxError is made.
 */
#include "platform/db/ParadoxTable.h"

#include "platform/core/TextEncoding.h"
#include "platform/db/DbValue.h"
#include "platform/sys/WholeFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// pxlib's header declares its C functions without a C linkage block.
extern "C" {
#include <paradox.h>
}

namespace ParadoxTable
{

namespace
{

// Paradox counts dates in days from 1 January of year 1; pxlib's calendar counts Julian days.
constexpr long SdnOffset = 1721425;

// Kilobytes per block of the tables written.
constexpr int BlockKilobytes = 16;

// The first error pxlib reported for a document; empty as long as there is none.
struct Errors {
    QString text;
};

// what needs a %1 for the path. pxlib's own message, if there is one, follows after a colon.
[[noreturn]] void fail(const QString &path, const QString &what, const Errors &errors)
{
    QString message = what.arg(QDir::toNativeSeparators(path));
    if (!errors.text.isEmpty())
        message += QStringLiteral(": ") + errors.text;
    throw ParadoxError(message);
}

void collectError(pxdoc_t *, int level, const char *message, void *data);

// A document's file held in memory: pxlib rewrites its header after every record and reads and
// writes in small pieces, which on a file is a system call each time. Unwritten gaps read as zeros.
struct Memory {
    std::vector<char> bytes;
    // May lie past the end: a read there gives nothing, and a write first fills the gap with
    // zeros.
    size_t pos = 0;
};

// Owns one pxlib document with its memory and error text. pxlib holds the address of this object
// for the error handler, and the stream functions use the same pointer, so a Document must stay
// where it was made and can be neither copied nor moved.
struct Document {
    Errors errors;
    Memory memory;
    pxdoc_t *doc = nullptr;
    // True from a successful open or create until the close, so the document is not closed twice.
    bool open = false;
    FILE *scratch = nullptr;
    Document()
    {
        doc = PX_new3(collectError, nullptr, nullptr, nullptr, this);
        if (!doc)
            throw ParadoxError(QStringLiteral("Onvoldoende geheugen voor een Paradox-tabel"));
    }
    // The order matters: closing may still write through the stream functions into memory, and
    // scratch goes last because the document was created on it.
    ~Document()
    {
        if (open)
            PX_close(doc);
        PX_delete(doc);
        if (scratch)
            std::fclose(scratch);
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // The stream functions are given only pxlib's document; the user data passed to PX_new3 leads
    // back to the Document around it.
    static Memory &memoryOf(pxdoc_t *p) { return static_cast<Document *>(p->errorhandler_user_data)->memory; }
    static size_t read(pxdoc_t *p, pxstream_t *, size_t n, void *buffer)
    {
        Memory &m = memoryOf(p);
        // Near the end this gives fewer bytes than asked: with 100 bytes held and pos at 90, a
        // read of 20 returns 10.
        const size_t available = m.pos < m.bytes.size() ? std::min(n, m.bytes.size() - m.pos) : 0;
        std::memcpy(buffer, m.bytes.data() + m.pos, available);
        m.pos += available;
        return available;
    }
    static size_t write(pxdoc_t *p, pxstream_t *, size_t n, void *buffer)
    {
        Memory &m = memoryOf(p);
        if (m.pos + n > m.bytes.size())
            m.bytes.resize(m.pos + n);
        std::memcpy(m.bytes.data() + m.pos, buffer, n);
        m.pos += n;
        return n;
    }
    static int seek(pxdoc_t *p, pxstream_t *, long offset, int whence)
    {
        Memory &m = memoryOf(p);
        const long base = whence == SEEK_CUR ? long(m.pos) : whence == SEEK_END ? long(m.bytes.size()) : 0;
        // A target before the start is refused and pos stays as it was; one past the end is
        // allowed, as in a file.
        if (base + offset < 0)
            return -1;
        m.pos = size_t(base + offset);
        return 0;
    }
    static long tell(pxdoc_t *p, pxstream_t *) { return long(memoryOf(p).pos); }

    // Creates a new table of these fields (pxlib takes them over) in memory. pxlib writes the
    // first header to a stream of its own; from then on it works in memory.
    void create(pxfield_t *fields, int count, int type, const QString &path)
    {
        // Given no buffer, fmemopen allocates the 64 KB itself and frees them at fclose.
        scratch = fmemopen(nullptr, 1 << 16, "w+");
        if (!scratch)
            throw ParadoxError(QStringLiteral("Onvoldoende geheugen voor tabel %1").arg(QDir::toNativeSeparators(path)));
        if (PX_create_fp(doc, fields, count, scratch, type) < 0)
            fail(path, QStringLiteral("Tabel %1 kan niet worden aangemaakt"), errors);
        open = true;
        // From here on pxlib works on memory, which is still empty. What it wrote to scratch is
        // not carried over, so the header has to be written again below, once the block size is
        // set.
        doc->px_stream->read = &Document::read;
        doc->px_stream->write = &Document::write;
        doc->px_stream->seek = &Document::seek;
        doc->px_stream->tell = &Document::tell;
        // Blocks large enough that the primary index of a big table fits the two index levels
        // pxlib writes.
        doc->px_head->px_maxtablesize = BlockKilobytes;
        // The header again, now in memory.
        PX_set_value(doc, "codepage", 1252);
        if (!errors.text.isEmpty())
            fail(path, QStringLiteral("Tabel %1 kan niet worden aangemaakt"), errors);
    }
    // Closes the document: pxlib writes its header, and memory holds the whole file.
    void finish(const QString &path)
    {
        // The error text is looked at after the close, because the header written there can still
        // fail. open is cleared before that, so the destructor leaves the document alone when fail
        // throws.
        PX_close(doc);
        open = false;
        if (!errors.text.isEmpty())
            fail(path, QStringLiteral("Tabel %1 kan niet worden geschreven"), errors);
        if (memory.bytes.empty())
            throw ParadoxError(QStringLiteral("Tabel %1 kan niet worden geschreven: de tabel is leeg")
                                   .arg(QDir::toNativeSeparators(path)));
    }
    // Writes what a finished document holds to the file.
    void save(const QString &path, const ParadoxTable::Written &written) const
    {
        // A view and not a copy: written must not keep it after it returns.
        const QByteArrayView bytes(memory.bytes.data(), qsizetype(memory.bytes.size()));
        // The bytes are seen while the system writes them; both are done when this returns.
        std::thread seen;
        // written runs on a thread of its own and may use path and bytes because the thread is
        // joined before this returns. It may be shown a file whose write then fails, and it must
        // not let an exception out, since that would end the program.
        if (written)
            seen = std::thread([&] { written(path, bytes); });
        const Result result = WholeFile::write(path, bytes);
        if (seen.joinable())
            seen.join();
        if (!result)
            throw ParadoxError(QStringLiteral("Tabel %1 kan niet worden geschreven: %2")
                                   .arg(QDir::toNativeSeparators(path), result.message));
    }
};

// Gives nothing for a type outside these six, which makes read refuse the table.
std::optional<ParadoxField::Type> typeOf(char pxType)
{
    switch (pxType) {
    case pxfAlpha:
        return ParadoxField::Type::Alpha;
    case pxfDate:
        return ParadoxField::Type::Date;
    case pxfShort:
        return ParadoxField::Type::Short;
    case pxfLong:
        return ParadoxField::Type::Long;
    case pxfCurrency:
        return ParadoxField::Type::Currency;
    case pxfNumber:
        return ParadoxField::Type::Number;
    default:
        return std::nullopt;
    }
}

char pxTypeOf(ParadoxField::Type type)
{
    switch (type) {
    case ParadoxField::Type::Alpha:
        return pxfAlpha;
    case ParadoxField::Type::Date:
        return pxfDate;
    case ParadoxField::Type::Short:
        return pxfShort;
    case ParadoxField::Type::Long:
        return pxfLong;
    case ParadoxField::Type::Currency:
        return pxfCurrency;
    case ParadoxField::Type::Number:
        return pxfNumber;
    }
    return pxfAlpha;
}

// The bytes a field takes in a record. Only Alpha uses its length, held within 1 to 255: 0 becomes
// 1 and 300 becomes 255. The fields given to pxlib and the offsets in ParadoxRecords both get
// their sizes here, so the two layouts agree.
int sizeOf(const ParadoxField &field)
{
    switch (field.type) {
    case ParadoxField::Type::Alpha:
        return std::clamp(field.length, 1, 255);
    case ParadoxField::Type::Short:
        return 2;
    case ParadoxField::Type::Date:
    case ParadoxField::Type::Long:
        return 4;
    case ParadoxField::Type::Currency:
    case ParadoxField::Type::Number:
        return 8;
    }
    return 1;
}

// data is the Document that was given to PX_new3. A later error does not replace the first.
void collectError(pxdoc_t *, int level, const char *message, void *data)
{
    // Warnings (a block not full, an unknown code page) do not stop a read or a write.
    if (level == PX_Warning)
        return;
    auto *errors = &static_cast<Document *>(data)->errors;
    if (errors->text.isEmpty())
        errors->text = QString::fromLocal8Bit(message).trimmed();
}

// A null value gives an invalid variant, and both whole number types give a qlonglong. The default
// covers Currency and Number, since read has already refused fields of other types. The text is
// copied, so the caller can free the value afterwards.
QVariant valueOf(const pxval_t *value)
{
    if (!value || value->isnull)
        return {};
    switch (value->type) {
    case pxfAlpha:
        return TextEncoding::fromWindows1252(QByteArray(value->value.str.val, value->value.str.len));
    case pxfDate: {
        int year = 0, month = 0, day = 0;
        // Day 730120 plus the offset is Julian day 2451545, which gives 1 January 2000.
        PX_SdnToGregorian(value->value.lval + SdnOffset, &year, &month, &day);
        return QDate(year, month, day);
    }
    case pxfShort:
    case pxfLong:
        return qlonglong(value->value.lval);
    default:
        return value->value.dval;
    }
}

} // namespace

QString typeName(ParadoxField::Type type)
{
    switch (type) {
    case ParadoxField::Type::Alpha:
        return QStringLiteral("A");
    case ParadoxField::Type::Date:
        return QStringLiteral("D");
    case ParadoxField::Type::Short:
        return QStringLiteral("S");
    case ParadoxField::Type::Long:
        return QStringLiteral("I");
    case ParadoxField::Type::Currency:
        return QStringLiteral("$");
    case ParadoxField::Type::Number:
        return QStringLiteral("N");
    }
    return {};
}

// Throws at the first thing that is not right, so the caller gets the whole table or nothing. The
// index is optional: if there is no file beside the table, it is not checked.
ParadoxContents read(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw ParadoxError(QStringLiteral("Tabel %1 bestaat niet").arg(QDir::toNativeSeparators(path)));
    Document d;
    if (PX_open_file(d.doc, QFile::encodeName(path).constData()) < 0)
        fail(path, QStringLiteral("Tabel %1 kan niet worden geopend"), d.errors);
    d.open = true;

    ParadoxContents contents;
    const int fieldCount = PX_get_num_fields(d.doc);
    pxfield_t *fields = PX_get_fields(d.doc);
    for (int i = 0; i < fieldCount; ++i) {
        const std::optional<ParadoxField::Type> type = typeOf(fields[i].px_ftype);
        if (!type)
            throw ParadoxError(QStringLiteral("Tabel %1: veld %2 heeft een soort die niet wordt ondersteund")
                                   .arg(QDir::toNativeSeparators(path), QString::fromLatin1(fields[i].px_fname)));
        contents.fields.append({QString::fromLatin1(fields[i].px_fname), *type, fields[i].px_flen});
    }
    contents.primaryKeyFields = d.doc->px_head->px_filetype == pxfFileTypIndexDB ? d.doc->px_head->px_primarykeyfields : 0;
    if (d.doc->px_head->px_tablename)
        contents.tableName = QString::fromLatin1(d.doc->px_head->px_tablename);
    const QString index = indexPath(path);
    if (contents.primaryKeyFields > 0 && QFileInfo(index).isFile()) {
        // The primary index must cover exactly the table's rows.
        Document x;
        // The comma expression marks x as open once opening has succeeded and yields false, so the
        // chain goes on to read the index, and the destructor closes x even when that read fails.
        if (PX_open_file(x.doc, QFile::encodeName(index).constData()) < 0 || (x.open = true, false) ||
            PX_read_primary_index(x.doc) < 0)
            fail(index, QStringLiteral("Index %1 kan niet worden gelezen"), x.errors);
        const auto *entries = static_cast<const pxpindex_t *>(x.doc->px_data);
        qint64 covered = 0;
        // Only the entries of level 1 are added up; those of a higher level would count the same
        // rows again. For a table of 1000 rows the sum must be 1000.
        for (int i = 0; i < x.doc->px_datalen; ++i)
            if (entries[i].level == 1)
                covered += entries[i].numrecords;
        if (covered != PX_get_num_records(d.doc))
            throw ParadoxError(QStringLiteral("Index %1 hoort niet bij de tabel (%2 van de %3 records)")
                                   .arg(QDir::toNativeSeparators(index))
                                   .arg(covered)
                                   .arg(PX_get_num_records(d.doc)));
    }

    const int rows = PX_get_num_records(d.doc);
    for (int r = 0; r < rows; ++r) {
        // The array, its values and their texts are separate allocations left to the caller. They
        // are released below with the document's own free, the innermost first, after valueOf has
        // copied what is needed.
        pxval_t **values = PX_retrieve_record(d.doc, r);
        if (!values)
            fail(path, QStringLiteral("Tabel %1 kan niet worden gelezen"), d.errors);
        QVariantList row;
        for (int i = 0; i < fieldCount; ++i) {
            row.append(valueOf(values[i]));
            if (values[i]) {
                if (!values[i]->isnull && values[i]->type == pxfAlpha)
                    d.doc->free(d.doc, values[i]->value.str.val);
                d.doc->free(d.doc, values[i]);
            }
        }
        d.doc->free(d.doc, values);
        contents.rows.append(row);
    }
    return contents;
}

namespace
{

// The fields as pxlib takes them over (it frees the array and the names with its document).
pxfield_t *pxFields(const QList<ParadoxField> &fields, int count)
{
    // Allocated with calloc and malloc, not new, to suit the way pxlib frees. At least one element
    // is asked for, since calloc of nothing may return null.
    auto *owned = static_cast<pxfield_t *>(std::calloc(std::max(count, 1), sizeof(pxfield_t)));
    for (int i = 0; i < count; ++i) {
        const QByteArray name = fields[i].name.toLatin1();
        owned[i].px_fname = static_cast<char *>(std::malloc(name.size() + 1));
        // The extra byte is the closing NUL that QByteArray keeps behind its data.
        std::memcpy(owned[i].px_fname, name.constData(), name.size() + 1);
        owned[i].px_ftype = pxTypeOf(fields[i].type);
        owned[i].px_flen = sizeOf(fields[i]);
        owned[i].px_fdc = 0;
    }
    return owned;
}

} // namespace

// The case of the extension follows the table's: KLANT.DB gives KLANT.PX and klant.db gives
// klant.px. Another name is kept whole, so klant.tmp gives klant.tmp.px.
QString indexPath(const QString &tablePath)
{
    const QString suffix = QFileInfo(tablePath).suffix();
    if (suffix.compare(QLatin1String("db"), Qt::CaseInsensitive) != 0)
        return tablePath + QStringLiteral(".px");
    return tablePath.left(tablePath.size() - suffix.size()) +
           (suffix.at(0).isUpper() ? QStringLiteral("PX") : QStringLiteral("px"));
}

void write(const QString &path, const ParadoxContents &contents, const QString &index)
{
    ParadoxRecords records(contents.fields, contents.primaryKeyFields, contents.tableName);
    records.reserve(contents.rows.size());
    for (const QVariantList &row : contents.rows)
        records.append(row);
    writeRecords(path, records, index);
}

void writeRecords(const QString &path, const ParadoxRecords &records, const QString &index,
                  const Written &written)
{
    // The constructor builds everything in memory, so nothing has reached the disk if it throws.
    ParadoxFile(path, records, index).save(written);
}

namespace
{

// A record's key as big-endian words, the last one padded with zeros, and its place among the
// records: comparing two keys is a few integer comparisons, and rows of equal keys keep their order.
template <size_t Words> struct Key {
    quint64 words[Words];
    quint32 row;
    bool operator<(const Key &other) const
    {
        for (size_t w = 0; w < Words; ++w)
            if (words[w] != other.words[w])
                return words[w] < other.words[w];
        // The row number breaks ties, so no two keys are equal and std::sort, which is not stable
        // by itself, still keeps equal keys in order.
        return row < other.row;
    }
};

// Sorts in as many parts as there are cores to spare (four at most), then merges the parts.
template <class T> void sortInParts(std::vector<T> &items)
{
    // hardware_concurrency may return 0, which the clamp turns into one part. Eight cores give
    // four parts and six give three.
    const size_t parts =
        items.size() < 50'000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    std::vector<size_t> bounds;
    // There is one bound more than there are parts: 100,000 items in three parts give 0, 33333,
    // 66666 and 100000. Part p runs from bounds[p] up to bounds[p + 1], so two threads never touch
    // the same item.
    for (size_t p = 0; p <= parts; ++p)
        bounds.push_back(items.size() * p / parts);
    {
        std::vector<std::thread> sorters;
        // A part that gets no thread is sorted here.
        for (size_t p = 1; p < parts; ++p) {
            // p is captured by value, because the loop moves on while the thread may still be
            // starting.
            const auto sortPart = [&, p] {
                std::sort(items.begin() + bounds[p], items.begin() + bounds[p + 1]);
            };
            try {
                sorters.emplace_back(sortPart);
            } catch (const std::system_error &) {
                sortPart();
            }
        }
        std::sort(items.begin(), items.begin() + bounds[1]);
        for (std::thread &t : sorters)
            t.join();
    }
    // Merges neighbours in rounds of doubling width. With three parts the first round joins parts
    // 0 and 1 and leaves 2 alone; the second joins that pair with part 2, where min keeps the end
    // within bounds.
    for (size_t width = 1; width < parts; width *= 2)
        for (size_t p = 0; p + width < parts; p += 2 * width)
            std::inplace_merge(items.begin() + bounds[p], items.begin() + bounds[p + width],
                               items.begin() + bounds[std::min(p + 2 * width, parts)]);
}

// Gives the record numbers in key order: element 0 is the record that comes first in the table.
// Words must be keyLength / 8 rounded up, or bytes of the key would be missed or read from beyond
// it.
template <size_t Words> std::vector<quint32> keyOrder(const ParadoxRecords &records, size_t keyLength)
{
    const size_t rows = size_t(records.size());
    std::vector<Key<Words>> keys(rows);
    for (size_t r = 0; r < rows; ++r) {
        const char *record = records.record(qsizetype(r));
        Key<Words> &key = keys[r];
        for (size_t w = 0; w < Words; ++w) {
            unsigned char bytes[8] = {};
            // A key of 10 bytes puts 8 in the first word and 2 in the second, followed by six
            // zeros.
            std::memcpy(bytes, record + w * 8, std::min<size_t>(8, keyLength - w * 8));
            // Read as big-endian, the first byte weighs most, so the integers compare as the bytes
            // do: 00 FF comes before 01 00.
            key.words[w] = qFromBigEndian<quint64>(bytes);
        }
        key.row = quint32(r);
    }
    sortInParts(keys);
    std::vector<quint32> order(rows);
    for (size_t r = 0; r < rows; ++r)
        order[r] = keys[r].row;
    return order;
}

// Keys longer than this many words, which no table here has, are compared in place.
constexpr size_t MostKeyWords = 8;

// Turns a key length known only at run time into a template argument: the fold tries 1 to 8 words
// and runs keyOrder for the one that matches. A length outside 1 to 64 bytes would match none and
// give an empty order, so rowOrder calls this only within that range.
template <size_t... Words>
std::vector<quint32> keyOrderOf(const ParadoxRecords &records, size_t keyLength,
                                std::index_sequence<Words...>)
{
    // 10 bytes take (10 + 7) / 8 = 2 words.
    const size_t words = (keyLength + 7) / 8;
    std::vector<quint32> order;
    ((words == Words + 1 ? (order = keyOrder<Words + 1>(records, keyLength), 0) : 0), ...);
    return order;
}

// A keyed table holds its rows in key order. The key is the leading fields, and Paradox stores
// values so that their bytes compare in order; rows of equal keys keep their order. A table's
// 65,535 blocks hold fewer rows than a quint32 counts.
std::vector<quint32> rowOrder(const ParadoxRecords &records, int keyFields)
{
    const size_t rows = size_t(records.size());
    size_t keyLength = 0;
    for (int i = 0; i < keyFields; ++i)
        keyLength += size_t(sizeOf(records.fields()[i]));
    // A key of a Short and an Alpha of 10 is 12 bytes long and takes this way; one of more than 64
    // bytes is sorted below.
    if (keyFields > 0 && keyLength <= MostKeyWords * 8)
        return keyOrderOf(records, keyLength, std::make_index_sequence<MostKeyWords>());
    // Without a key the records keep the order in which they were appended.
    std::vector<quint32> order(rows);
    for (size_t r = 0; r < rows; ++r)
        order[r] = quint32(r);
    if (keyFields > 0)
        std::stable_sort(order.begin(), order.end(), [&records, keyLength](quint32 a, quint32 b) {
            return std::memcmp(records.record(a), records.record(b), keyLength) < 0;
        });
    return order;
}

} // namespace

} // namespace ParadoxTable

// Held through a pointer, so both Documents keep their address when a ParadoxFile is moved.
struct ParadoxFile::Parts {
    QString path, indexFile;
    ParadoxTable::Document table, index;
    bool keyed = false;
};

// Builds the table, and for a keyed one its index, wholly in memory. The order is fixed: fields
// and key count, then the blocks, then the header's counts, then the index, which is made from the
// table's document while that is still open, and last the closing of the table.
ParadoxFile::ParadoxFile(const QString &path, const ParadoxRecords &records, const QString &index)
    : m_parts(std::make_unique<Parts>())
{
    using namespace ParadoxTable;
    Parts &p = *m_parts;
    p.path = path;
    const QList<ParadoxField> &fields = records.fields();
    const int fieldCount = int(fields.size());
    const int keyFields = std::clamp(records.primaryKeyFields(), 0, fieldCount);
    p.keyed = keyFields > 0;
    Document &d = p.table;
    d.create(pxFields(fields, fieldCount), fieldCount,
             keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB, path);
    if (keyFields > 0)
        PX_set_value(d.doc, "numprimkeys", float(keyFields));
    const QString tableName =
        records.tableName().isEmpty() ? QFileInfo(path).fileName() : records.tableName();
    PX_set_parameter(d.doc, "tablename", tableName.toLatin1().constData());

    // The records are copied byte for byte below, so pxlib must reckon with the same record size
    // as ParadoxRecords.
    const size_t recordSize = size_t(PX_get_recordsize(d.doc));
    if (recordSize != size_t(records.recordSize()))
        throw ParadoxError(QStringLiteral("Tabel %1: de records hebben niet de grootte van de velden")
                               .arg(QDir::toNativeSeparators(path)));
    const size_t rowCount = size_t(records.size());
    const size_t blockSize = size_t(BlockKilobytes) * 1024;
    // Six bytes of each 16,384 go to the block's own head. Records of 100 bytes give 16378 / 100 =
    // 163 per block, and 1000 rows then take (1000 + 162) / 163 = 7 blocks; no rows take none.
    const size_t perBlock = std::max<size_t>(1, (blockSize - 6) / recordSize);
    const size_t blocks = (rowCount + perBlock - 1) / perBlock;
    // Block numbers are 16 bits wide and count from 1, with 0 for no block.
    if (blocks > 0xffff)
        throw ParadoxError(QStringLiteral("Tabel %1 wordt te groot").arg(QDir::toNativeSeparators(path)));
    const std::vector<quint32> order = rowOrder(records, keyFields);
    // The records fill the data blocks in order, each block with its links and the size of its
    // data ahead of it; pxlib writes the header that counts them. Putting them one by one, pxlib
    // would rewrite its header after every record.
    const size_t headerSize = size_t(d.doc->px_head->px_headersize);
    std::vector<char> &file = d.memory.bytes;
    // The header already written at the front stays, and the new part is filled with zeros, which
    // is what unused space in a block keeps.
    file.resize(headerSize + blocks * blockSize);
    // Low byte first, whatever the machine's own order: 300 becomes 2C 01.
    const auto putShort = [](char *at, size_t value) {
        at[0] = char(value & 0xff);
        at[1] = char(value >> 8 & 0xff);
    };
    for (size_t b = 0; b < blocks; ++b) {
        char *block = file.data() + headerSize + b * blockSize;
        const size_t first = b * perBlock;
        const size_t count = std::min(perBlock, rowCount - first);
        putShort(block, b + 1 < blocks ? b + 2 : 0); // the next block's number, from 1
        putShort(block + 2, b);                      // the previous one's
        // This is the offset of the block's last record, not the total size: 163 records of 100
        // bytes give 16200, and a single record gives 0.
        putShort(block + 4, (count - 1) * recordSize);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(block + 6 + i * recordSize, records.record(qsizetype(order[first + i])), recordSize);
    }
    // The blocks were filled without pxlib's knowledge, so its counts are set by hand. This must
    // come before the PX_set_value below, which writes the header, and before the index is made.
    d.doc->px_head->px_numrecords = int(rowCount);
    d.doc->px_head->px_fileblocks = unsigned(blocks);
    d.doc->px_head->px_firstblock = blocks > 0 ? 1 : 0;
    d.doc->px_head->px_lastblock = unsigned(blocks);
    // The position of the last record, counted from 0; -1 for an empty table.
    d.doc->last_position = int(rowCount) - 1;
    PX_set_value(d.doc, "codepage", 1252);

    if (p.keyed) {
        p.indexFile = index.isEmpty() ? indexPath(path) : index;
        Document &x = p.index;
        // The index has only the leading key fields, in an array of its own, since each document
        // frees the one it was given.
        x.create(pxFields(fields, keyFields), keyFields, pxfFileTypPrimIndex, p.indexFile);
        // The error may have been reported on either document; the index's own comes first.
        if (PX_write_primary_index(d.doc, x.doc) < 0)
            fail(p.indexFile, QStringLiteral("Index %1 kan niet worden geschreven"),
                 x.errors.text.isEmpty() ? d.errors : x.errors);
        x.finish(p.indexFile);
    }
    d.finish(path);
}

// Defaulted here because unique_ptr needs the complete Parts to delete it.
ParadoxFile::~ParadoxFile() = default;
ParadoxFile::ParadoxFile(ParadoxFile &&) noexcept = default;
ParadoxFile &ParadoxFile::operator=(ParadoxFile &&) noexcept = default;

// The index goes first: if writing it throws, the table's file is not touched. An object that was
// moved from has no parts and must not be saved.
void ParadoxFile::save(const ParadoxTable::Written &written)
{
    if (m_parts->keyed)
        m_parts->index.save(m_parts->indexFile, written);
    m_parts->table.save(m_parts->path, written);
}

// pxlib's own encoding of each value; its document only holds the text encoding, which is none.
struct ParadoxRecords::Encoder {
    pxdoc_t *doc = PX_new();
    Encoder()
    {
        if (!doc)
            throw ParadoxError(QStringLiteral("Onvoldoende geheugen voor een Paradox-tabel"));
    }
    ~Encoder() { PX_delete(doc); }
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;
};

// Lays the fields side by side without gaps: an Alpha of 30, a Short and a Date get offsets 0, 30
// and 32, in a record of 36 bytes.
ParadoxRecords::ParadoxRecords(QList<ParadoxField> fields, int primaryKeyFields, QString tableName)
    : m_fields(std::move(fields)), m_primaryKeyFields(primaryKeyFields), m_tableName(std::move(tableName)),
      m_encoder(std::make_unique<Encoder>())
{
    for (const ParadoxField &f : m_fields) {
        m_offsets.push_back(m_recordSize);
        m_sizes.push_back(ParadoxTable::sizeOf(f));
        m_recordSize += m_sizes.back();
    }
    // A table has one field at least; pxlib's record of none is a byte.
    m_recordSize = std::max(m_recordSize, 1);
}

ParadoxRecords::~ParadoxRecords() = default;
ParadoxRecords::ParadoxRecords(ParadoxRecords &&) noexcept = default;
ParadoxRecords &ParadoxRecords::operator=(ParadoxRecords &&) noexcept = default;

// A new record is all zeros, which is also how set stores null, so a field that is not set stays
// empty.
qsizetype ParadoxRecords::append()
{
    m_bytes.resize(m_bytes.size() + size_t(m_recordSize), '\0');
    return size() - 1;
}

qsizetype ParadoxRecords::appendCopy(qsizetype record)
{
    // Kept as an offset because the resize may move the bytes; a pointer taken before it would no
    // longer hold.
    const size_t from = size_t(record) * size_t(m_recordSize);
    m_bytes.resize(m_bytes.size() + size_t(m_recordSize));
    std::memcpy(m_bytes.data() + m_bytes.size() - size_t(m_recordSize), m_bytes.data() + from,
                size_t(m_recordSize));
    return size() - 1;
}

// A row shorter than the field list leaves the remaining fields null, and values beyond the last
// field are ignored.
void ParadoxRecords::append(const QVariantList &row)
{
    const qsizetype record = append();
    for (int i = 0; i < m_fields.size() && i < row.size(); ++i)
        set(record, i, row.at(i));
}

// Hands the value to the encoding that suits the field's type. The typed setters come back here
// for a field of another type; as each type is then sent to a setter that handles it itself, the
// two cannot call each other without end.
void ParadoxRecords::set(qsizetype record, int field, const QVariant &value)
{
    char *data = at(record, field);
    const int length = m_sizes[field];
    if (value.isNull()) {
        std::memset(data, 0, size_t(length));
        return;
    }
    switch (m_fields[field].type) {
    case ParadoxField::Type::Alpha:
        if (value.typeId() == QMetaType::QString)
            setText(record, field, *static_cast<const QString *>(value.constData()));
        else
            setText(record, field, value.toString());
        break;
    case ParadoxField::Type::Date: {
        const QDate date = value.toDate();
        // The reverse of valueOf: 1 January 2000 is Julian day 2451545 and is stored as 730120.
        PX_put_data_long(
            m_encoder->doc, data, length,
            int(PX_GregorianToSdn(date.year(), date.month(), date.day()) - ParadoxTable::SdnOffset));
        break;
    }
    case ParadoxField::Type::Short:
    case ParadoxField::Type::Long:
        setWhole(record, field, DbValue::wholeOf(value));
        break;
    case ParadoxField::Type::Currency:
    case ParadoxField::Type::Number:
        setNumber(record, field, DbValue::numberOf(value));
        break;
    }
}

void ParadoxRecords::setText(qsizetype record, int field, QStringView text)
{
    if (m_fields[field].type != ParadoxField::Type::Alpha) {
        set(record, field, text.toString());
        return;
    }
    // Texts longer than their field are cut, and the rest stays zeros. As pxlib puts a text, the
    // bytes end at a NUL.
    const int length = m_sizes[field];
    char *data = at(record, field);
    // Windows-1252 takes one byte per character, so cutting the text to length characters keeps it
    // within the field.
    char *end = TextEncoding::writeWindows1252(text.left(length), data);
    end = std::find(data, end, '\0');
    // In a field of six bytes, "ab", a NUL and "cd" leave "ab" and four zeros. The clearing is
    // needed because a record made by appendCopy may still hold a longer text here.
    std::memset(end, 0, size_t(data + length - end));
}

// The value must fit the field, 16 bits for Short and 32 for Long. For another type it goes
// through set, so in an Alpha field it becomes its digits.
void ParadoxRecords::setWhole(qsizetype record, int field, qint64 value)
{
    switch (m_fields[field].type) {
    case ParadoxField::Type::Short:
        PX_put_data_short(m_encoder->doc, at(record, field), m_sizes[field], short(value));
        break;
    case ParadoxField::Type::Long:
        PX_put_data_long(m_encoder->doc, at(record, field), m_sizes[field], int(value));
        break;
    default:
        set(record, field, QVariant(qlonglong(value)));
    }
}

// Currency and Number are both stored as a double of 8 bytes. For a Short or Long field the value
// goes through set and DbValue::wholeOf.
void ParadoxRecords::setNumber(qsizetype record, int field, double value)
{
    switch (m_fields[field].type) {
    case ParadoxField::Type::Currency:
    case ParadoxField::Type::Number:
        PX_put_data_double(m_encoder->doc, at(record, field), m_sizes[field], value);
        break;
    default:
        set(record, field, QVariant(value));
    }
}
