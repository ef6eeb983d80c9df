/*
 * Cuts a text file into records, one per call, and settles which encoding a file is in. Bytes pass
 * from ByteSource to CharReader, which makes characters of them and logs them in the raw record,
 * and on to RecordCutter, which can take one character back and collects the fields. The two parse
 * functions add the rules for columns and for quotes. The source's position carries over between
 * calls, so repeated calls on one source give the records in turn.
 */
#include "platform/core/TextRecord.h"

#include <QIODevice>
#include <array>

namespace
{

constexpr char32_t CtrlZ = 26;
constexpr char32_t LineFeed = 10;
constexpr char32_t Backslash = u'\\';

// The code point of each Windows-1252 byte, built at first use by decoding all 256 bytes in order,
// so that reading a character is a lookup.
const std::array<char32_t, 256> &windows1252Table()
{
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = TextEncoding::fromWindows1252(all);
        for (int i = 0; i < 256; ++i)
            t[i] = text[i].unicode();
        return t;
    }();
    return table;
}

// One character in two forms: code is what the parsers compare, bytes is what goes into the field,
// which so keeps the file's own encoding.
struct Char {
    char32_t code = 0;
    int size = 0; // bytes
    char bytes[4] = {};
};

// Reads characters of the file's encoding; every byte read is appended to the raw record.
class CharReader
{
public:
    CharReader(ByteSource &source, TextEncoding::Encoding encoding, QByteArray &raw)
        : m_source(source), m_utf8(encoding == TextEncoding::Encoding::Utf8), m_raw(raw),
          m_table(windows1252Table())
    {
    }

    bool next(Char &c)
    {
        const int b = m_source.get();
        if (b < 0)
            return false;
        c.bytes[0] = char(b);
        c.size = 1;
        // In UTF-8 a stray continuation byte (0x80 to 0xBF) passes as a character of its own;
        // nothing is rejected here.
        if (!m_utf8 || b < 0xC0) {
            c.code = m_utf8 ? char32_t(b) : m_table[b];
        } else {
            // A lead byte takes the continuation bytes that follow it, at most as many as it asks for.
            int need = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
            // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3
            // continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
            char32_t code = char32_t(b) & (0x3Fu >> need);
            while (need-- > 0) {
                // Peeked first, so that a byte that does not continue the character stays in the
                // source: a broken sequence cannot swallow a separator or the end of the record.
                const int p = m_source.peek();
                if (p < 0 || (p & 0xC0) != 0x80)
                    break;
                m_source.get();
                c.bytes[c.size++] = char(p);
                code = (code << 6) | char32_t(p & 0x3F);
            }
            c.code = code;
        }
        m_raw.append(c.bytes, c.size);
        return true;
    }

private:
    ByteSource &m_source;
    bool m_utf8;
    QByteArray &m_raw;
    const std::array<char32_t, 256> &m_table;
};

// The field being cut. One character beyond the longest allowed is still kept, so that a carriage
// return before the line feed does not make a full-length last field too long.
struct FieldBuffer {
    QByteArray bytes;
    int chars = 0;
    bool blanksOnly = true;

    void add(const Char &c, int maxChars)
    {
        if (chars <= maxChars)
            bytes.append(c.bytes, c.size);
        ++chars;
        if (c.code != u' ')
            blanksOnly = false;
    }
    // Takes the result of an escape pair, an ASCII character and so one byte in either encoding.
    void addByte(char byte, int maxChars)
    {
        Char c;
        c.code = uchar(byte);
        c.size = 1;
        c.bytes[0] = byte;
        add(c, maxChars);
    }
    void clear()
    {
        bytes.clear();
        chars = 0;
        blanksOnly = true;
    }
    bool isEmpty() const { return chars == 0; }
};

class RecordCutter
{
public:
    // format is kept by reference and must outlive the cutter. A negative maxFieldSize counts as
    // 0.
    RecordCutter(ByteSource &source, const RecordFormat &format)
        : m_format(format), m_reader(source, format.encoding, m_record.raw),
          m_max(qMax(0, format.maxFieldSize))
    {
        m_record.encoding = format.encoding;
        m_record.raw.reserve(256);
    }

