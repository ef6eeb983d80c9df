/*
 * Fills the sales tables directly, without any dialog, and compares the printed rows and totals of
 * the trade-in and delivery overviews. Every test runs once per database engine, so sorting and
 * matching must come out the same on each. The helpers insert customers, documents and bike lines;
 * tradeIns() then prepares the report for March 2026, and sales() and totals() reduce it to short
 * strings to compare. Amounts are worked out by hand at a VAT rate of 19.
 */
#include "SalesFixture.h"

#include "platform/db/RowWriter.h"
#include "sales/OnwAfl.h"
#include "sales/OnwInr.h"
#include "sales/SalesTables.h"
#include "support/ReportLines.h"

namespace
{

// Both ends belong to the period: a delivery on 1 or 31 March counts, one on 28 February or 1
// April does not.
const QDate From(2026, 3, 1);
const QDate To(2026, 3, 31);

// The base class depends on the template parameter, so its members, and in the typed tests the
// helpers too, are reached through this->.
template <class Engine> class OverviewsTest : public SalesTest<Engine>
{
protected:
    void SetUp() override
    {
        SalesTest<Engine>::SetUp();
        // A skip in the base set-up only returns from that function; without this check the
        // inserts would still run for an engine that was skipped.
        if (this->IsSkipped())
            return;
        customer(1, "Verkoper", "Utrecht");
        customer(2, "Koper", "Amsterdam");
        // bike() gives its lines brand 1, so this row is what prints as Gazelle.
        RowWriter::insert(this->database(), QStringLiteral("MERKEN"), {{"Nummer", 1}, {"Merk", "Gazelle"}});
    }
    // The extra values let one test add a name and address without burdening the others.
    void customer(int nummer, const QString &naam, const QString &plaats, const FieldValues &more = {})
    {
        FieldValues values{{"Nummer", nummer}, {"Naam", naam}, {"Plaats", plaats}};
        values += more;
        RowWriter::insert(this->database(), QStringLiteral("KLANT"), values);
    }
    // By default an invoice (status 1; 0 is an open order) delivered on its own date. The delivery
    // date decides whether a document falls in the period, so give it separately to tell the two
    // dates apart.
    void document(int nummer, int klant, const QDate &datum, int status = 1, const QDate &afleverdatum = {},
                  const QString &soort = QStringLiteral("P"))
    {
        RowWriter::insert(this->database(), SalesTables::Header,
                          {{"Nummer", nummer},
                           {"Klant", klant},
                           {"Datum", datum},
                           {"Afleverdatum", afleverdatum.isValid() ? afleverdatum : datum},
                           {"Status", status},
                           {"Soort", soort}});
    }
    // The sign of the price carries meaning: a trade-in is entered with a negative price and its
    // credit with a positive one, while for a sale it is the other way round.
    void bike(int factuurNr, int volgNr, const QString &soort, double prys, double inkoop, const QString &frame,
              const QString &kenteken = QString())
    {
        RowWriter::insert(this->database(), SalesTables::TwoWheelerLines,
                          {{"FactuurNr", factuurNr},
                           {"VolgNr", volgNr},
                           {"ArtikelSoort", soort},
                           {"Prys", prys},
                           {"InkoopPrys", inkoop},
                           {"FrameNr", frame},
                           {"Kenteken", kenteken},
                           {"Merk", 1},
                           {"Type", "Orange"}});
    }
    ReportLines tradeIns(const QString &volgorde = QStringLiteral("Framenummer"), double btw = 19)
    {
        // The report only has to live until its pages are prepared, since the lines read from them
        // are returned.
        TInruilOverzichtQuickReport report(this->database(), {From, To, volgorde}, btw);
        return ReportLines(*report.prepare());
    }
    // Per sale: its number, its trade-in's number (empty when none) and its price.
    static QStringList sales(const ReportLines &printed)
    {
        // A missing trade-in leaves its place empty between two spaces, as in "205  350,00".
        return printed.lines("FactuurNrQRDBText", {"InrFactuurNrQRDBText", "PrysQRDBText"});
    }
    static QString totals(const ReportLines &printed)
    {
        // In order: number of sales, purchase total, sales total, result and the VAT in that
        // result, parted by bars.
        QStringList parts;
        for (const char *e : {"AantalQRExpr", "InkoopTotaalQRExpr", "VerkoopTotaalQRExpr", "ResultaatQRExpr", "BtwQRExpr"})
            parts << printed.text(QString::fromLatin1(e));
        return parts.join(QLatin1Char('|'));
    }
};

TYPED_TEST_SUITE(OverviewsTest, Engines, EngineNames);

} // namespace

