/*
 * Pins the exact bytes the writer produces in its two quoting modes, line ends and encoding
 * included.
 */
#include "platform/core/CsvWriter.h"

#include <gtest/gtest.h>

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndDoublesQuotes)
{
    // The default separator is a semicolon, so the comma in 1234,50 needs no quotes. An empty
    // field stays empty, and é and € become the single bytes E9 and 80.
    CsvWriter csv;
    csv.addRow({QStringLiteral("1234,50"), QStringLiteral("de \"Ster\""), QStringLiteral("a;b"),
                QStringLiteral("twee\r\nregels"), QString(), QString::fromUtf8("Caf\u00e9 \u20ac")});
    csv.addRow({QStringLiteral("x")});
    EXPECT_EQ(csv.bytes(),
              QByteArray("1234,50;\"de \"\"Ster\"\"\";\"a;b\";\"twee\r\nregels\";;Caf\xe9 \x80\r\nx\r\n"));
    EXPECT_EQ(csv.rows(), 2);
}

TEST(CsvWriter, AlwaysQuotesEveryFieldWithItsOwnSeparator)
{
    // Here even the empty field gets its pair of quotes.
    CsvWriter csv(QLatin1Char(','), CsvWriter::Quoting::Always);
    csv.addRow({QStringLiteral("Nummer"), QStringLiteral("O'Neil \"Bob\""), QString(), QStringLiteral("a;b")});
    EXPECT_EQ(csv.bytes(), QByteArray("\"Nummer\",\"O'Neil \"\"Bob\"\"\",\"\",\"a;b\"\r\n"));
}