    bool read(Char &c)
    {
        if (m_pendingSet) {
            c = m_pending;
            m_pendingSet = false;
            return true;
        }
        return m_reader.next(c);
    }
    // There is room for one character, to be read again before the next is pushed back. It is in
    // the raw record already and is not added twice.
    void pushBack(const Char &c)
    {
        m_pending = c;
        m_pendingSet = true;
    }
    bool isRecordEnd(const Char &c) const { return c.code == m_format.endOfRecord.unicode() || c.code == CtrlZ; }
    // The record ended at this character: it is no part of the raw text.
    void endAt(const Char &c)
    {
        // The character just read is the last one in raw, also when it was pushed back, since
        // nothing is read in between.
        m_record.raw.chop(c.size);
        m_record.end = QByteArray(c.bytes, c.size);
    }
    bool lineFeedEnds() const { return m_format.endOfRecord.unicode() == LineFeed; }
    void stripCarriageReturn(FieldBuffer &field)
    {
        // Up to m_max + 1 characters the last byte held belongs to the last character counted;
        // beyond that it may come from the middle of the field. With a limit of 3, "abc" plus a
        // carriage return counts 4 and comes back to 3.
        if (lineFeedEnds() && field.chars > 0 && field.chars <= m_max + 1 && field.bytes.endsWith('\r')) {
            field.bytes.chop(1);
            --field.chars;
        }
    }
    // Keeps the field when the list has an entry for it; counts it when kept or told to.
    void store(FieldBuffer &field, bool kept, bool counted)
    {
        // A field that is too long is left out of the list, so later fields may move up a place;
        // the count of -1 from finish() tells that the list is not to be used by position.
        if (field.chars > m_max)
            m_tooLong = true;
        else if (kept)
            m_record.fields.append(field.bytes);
        if (kept || counted)
            ++m_count;
        field.clear();
    }
    // The limit is in characters and the slice in bytes; in UTF-8 the two differ, hence both are
    // passed.
    void storeSlice(qsizetype start, qsizetype end, int chars, bool kept, bool counted)
    {
        if (chars > m_max)
            m_tooLong = true;
        else if (kept)
            m_record.fields.append(m_record.raw.mid(start, end - start));
        if (kept || counted)
            ++m_count;
    }
    const QByteArray &raw() const { return m_record.raw; }
    // A comment record: the rest up to its end.
    void skipToEnd()
    {
        Char c;
        while (read(c))
            if (isRecordEnd(c)) {
                endAt(c);
                return;
            }
    }
    ParsedRecord finish()
    {
        m_record.count = m_tooLong ? -1 : m_count;
        // The record is moved out, so this is the last call on a cutter.
        return std::move(m_record);
    }
    bool isComment(const Char &c, bool first) const
    {
        return first && m_format.allowComments && c.code == u';';
    }

    int max() const { return m_max; }
    int count() const { return m_count; }
    const RecordFormat &format() const { return m_format; }

private:
    // Must stay declared before m_reader, which writes to m_record.raw through a reference.
    ParsedRecord m_record;
    const RecordFormat &m_format;
    CharReader m_reader;
    int m_max;
    int m_count = 0;
    bool m_tooLong = false;
    Char m_pending;
    bool m_pendingSet = false;
};

// The character an escape pair stands for, or -1 when the pair is no escape that is switched on.
int escaped(char32_t second, const TDBcvtEscapes &escapes)
{
    struct Pair {
        char32_t letter;
        char result;
        TDBcvtEscape escape;
    };
    static constexpr Pair pairs[] = {{u'n', '\n', TDBcvtEscape::esNL},      {u'r', '\r', TDBcvtEscape::esCR},
                                     {u't', '\t', TDBcvtEscape::esHT},      {u'\\', '\\', TDBcvtEscape::esBslash},
                                     {u'\'', '\'', TDBcvtEscape::esSquote}, {u'"', '"', TDBcvtEscape::esDquote},
                                     {u'?', '?', TDBcvtEscape::esQues},     {u'0', '\0', TDBcvtEscape::esNull}};
    // A known letter whose escape is switched off also gives -1. The result goes through uchar and
    // is never negative; esNull gives 0, so callers test for >= 0.
    for (const Pair &p : pairs)
        if (p.letter == second)
            return escapes.contains(p.escape) ? uchar(p.result) : -1;
    return -1;
}

} // namespace