TYPED_TEST(OverviewsTest, AUsedSaleShowsTheTradeInItCameFromAndTheVatInTheMargin)
{
    // The trade-in dates from before the period and is still found; the period limits the sales
    // and not where they came from.
    this->document(101, 1, QDate(2026, 2, 1));
    this->bike(101, 1, "Inruil", -300, 300, "FR1");
    this->document(102, 2, QDate(2026, 3, 2), 1, QDate(2026, 3, 5));
    // The frame is written fr1 here and FR1 on the trade-in, so the match has to ignore case.
    this->bike(102, 1, "Gebruikt", 500, 300, "fr1", "AB-12-CD");
    const ReportLines printed = this->tradeIns();
    // In the order the line prints them: its upper row, its lower row, the trade-in's date.
    EXPECT_EQ(printed.lines("FactuurNrQRDBText",
                            {"DatumQRDBText", "AanNaamQRDBText", "AanPlaatsQRDBText", "InrFactuurNrQRDBText",
                             "InrDatumQRDBText", "VanNaamQRDBText", "VanPlaatsQRDBText", "FrameNrQRDBText",
                             "KentekenQRDBText", "MerkQRDBText", "TypeQRDBText", "InkoopPrysQRDBText", "PrysQRDBText"}),
              QStringList{"102 02-03-2026 Koper 101 Verkoper fr1 Gazelle 300,00 500,00 Amsterdam Utrecht AB-12-CD "
                          "Orange 01-02-2026"});
    // The result is 500 - 300 = 200, and the VAT contained in it 200 x 19 / 119 = 31,93.
    EXPECT_EQ(this->totals(printed), "1|300,00|500,00|200,00|31,93");
    EXPECT_EQ(printed.text("PeriodeQRLabel"), "Periode : 01-03-2026 t/m 31-03-2026");
    EXPECT_EQ(printed.text("VolgordeQRLabel"), "volgorde: Framenummer");
}

TYPED_TEST(OverviewsTest, TheTradeInIsTheLatestOfTheFrameBeforeTheSaleAndNeverTheSaleItself)
{
    // Frame FR2 was traded in twice before its sale and once after it.
    this->document(201, 1, QDate(2025, 1, 10));
    this->bike(201, 1, "Inruil", -100, 100, "FR2");
    this->document(202, 1, QDate(2026, 1, 10));
    // The short kind In counts as a trade-in just like Inruil. Dated after 201 and still before
    // the sale, this is the one to be shown.
    this->bike(202, 1, "In", -200, 200, "FR2");
    this->document(203, 2, QDate(2026, 3, 10));
    this->bike(203, 1, "Gebruikt", 400, 200, "FR2");
    this->document(204, 1, QDate(2026, 3, 20));
    // Later than the sale, so it cannot be where the bike came from, although it is the latest of
    // the frame.
    this->bike(204, 1, "Inruil", -150, 150, "FR2");
    // Never traded in; sold for nothing; a credited trade-in is no sale.
    this->document(205, 2, QDate(2026, 3, 11));
    this->bike(205, 1, "Gebruikt", 350, 250, "FR3");
    // Gb counts as a used sale too, and a price of 0 does not drop it from the list or the count.
    this->bike(205, 2, "Gb", 0, 0, "FR4");
    this->bike(205, 3, "Inruil", 150, 150, "FR2");
    // A new bike has no place in this overview, whatever its price.
    this->bike(205, 4, "Nieuw", 999, 600, "FR5");
    const ReportLines printed = this->tradeIns("Verkoopdatum");
    EXPECT_EQ(this->sales(printed), (QStringList{"203 202 400,00", "205  350,00", "205  0,00"}));
    // Purchase 200 + 250 + 0 = 450, sales 400 + 350 + 0 = 750, and 300 x 19 / 119 = 47,90.
    EXPECT_EQ(this->totals(printed), "3|450,00|750,00|300,00|47,90");
}

