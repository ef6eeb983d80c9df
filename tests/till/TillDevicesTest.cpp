#include "till/TillDevices.h"

#include <gtest/gtest.h>

namespace
{

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// The text between the documents that select the display and hand back to the printer.
QByteArray displayed(const ReceiptPrinterJob &job)
{
    const auto &docs = job.documents();
    EXPECT_EQ(docs.size(), 3);
    if (docs.size() != 3)
        return {};
    EXPECT_EQ(docs[0].name, TillDevices::DisplaySelectedName);
    EXPECT_EQ(docs[0].bytes, bytes({27, 61, 2, 27, 64}));
    EXPECT_EQ(docs[1].name, TillDevices::DisplayLinesName);
    EXPECT_EQ(docs[2].name, ReceiptPrinterJob::PrinterSelectedName);
    EXPECT_EQ(docs[2].bytes, bytes({27, 61, 1}));
    return docs[1].bytes;
}

Money euro(double v)
{
    return Money::fromDouble(v);
}

} // namespace

TEST(TillDevicesTest, TheGreetingSetsTheDisplayClock)
{
    EXPECT_EQ(displayed(TillDevices::DisplayGroet(QTime(9, 5, 59))), bytes({31, 84, 9, 5}) + "Bedankt !");
}

TEST(TillDevicesTest, ALineShowsQuantityTextPriceAndTotal)
{
    EXPECT_EQ(displayed(TillDevices::DisplayRegel(2, "Achterlicht LED batterij", euro(8.95), euro(17.90))),
              "  2x Achterlicht L" + bytes({10, 13, 133}) + "    8,95=    17,90");
    // Amounts are never cut: they take the room of what stands left of them.
    const QByteArray wide = displayed(TillDevices::DisplayRegel(1, "Bakfiets", euro(123456.78), euro(123456.78)));
    EXPECT_TRUE(wide.contains("123456,78")) << wide.constData();
    EXPECT_TRUE(wide.endsWith("123.456,78")) << wide.constData();
}

TEST(TillDevicesTest, PaymentTexts)
{
    EXPECT_EQ(displayed(TillDevices::DisplayTeBetalen(euro(1234.5))), "Te betalen 1.234,50");
    EXPECT_EQ(displayed(TillDevices::DisplayBetaald(euro(50), euro(0))), "Betaald       50,00" + bytes({10, 13}));
    EXPECT_EQ(displayed(TillDevices::DisplayBetaald(euro(50), euro(4.05))),
              "Betaald       50,00" + bytes({10, 13}) + "Wisselgeld     4,05");
    // The label gives up its blanks so the amount shows whole.
    EXPECT_EQ(displayed(TillDevices::DisplayBetaald(euro(123456.78), euro(0))), "Betaald  123.456,78" + bytes({10, 13}));
    EXPECT_EQ(displayed(TillDevices::DisplayRegelVerwijderd()), "Regel verwijderd");
}