ByteSource::ByteSource(QIODevice &device, qsizetype bufferSize)
    : m_device(&device), m_bufferSize(qMax<qsizetype>(bufferSize, 16))
{
    m_base = device.pos();
}

ByteSource::ByteSource(const QByteArray &bytes) : m_buffer(bytes) {}

bool ByteSource::fill()
{
    if (!m_device)
        return false;
    // Runs when the buffer is used up, so its whole size is added before the new read replaces it;
    // pos() stays the offset in the device.
    m_base += m_buffer.size();
    m_buffer.resize(m_bufferSize);
    const qint64 n = m_device->read(m_buffer.data(), m_bufferSize);
    // A read error looks the same as the end of the data.
    m_buffer.resize(n > 0 ? qsizetype(n) : 0);
    m_at = 0;
    return !m_buffer.isEmpty();
}

qint64 ByteSource::size() const
{
    return m_device ? m_device->size() : m_buffer.size();
}

QStringList ParsedRecord::texts() const
{
    QStringList out;
    out.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        out << text(i);
    return out;
}

ParsedRecord ParseFixedWidth(ByteSource &source, const RecordFormat &format, const QVector<int> &widths)
{
    RecordCutter cut(source, format);
    // A column is a stretch of the raw record: [start, end) in its bytes, chars characters.
    qsizetype start = 0, end = 0;
    int chars = 0;
    int entry = 0; // widths.size(): the text after the last entry
    bool first = true;
    Char c;
    for (;;) {
        const bool more = cut.read(c);
        if (more && cut.isComment(c, first)) {
            cut.skipToEnd();
            return cut.finish();
        }
        first = false;
        const bool atEnd = !more || cut.isRecordEnd(c);
        // Done before the widths are compared, so that the carriage return fills no column: with
        // widths 2 and 2, "ABC" and CR LF gives "AB" and "C".
        if (atEnd && cut.lineFeedEnds() && chars > 0 && cut.raw()[end - 1] == '\r') {
            --end;
            --chars;
        }
        // A column closes when the next character or the end arrives. With widths 2 and 3, "ABCDE"
        // stores "AB" at the C and "CDE" at the end. A width of 0 gives an empty field at once,
        // hence the loop.
        while (entry < widths.size() && chars >= widths[entry]) {
            cut.storeSlice(start, end, chars, true, true);
            ++entry;
            start = end;
            chars = 0;
        }
        if (atEnd) {
            // A short record keeps its unfinished column: widths 2, 3 and 4 with "AB" give "AB"
            // and one empty field, count 2. An empty line gives none.
            if (cut.count() > 0 || chars > 0)
                cut.storeSlice(start, end, chars, entry < widths.size(), false); // text after the last width is not a field
            if (more)
                cut.endAt(c);
            return cut.finish();
        }
        ++chars;
        end = cut.raw().size();
    }
}