TYPED_TEST(OverviewsTest, ACreditedSaleCancelsAndOnlyInvoicesDeliveredInThePeriodCount)
{
    // Dated in February but delivered on the first day of the period, so it counts.
    this->document(301, 2, QDate(2026, 2, 20), 1, From);
    this->bike(301, 1, "Gebruikt", 500, 300, "FR6");
    this->document(302, 2, QDate(2026, 3, 15));
    this->bike(302, 1, "Gebruikt", -500, -300, "FR6"); // its credit
    this->document(303, 2, QDate(2026, 3, 31));
    this->bike(303, 1, "Gebruikt", 250, 100, "FR7"); // the last day
    this->document(304, 2, QDate(2026, 4, 1));
    this->bike(304, 1, "Gebruikt", 250, 100, "FR8"); // the next day
    this->document(305, 2, QDate(2026, 2, 28));
    this->bike(305, 1, "Gebruikt", 250, 100, "FR9"); // the day before
    // Its dates fit; only status 0 keeps it out.
    this->document(306, 2, QDate(2026, 3, 10), 0);
    this->bike(306, 1, "Gebruikt", 250, 100, "FR10"); // an open order
    const ReportLines printed = this->tradeIns("Verkoopdatum");
    EXPECT_EQ(this->sales(printed), (QStringList{"301  500,00", "302  -500,00", "303  250,00"}));
    // The credit is listed and counted as a sale of its own, and its negative amounts cancel 301:
    // purchase 300 - 300 + 100 = 100, sales 500 - 500 + 250 = 250, VAT 150 x 19 / 119 = 23,95.
    EXPECT_EQ(this->totals(printed), "3|100,00|250,00|150,00|23,95");
}

// Five sales at equal prices, entered so that each order gives a different sequence. By date, the
// lines of document 402 keep their VolgNr order. The b-frame in lower case shows the case rule:
// compared by character code it would come after D-FRAME.
TYPED_TEST(OverviewsTest, TheThreeOrdersSortTheSales)
{
    this->document(401, 2, QDate(2026, 3, 5));
    this->bike(401, 1, "Gebruikt", 100, 50, "C-FRAME", "11-AA-11");
    this->document(402, 2, QDate(2026, 3, 6));
    this->bike(402, 1, "Gebruikt", 100, 50, "A-FRAME", "33-CC-33");
    this->bike(402, 2, "Gebruikt", 100, 50, "b-frame", "22-bb-22");
    // A bicycle has no plate: it comes first by plate on either engine.
    this->bike(402, 3, "Gebruikt", 100, 50, "D-FRAME");
    // Written out because bike() takes the frame as a string, and this line needs a NULL one. It
    // prints as empty and sorts first by frame.
    RowWriter::insert(this->database(), SalesTables::TwoWheelerLines,
                      {{"FactuurNr", 402},
                       {"VolgNr", 4},
                       {"ArtikelSoort", "Gebruikt"},
                       {"Prys", 100},
                       {"FrameNr", QVariant()},
                       {"Kenteken", "44-DD-44"}});
    // Frames and plates sort as their indexes do, ignoring case.
    const QList<QPair<QString, QStringList>> cases = {
        {"Framenummer", {"", "A-FRAME", "b-frame", "C-FRAME", "D-FRAME"}},
        {"Verkoopdatum", {"C-FRAME", "A-FRAME", "b-frame", "D-FRAME", ""}},
        {"Kenteken", {"D-FRAME", "C-FRAME", "b-frame", "A-FRAME", ""}}};
    for (const auto &[volgorde, expected] : cases) {
        const ReportLines printed = this->tradeIns(volgorde);
        EXPECT_EQ(printed.lines("FrameNrQRDBText"), expected) << volgorde.toStdString();
        EXPECT_EQ(printed.text("VolgordeQRLabel"), "volgorde: " + volgorde);
    }
}

