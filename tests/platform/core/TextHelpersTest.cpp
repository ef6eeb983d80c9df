/*
 * Checks small text helpers: codes turned into bytes, filling and cutting to a width, replacing
 * separators, and the test for "JA". Filling and cutting are meant to be combined, as the cases
 * with a width show.
 */
#include "platform/core/TextHelpers.h"
#include "platform/core/YesNo.h"

#include <gtest/gtest.h>

TEST(CodesNaarTekst, TurnsDecimalCodesIntoBytes)
{
    EXPECT_EQ(CodesNaarTekst("27"), QByteArray("\x1b", 1));
    EXPECT_EQ(CodesNaarTekst("27,64"), QByteArray("\x1b\x40", 2));
    // Codes wrap at 256, so 256 becomes a zero byte. The expected arrays state their length
    // because such a byte would otherwise end the literal.
    EXPECT_EQ(CodesNaarTekst("256,65"), QByteArray("\x00\x41", 2));
    EXPECT_EQ(CodesNaarTekst("27,112,0,50,250"), QByteArray("\x1b\x70\x00\x32\xfa", 5));
    EXPECT_EQ(CodesNaarTekst("27, 64"), QByteArray("\x1b\x40", 2));
}

TEST(CodesNaarTekst, RejectsEmptyPiecesAndNonNumbers)
{
    for (const char *codes : {"", "27,", ",27", "27,,64", "27,a", "1b", "27.5", "99999999999", "-"})
        EXPECT_THROW(CodesNaarTekst(codes), ConversionError) << codes;
}

TEST(FixedWidth, FillAndCut)
{
    EXPECT_EQ(Spaties(3), "   ");
    EXPECT_EQ(Spaties(0), "");
    EXPECT_EQ(Spaties(-2), "");
    EXPECT_EQ(Nullen(4), "0000");
    EXPECT_EQ(Nullen(-1), "");
    // Cutting never fills: "12" stays two characters. Six blanks put in front make eight, and the
    // last six of those are the padded result.
    EXPECT_EQ(RechterDeel("12", 6), "12");
    EXPECT_EQ(RechterDeel(Spaties(6) + "12", 6), "    12");
    EXPECT_EQ(LinkerDeel("fietsen", 3), "fie");
    EXPECT_EQ(LinkerDeel("fiets", 0), "");
    EXPECT_EQ(RechterDeel(Nullen(6) + "42", 6), "000042");
    EXPECT_EQ(LinkerDeel("ab" + Spaties(5), 5), "ab   ");
}

TEST(VervangScheiding, ReplacesAndTrimsEachPiece)
{
    struct Case {
        QString text;
        QChar separator;
        QString replacement;
        QString expected;
    };
    // Each piece is trimmed at both ends, control characters included, so "a\x01" and "\nb" join
    // as a-b. A separator at the end is still replaced, even with nothing behind it.
    const Case cases[] = {
        {" 12 . 50 ", '.', ",", "12,50"},
        {"&Orders invoeren", '&', "", "Orders invoeren"},
        {"  geen scheiding\t", '.', ",", "geen scheiding"},
        {"", '.', ",", ""},
        {"a.b.", '.', ",", "a,b,"},
        {"192.168.1.20", '.', "", "192168120"},
        {"a\x01.\nb", '.', "-", "a-b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VervangScheiding(c.text, c.separator, c.replacement), c.expected) << c.text.toStdString();
}

TEST(IsJa, OnlyExactUpperCaseJa)
{
    EXPECT_TRUE(IsJa("JA"));
    for (const char *v : {"ja", "Ja", " JA", "J", "NEE", ""})
        EXPECT_FALSE(IsJa(v)) << v;
}