ParsedRecord ParseDelimited(ByteSource &source, const RecordFormat &format, int listSize)
{
    // Plain is text outside quotes, Quoted inside them. Closed is just after a delimiter that may
    // be the closing one or the first of a pair; Dropping discards the text between a closed quote
    // and the next separator or record end.
    enum class State { Plain, Quoted, Closed, Dropping };
    RecordCutter cut(source, format);
    const char32_t separator = format.separator.unicode();
    const char32_t delimiter = format.delimiter.unicode();
    const bool escapes = !format.escapes.isEmpty();
    FieldBuffer field;
    State state = State::Plain;
    bool first = true;
    Char c;
    auto storeField = [&] { cut.store(field, cut.count() < listSize, true); };
    for (;;) {
        if (!cut.read(c)) {
            // The end of the file ends the record, inside quotes too.
            cut.stripCarriageReturn(field);
            // A separator at the very end still opens a last, empty field: "a," counts 2. A record
            // without separator or text counts 0.
            if (cut.count() > 0 || !field.isEmpty())
                storeField();
            return cut.finish();
        }
        if (cut.isComment(c, first)) {
            cut.skipToEnd();
            return cut.finish();
        }
        first = false;

        // Comes before the states, so an escaped delimiter inside quotes does not close the field.
        if (escapes && c.code == Backslash) {
            Char second;
            if (!cut.read(second)) {
                if (state != State::Dropping && state != State::Closed)
                    field.add(c, cut.max());
                continue; // the end of the file is handled next round
            }
            const int result = escaped(second.code, format.escapes);
            if (state == State::Closed)
                state = State::Dropping;
            if (result >= 0) {
                if (state != State::Dropping)
                    field.addByte(char(result), cut.max());
                continue;
            }
            if (state != State::Dropping)
                field.add(c, cut.max());
            // With esNL on and esBslash off, two backslashes and an n give a backslash and a line
            // feed: the second backslash is read again and pairs with the n.
            cut.pushBack(second); // handled as any character
            continue;
        }

        // Comes before the test for the record end, so separators, line breaks and Ctrl-Z inside
        // quotes are text, and a record may span several lines.
        if (state == State::Quoted) {
            if (c.code == delimiter)
                state = State::Closed;
            else
                field.add(c, cut.max());
            continue;
        }
        if (state == State::Closed) {
            if (c.code == delimiter) { // a doubled delimiter stands for one
                field.add(c, cut.max());
                state = State::Quoted;
                continue;
            }
            // No continue here: this same character may be the separator or the record end.
            state = State::Dropping;
        }
        if (cut.isRecordEnd(c)) {
            cut.endAt(c);
            // Only the field loses the carriage return; the raw record keeps it.
            cut.stripCarriageReturn(field);
            if (cut.count() > 0 || !field.isEmpty())
                storeField();
            return cut.finish();
        }
        if (c.code == separator) {
            storeField();
            state = State::Plain;
            continue;
        }
        if (state == State::Dropping)
            continue;
        // A delimiter opens quotes only at the start of a field, blanks aside, and those blanks
        // are thrown away. Further on it is ordinary text: a"b" keeps its quotes.
        if (c.code == delimiter && field.blanksOnly) {
            field.clear();
            state = State::Quoted;
            continue;
        }
        field.add(c, cut.max());
    }
}

TextEncoding::Encoding detectEncoding(QIODevice &device)
{
    const qint64 start = device.pos();
    bool ascii = true;
    // This state lives outside the read loop, so a character split over two buffers is still
    // checked as one.
    int need = 0;          // continuation bytes still expected
    int low = 0x80, high = 0xBF; // the range of the next continuation byte
    bool valid = true;
    char buffer[64 * 1024];
    qint64 n;
    while (valid && (n = device.read(buffer, sizeof buffer)) > 0) {
        for (qint64 i = 0; i < n && valid; ++i) {
            const int b = uchar(buffer[i]);
            if (need > 0) {
                if (b < low || b > high) {
                    valid = false;
                    break;
                }
                // The narrowed range holds for the first continuation byte only.
                low = 0x80;
                high = 0xBF;
                --need;
                continue;
            }
            if (b < 0x80)
                continue;
            ascii = false;
            if (b >= 0xC2 && b <= 0xDF)
                need = 1;
            else if (b >= 0xE0 && b <= 0xEF) {
                need = 2;
                // The narrowed ranges refuse overlong forms (after E0 and F0), surrogates (after
                // ED) and code points above 10FFFF (after F4).
                if (b == 0xE0)
                    low = 0xA0;
                else if (b == 0xED)
                    high = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                need = 3;
                if (b == 0xF0)
                    low = 0x90;
                else if (b == 0xF4)
                    high = 0x8F;
            } else
                valid = false;
        }
    }
    device.seek(start);
    // A sequence cut off by the end of the file leaves need above 0 and counts as Windows-1252,
    // such as a file ending in a lone E9.
    return !ascii && valid && need == 0 ? TextEncoding::Encoding::Utf8 : TextEncoding::Encoding::Windows1252;
}
