/*
 * Checks how a stream of bytes is cut into records and fields, either at separators or by fixed
 * widths. The cases go through parse(), which picks the parser from the row, and the result is
 * compared by field count, texts and raw bytes. Parsing leaves the source just after the record,
 * so repeated calls walk through a file. For files, the encoding is detected on the device first
 * and put in the format before parsing starts.
 */
#include "platform/core/TextRecord.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace
{

using Esc = TDBcvtEscape;

// One input with its expected outcome. A count of -1 means a field was too long and 0 an empty
// line or a comment; the count may exceed the number of fields, as extra ones are counted but not
// kept. The default format recognises comments and leaves escapes alone.
struct Row {
    const char *name;
    bool fixed;
    QVector<int> widths; // fixed: the widths; delimited: its size is the list size
    QByteArray bytes;
    int count;
    QStringList fields;
    QByteArray raw;
    RecordFormat format = {};
};

RecordFormat withEscapes(TDBcvtEscapes escapes)
{
    RecordFormat f;
    f.escapes = escapes;
    return f;
}
RecordFormat withoutComments()
{
    RecordFormat f;
    f.allowComments = false;
    return f;
}
RecordFormat longest(int chars)
{
    RecordFormat f;
    f.maxFieldSize = chars;
    return f;
}

// Only the length of this vector counts for delimited records; the zeros are never used as widths.
QVector<int> list(int n)
{
    return QVector<int>(n, 0);
}

ParsedRecord parse(ByteSource &source, const Row &row)
{
    return row.fixed ? ParseFixedWidth(source, row.format, row.widths)
                     : ParseDelimited(source, row.format, int(row.widths.size()));
}

} // namespace

