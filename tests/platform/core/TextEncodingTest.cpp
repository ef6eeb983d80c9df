/*
 * Checks the conversion between text and Windows-1252 bytes, the guess between that encoding and
 * UTF-8, and the cleaning of values for fixed-width output.
 */
#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

using namespace TextEncoding;

TEST(TextEncoding, Windows1252BothWays)
{
    // Byte 81 has no character in Windows-1252; it is carried as U+0081 so that converting back
    // returns the same 14 bytes.
    const QByteArray bytes("Br\xebl \x80 \x93x\x94 \xe9\x81\x9f", 14);
    const QString text = fromWindows1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("Brël € “x” é") + QChar(0x81) + QChar(0x178));
    EXPECT_EQ(toWindows1252(text), bytes);
    EXPECT_EQ(toWindows1252(QString::fromUtf8("Łx")), QByteArray("?x"));
    EXPECT_TRUE(representableInWindows1252(QString::fromUtf8("€ëŸ")));
    EXPECT_FALSE(representableInWindows1252(QString::fromUtf8("Ł")));
}

TEST(TextEncoding, DetectsUtf8OnlyWhenValidAndNotAscii)
{
    // Plain ASCII reads the same in both encodings and is reported as Windows-1252.
    EXPECT_EQ(detect("plain"), Encoding::Windows1252);
    EXPECT_EQ(detect("Br\xc3\xabl"), Encoding::Utf8);
    EXPECT_EQ(detect("Br\xebl"), Encoding::Windows1252);
    EXPECT_EQ(decodeAuto("Br\xc3\xabl"), QString::fromUtf8("Brël"));
    EXPECT_EQ(decodeAuto("Br\xebl"), QString::fromUtf8("Brël"));
}

TEST(TextEncoding, AFixedWidthValueKeepsOneByteACharacterOnOneLine)
{
    // Tab, CR, LF, DEL and a C1 control become blanks; Ł and an emoji outside the first plane a
    // '?' each; € and é stay.
    const QString text = QString::fromUtf8("a\tb\r\nc\x7f") + QChar(0x85) + QString::fromUtf8("Ł😀€é");
    EXPECT_EQ(fixedWidthText(text), QString::fromUtf8("a b  c  ??€é"));
    // The emoji takes two UTF-16 units but yields one '?', so the 12 characters become 12 bytes.
    EXPECT_EQ(toWindows1252(fixedWidthText(text)).size(), 12);
}