TYPED_TEST(OverviewsTest, TheDeliveryOverviewListsTheChosenKindsOfDocumentWithTheirLines)
{
    // The postcode is stored without a space and has to print as 1234 AB.
    this->customer(3, "Jansen", "Amsterdam",
                   {{"VoorNaam", "Piet"}, {"Straat", "Dorpsstraat"}, {"Hsnr", "12a"}, {"Pc", "1234AB"},
                    {"Telefoon", "0201234567"}});
    this->document(501, 3, QDate(2026, 3, 1), 0, QDate(2026, 3, 3));                    // open sales order
    this->document(502, 2, QDate(2026, 3, 1), 1, QDate(2026, 3, 2));                    // invoice
    this->document(503, 1, QDate(2026, 3, 1), 0, QDate(2026, 3, 4), "Particulier");     // open repair order
    // One day past the period, so it is missing from each of the runs below.
    this->document(504, 3, QDate(2026, 3, 1), 0, QDate(2026, 4, 1));                    // another period
    this->bike(501, 1, "Nieuw", 999, 600, "FR1");
    // Document 501 has a bike, a part and a labour line in three tables under consecutive numbers;
    // they have to end up side by side on one printed row.
    RowWriter::insert(this->database(), SalesTables::PartLines,
                      {{"FactuurNr", 501}, {"VolgNr", 2}, {"Omschrijving", "Fietstas"}});
    RowWriter::insert(this->database(), SalesTables::LabourLines,
                      {{"FactuurNr", 501}, {"VolgNr", 3}, {"Omschrijving", "Afleveren"}});
    RowWriter::insert(this->database(), SalesTables::LabourLines,
                      {{"FactuurNr", 503}, {"VolgNr", 1}, {"Omschrijving", "Remmen stellen"}});
    // The three flags choose open sales orders, invoices and open repair orders, independently of
    // each other.
    auto run = [this](bool orders, bool facturen, bool werkplaats) {
        TAfleverOverzichtQuickReport report(this->database(), {From, To, orders, facturen, werkplaats});
        return ReportLines(*report.prepare());
    };
    const ReportLines defaults = run(true, false, false);
    EXPECT_EQ(defaults.lines("AfleverdatumQRDBText",
                             {"StatusQRExpr", "NaamQRExpr", "AdresQRExpr", "PlaatsQRExpr", "TelefoonQRDBText",
                              "MerkQRDBText", "TypeQRDBText", "ArtikelSoortQRDBText", "OnderdeelQRDBText",
                              "WerkzaamheidQRDBText"}),
              QStringList{"03-03-2026 O Piet Jansen Dorpsstraat 12a 1234 AB Amsterdam 0201234567 Gazelle Orange "
                          "Nieuw Fietstas Afleveren"});
    const QStringList kinds = {"StatusQRExpr", "NaamQRExpr", "WerkzaamheidQRDBText"};
    // The open order comes before the invoice although it is delivered a day later, so the list
    // does not simply follow the date.
    EXPECT_EQ(run(true, true, false).lines("AfleverdatumQRDBText", kinds),
              (QStringList{"03-03-2026 O Piet Jansen Afleveren", "02-03-2026 F Koper"}));
    // Both are open orders; the kind Particulier is what makes 503 a repair order and leaves it
    // out of the first two runs.
    EXPECT_EQ(run(true, false, true).lines("AfleverdatumQRDBText", kinds),
              (QStringList{"03-03-2026 O Piet Jansen Afleveren", "04-03-2026 O Verkoper Remmen stellen"}));
    EXPECT_EQ(run(false, true, false).lines("AfleverdatumQRDBText", kinds), QStringList{"02-03-2026 F Koper"});
    // Without a postcode no space may be left in front of the town.
    EXPECT_EQ(TAfleverOverzichtQuickReport::placeLine("", "Utrecht"), "Utrecht");
}