TEST(TextRecord, CutsRecordsAsTheFormatSays)
{
    const QVector<int> w34{3, 4};
    // The raw bytes leave out the line feed or Ctrl-Z that ended the record but keep a CR, which
    // the last field drops. With widths 3 and 4, three letters reach the start of the second field
    // and give two fields, the last one empty, while two letters give one. The literals are split
    // after \x1a because a following c or e would be read as part of the hex escape.
    const Row rows[] = {
        {"quoted separator", false, list(3), "a,\"b,c\",d\nnext", 3, {"a", "b,c", "d"}, "a,\"b,c\",d"},
        {"doubled delimiter", false, list(1), "\"x\"\"y\"\n", 1, {"x\"y"}, "\"x\"\"y\""},
        {"blanks before, text after a quote", false, list(2), "   \"ab\"cd,e\n", 2, {"ab", "e"},
         "   \"ab\"cd,e"},
        {"delimiter after text", false, list(2), "ab\"c,d\n", 2, {"ab\"c", "d"}, "ab\"c,d"},
        {"line of blanks", false, list(1), "   \n", 1, {"   "}, "   "},
        {"empty line", false, list(1), "\n", 0, {}, ""},
        {"quoted field over two lines", false, list(2), "\"one\ntwo\",3\n", 2, {"one\ntwo", "3"},
         "\"one\ntwo\",3"},
        {"escapes off", false, list(1), "a\\tb\n", 1, {"a\\tb"}, "a\\tb"},
        {"escapes on", false, list(2), "a\\tb,\"q\\\"x\"\n", 2, {"a\tb", "q\"x"}, "a\\tb,\"q\\\"x\"",
         withEscapes({Esc::esHT, Esc::esDquote})},
        {"escape switched off keeps the backslash", false, list(1), "a\\nb\n", 1, {"a\\nb"}, "a\\nb",
         withEscapes({Esc::esHT})},
        {"escaped backslash before a separator", false, list(2), "a\\\\,b\n", 2, {"a\\", "b"}, "a\\\\,b",
         withEscapes({Esc::esBslash})},
        {"escaped line feed ends nothing", false, list(1), "a\\nb\n", 1, {"a\nb"}, "a\\nb",
         withEscapes({Esc::esNL})},
        {"Ctrl-Z ends a record", false, list(2), "a,b\x1a" "c,d\n", 2, {"a", "b"}, "a,b"},
        {"CR before LF", false, list(2), "a,b\r\n", 2, {"a", "b"}, "a,b\r"},
        {"comment on", false, list(2), ";x,y\n", 0, {}, ";x,y"},
        {"comment off", false, list(2), ";x,y\n", 2, {";x", "y"}, ";x,y", withoutComments()},
        {"fields beyond the list are counted", false, list(2), "a,b,c,d\n", 4, {"a", "b"}, "a,b,c,d"},
        {"field too long", false, list(2), "abcd,e\n", -1, {}, "abcd,e", longest(3)},
        {"CR does not count against the longest field", false, list(1), "abc\r\n", 1, {"abc"}, "abc\r",
         longest(3)},
        {"end of file inside quotes", false, list(2), "a,\"bc", 2, {"a", "bc"}, "a,\"bc"},
        {"widths 3 and 4, seven letters", true, w34, "abcdefg\n", 2, {"abc", "defg"}, "abcdefg"},
        {"widths 3 and 4, four letters", true, w34, "abcd\n", 2, {"abc", "d"}, "abcd"},
        {"widths 3 and 4, three letters", true, w34, "abc\n", 2, {"abc", ""}, "abc"},
        {"widths 3 and 4, two letters", true, w34, "ab\n", 1, {"ab"}, "ab"},
        {"text after the last width", true, w34, "abcdefgh\n", 2, {"abc", "defg"}, "abcdefgh"},
        {"leading blanks stay", true, w34, " ab  cd\n", 2, {" ab", "  cd"}, " ab  cd"},
        {"fixed CR before LF", true, w34, "abcdefg\r\n", 2, {"abc", "defg"}, "abcdefg\r"},
        {"fixed comment on", true, w34, ";bcdefg\n", 0, {}, ";bcdefg"},
        {"fixed comment off", true, w34, ";bcdefg\n", 2, {";bc", "defg"}, ";bcdefg", withoutComments()},
        {"fixed Ctrl-Z", true, w34, "abcd\x1a" "efg", 2, {"abc", "d"}, "abcd"},
        {"fixed field too long", true, w34, "abcdefg\n", -1, {}, "abcdefg", longest(3)},
        {"fixed text after the widths too long", true, {2}, "abcdef\n", -1, {}, "abcdef", longest(3)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ByteSource source(row.bytes);
        const ParsedRecord r = parse(source, row);
        EXPECT_EQ(r.count, row.count);
        // A refused record has no fields to compare, but its raw bytes and the position after it
        // are still checked.
        if (row.count >= 0) {
            EXPECT_EQ(r.texts(), row.fields);
        }
        EXPECT_EQ(r.raw, row.raw);
        // The source stands just after the record's end.
        EXPECT_EQ(source.pos(), r.raw.size() + r.end.size());
    }
}

TEST(TextRecord, NextRecordStartsAfterTheEnd)
{
    // Five records with different ends: Ctrl-Z, CR and LF, an empty line, a comment, and a last
    // one that stops at the end of the data. Only the kind, list size, bytes and format of this
    // row are used.
    const Row row{"", false, list(2), "a,b\x1a" "c,d\r\n\n;x\ne", 0, {}, {}};
    ByteSource source(row.bytes);
    QList<QStringList> records;
    QList<int> counts;
    // Empty lines and comments also come back as records, with count 0, so a caller has to stop on
    // the end of the source and not on an empty result.
    while (source.peek() >= 0) {
        const ParsedRecord r = parse(source, row);
        counts << r.count;
        records << r.texts();
    }
    EXPECT_EQ(counts, (QList<int>{2, 2, 0, 0, 1}));
    EXPECT_EQ(records, (QList<QStringList>{{"a", "b"}, {"c", "d"}, {}, {}, {"e"}}));
}

TEST(TextRecord, Windows1252AndUtf8GiveTheSameFields)
{
    const QByteArray ansi("Caf\xe9Ze\xebn;x\xe9\n");
    const QByteArray utf8 = QString::fromUtf8("CaféZeën;xé\n").toUtf8();
    QStringList texts[2];
    int i = 0;
    for (const QByteArray &bytes : {ansi, utf8}) {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        RecordFormat format;
        format.encoding = detectEncoding(device);
        EXPECT_EQ(format.encoding, i == 0 ? TextEncoding::Encoding::Windows1252 : TextEncoding::Encoding::Utf8);
        // In UTF-8 "Café" takes five bytes, so a limit counted in bytes would refuse it.
        format.maxFieldSize = 4; // characters, not bytes
        ByteSource source(device, 5);
        const ParsedRecord r = ParseFixedWidth(source, format, {4, 4, 3});
        EXPECT_EQ(r.count, 3);
        // Raw bytes and end together give back the input unchanged, whatever its encoding.
        EXPECT_EQ(r.raw + r.end, bytes);
        texts[i++] = r.texts();
    }
    EXPECT_EQ(texts[0], (QStringList{"Café", "Zeën", ";xé"}));
    EXPECT_EQ(texts[1], texts[0]);
}

TEST(TextRecord, EncodingIsDecidedOverTheWholeFile)
{
    // Valid UTF-8 up to a late Windows-1252 byte: the file is Windows-1252 throughout.
    QByteArray bytes = QString::fromUtf8("é\n").toUtf8().repeated(40000) + "\xeb\n";
    // The 40000 lines of three bytes put 120000 valid bytes before the one that decides, so
    // looking at the beginning alone would give the wrong answer.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_EQ(detectEncoding(device), TextEncoding::Encoding::Windows1252);
    // Detection reads the device to find its answer and must rewind it, as parsing starts from the
    // current position.
    EXPECT_EQ(device.pos(), 0);
    // A QBuffer does not take new data while it is open, so it is closed before each setData.
    device.close();
    // Takes off the EB byte and its line feed, which leaves nothing but valid UTF-8.
    bytes.chop(2);
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    EXPECT_EQ(detectEncoding(device), TextEncoding::Encoding::Utf8);
    device.close();
    device.setData(QByteArray("ab\xc3"));
    device.open(QIODevice::ReadOnly);
    EXPECT_EQ(detectEncoding(device), TextEncoding::Encoding::Windows1252); // cut-off sequence
}
