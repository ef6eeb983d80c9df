// Arbitrary bytes as a text file to import; the first bytes choose the record settings.
#include "FuzzCheck.h"
#include "platform/core/TextRecord.h"
#include "platform/db/DbValue.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace
{

// Six bytes of settings, s[0] to s[5], followed by room for the six field widths that s[5] can ask
// for at most.
constexpr int SettingsBytes = 12;

// Characters the settings pick from: the usual ones, and some that clash with each other.
const char16_t separators[] = {u',', u';', u' ', u'\t', u'|', u'"', u'\\', u'\n', u'\xe9'};
const char16_t delimiters[] = {u'"', u'\'', u',', u' ', u'\\', u'\n'};
const char16_t ends[] = {10, 13, 0x1A, u';', u'"'};

// Counts characters, not bytes. Outside Windows-1252 the bytes of the form 10xxxxxx continue a
// UTF-8 character and are passed over, so C3 A9 counts as one.
int characters(const QByteArray &bytes, TextEncoding::Encoding encoding)
{
    if (encoding == TextEncoding::Encoding::Windows1252)
        return int(bytes.size());
    int n = 0;
    for (char b : bytes)
        if ((uchar(b) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Only the text types have their result checked. For the others a refusal is as good as a value,
// and the conversion just has to return.
void convertEveryType(const QString &text)
{
    static const FieldDef defs[] = {FieldDef::text(QString(), 10), FieldDef::number(QString()),
                                    FieldDef::shortInt(QString()),  FieldDef::integer(QString()),
                                    FieldDef::date(QString()),      FieldDef::time(QString()),
                                    FieldDef::timestamp(QString()), FieldDef::logical(QString()),
                                    FieldDef::memo(QString())};
    static const DbValue::TextFormat formats[] = {
        {u',', u'-', DbValue::TextFormat::DateOrder::DayMonthYear},
        {u'.', u'/', DbValue::TextFormat::DateOrder::MonthDayYear},
        {u'.', u'.', DbValue::TextFormat::DateOrder::YearMonthDay}};
    for (const DbValue::TextFormat &format : formats)
        for (const FieldDef &def : defs) {
            const std::optional<QVariant> v = DbValue::fromText(def, text, format);
            if (def.isText()) {
                // Text always converts: a memo exactly, a text field without its trailing blanks.
                FUZZ_CHECK(v.has_value());
                const QString stored = v->toString();
                FUZZ_CHECK(text.startsWith(stored));
                // With "ab" and two blanks, a text field may give "ab", as the rest is blank. Text
                // longer than the field's 10 characters must come back whole, because a cut-off
                // remainder would not be blank.
                FUZZ_CHECK(def.type == FieldType::Memo ? stored == text : text.mid(stored.size()).trimmed().isEmpty());
            }
        }
}

void runParser(const QByteArray &file, const RecordFormat &format, bool fixed, const QVector<int> &widths)
{
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    ByteSource source(device, 7); // a small buffer, so records cross its refills
    QByteArray rebuilt;
    while (source.peek() >= 0) {
        const qint64 before = source.pos();
        const ParsedRecord r = fixed ? ParseFixedWidth(source, format, widths)
                                     : ParseDelimited(source, format, int(widths.size()));
        // Each record must consume at least one byte, or this loop would never end on input the
        // parser cannot get past.
        FUZZ_CHECK(source.pos() > before);
        FUZZ_CHECK(source.pos() - before == r.raw.size() + r.end.size());
        FUZZ_CHECK(r.count >= -1);
        // No more fields are kept than were asked for, even when the record holds more; count may
        // then be larger than the number of fields.
        FUZZ_CHECK(r.fields.size() <= widths.size());
        // With a count of -1 the fields are not looked at, but the record's bytes still have to
        // add up.
        if (r.count >= 0) {
            FUZZ_CHECK(r.fields.size() <= r.count);
            for (const QByteArray &field : r.fields) {
                FUZZ_CHECK(characters(field, format.encoding) <= format.maxFieldSize);
                convertEveryType(TextEncoding::decode(field, format.encoding));
            }
        }
        rebuilt += r.raw + r.end;
    }
    // Raw parts and record ends joined in order must give the input back, so no byte is lost,
    // doubled or changed.
    FUZZ_CHECK(rebuilt == file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < SettingsBytes)
        return 0;
    const uint8_t *s = data;
    const QByteArray file(reinterpret_cast<const char *>(data + SettingsBytes), qsizetype(size - SettingsBytes));
    RecordFormat format;
    // With s[0] at 0x0B, bit 0 chooses fixed width, bit 1 allows comments, and the remaining bits
    // give 2, which picks 0x1A as the end of record.
    const bool fixed = s[0] & 1;
    format.allowComments = s[0] & 2;
    format.endOfRecord = QChar(ends[(s[0] >> 2) % std::size(ends)]);
    // The remainder keeps every byte value within the table: 10 with nine separators gives 1, the
    // semicolon.
    format.separator = QChar(separators[s[1] % std::size(separators)]);
    format.delimiter = QChar(delimiters[s[2] % std::size(delimiters)]);
    format.escapes = TDBcvtEscapes::fromBits(s[3]);
    // Gives 0 to 31, so a limit of no characters at all is tried too, as are widths of 0 below.
    format.maxFieldSize = s[4] % 32;
    QVector<int> widths;
    const int entries = 1 + s[5] % 6;
    for (int i = 0; i < entries; ++i)
        widths << s[6 + i] % 16;
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    // Detection reads from a device of its own, so the parser runs below start at the first byte
    // however far it has read.
    format.encoding = detectEncoding(device);
    runParser(file, format, fixed, widths);
    // The same bytes and settings go through the other parser as well, so every input exercises
    // both.
    runParser(file, format, !fixed, widths);
    return 0;
}
