/*
 * Prints the VAT overview for March 2026 and compares its rows, totals and rates with amounts
 * worked out by hand. The fixture writes two rates to the ini file and five invoices to the
 * database; the print form turns rates and period into a selection, and the report prints from
 * that. One typed test runs on each database engine, the others on SQLite alone. Rates must be in
 * the ini file before a form is made, since the selection carries them to the report.
 */
#include "reports/AfdFBtw.h"
#include "reports/OnwFBtw.h"

#include "PrintedWords.h"
#include "ReportsFixture.h"
#include "platform/report/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QCheckBox>
#include <QPushButton>

using namespace FormDriver;

namespace
{

// March 2026 at BTW1 19 and BTW2 6:
//   301 01-03 P, Piet Jansen (1234AB Plaats): a bike 1000,00 less 50,00 (T, index 1), a bell 119,00 (O, 1)
//   302 31-03 Particulier, Bakker without postcode: labour 53,00 (W, 2) and a part 10,00 at index 3 (O)
//   303 15-03 an open order: part 500,00
//   304 20-03 P credit note: part -119,00 (O, 1)
//   305 01-04 P: part 77,00
template <class Engine> class VatOverviewFixture : public ReportsFixture<Engine>
{
protected:
    using ReportsFixture<Engine>::db;
    using ReportsFixture<Engine>::exec;

    // Of the two invoices that must stay out, 303 lies inside the period but has status 0, and 305
    // has status 1 but is dated one day too late, so each tests one condition. Invoices 301 and
    // 302 fall on the first and last day, which both count.
    void fill() override
    {
        this->writeIni("FINANCIEEL", "BTW1", "19");
        this->writeIni("FINANCIEEL", "BTW2", "6");
        exec("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", "
             "\"Plaats\") VALUES (1, 'Piet', 'Jansen', 'Dorpsstraat', '12', '1234AB', 'Plaats'), "
             "(2, '', 'Bakker', 'Markt', '1', '', 'Haren')");
        exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (1, 'Gazelle')");
        // The header amount equals the lines: 1000 - 50 + 119 = 1069. Keep the two in step when
        // changing a line, because the test expects the invoice total and the main-group total
        // both to be 1.013,00.
        header(301, QDate(2026, 3, 1), 1, "P", 1, 1069);
        bike(301, 1, 1000, 50);
        line("RGLONDER", 301, 2, "Bel", 119, 1);
        header(302, QDate(2026, 3, 31), 1, "Particulier", 2, 63);
        line("RGLWERKP", 302, 1, "Remmen afstellen", 53, 2);
        line("RGLONDER", 302, 2, "Binnenband", 10, 3);
        header(303, QDate(2026, 3, 15), 0, "P", 1, 500);
        line("RGLONDER", 303, 1, "Accu", 500, 1);
        header(304, QDate(2026, 3, 20), 1, "P", 1, -119);
        line("RGLONDER", 304, 1, "Bel retour", -119, 1);
        header(305, QDate(2026, 4, 1), 1, "P", 1, 77);
        line("RGLONDER", 305, 1, "Slot", 77, 1);
    }

    // Datum and Afleverdatum get the same day, so these invoices do not show which of the two
    // decides the period.
    void header(int nummer, const QDate &day, int status, const char *soort, int klant, double bedrag)
    {
        exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", \"Status\", "
             "\"Soort\", "
             "\"Bedrag\") VALUES (?, ?, ?, ?, ?, ?, ?)",
             {nummer, klant, day, day, status, soort, bedrag});
    }
    // A bike takes two rows with the same invoice and sequence number: the discount is stored in
    // FACTRGL alone, while RGL2WIEL holds the full price and the description. The printed 950,00
    // is 1000 less 50. The customer is fixed at 1, so use it for invoices of that customer.
    void bike(int nummer, int volgNr, double prijs, double korting)
    {
        exec("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Prijs\", "
             "\"Korting\", "
             "\"BTW\", \"Boeking\") VALUES (?, ?, 1, 1, ?, ?, 1, 'N')",
             {nummer, volgNr, prijs, korting});
        exec("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"Merk\", \"Type\", \"Uitvoering\", "
             "\"Kleur\", "
             "\"ArtikelSoort\", \"Prys\", \"Btw\") VALUES (?, ?, 1, 'Orange C7', 'Dames', 'Zwart', 'Nieuw', "
             "?, 1)",
             {nummer, volgNr, prijs});
    }
    // Writes a part or labour line to the named table. A table name cannot be a bound value, so it
    // goes into the SQL text and must be a plain constant. No FACTRGL row is added, and the report
    // counts these lines without one.
    void line(const char *table, int nummer, int volgNr, const char *text, double prys, int btw)
    {
        db().exec(QStringLiteral(
                      "INSERT INTO \"%1\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\", \"Prys\", \"Btw\") "
                      "VALUES (?, ?, ?, ?, ?)")
                      .arg(QString::fromLatin1(table)),
                  {nummer, volgNr, QString::fromLatin1(text), prys, btw});
    }

    // Sets the period as text and leaves the other choices as the form starts, with all three
    // kinds of lines ticked. The ini file must already hold the wanted rates.
    std::unique_ptr<TAfdrukkenFactuurBtwOverzichtForm> marchForm()
    {
        auto form = ModalForms::create<TAfdrukkenFactuurBtwOverzichtForm>();
        form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-03-2026"));
        form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-03-2026"));
        return form;
    }
    ReportLines printed(const VatOverviewSelection &selection)
    {
        TFactuurBtwOverzichtQuickReport report(db(), selection);
        return ReportLines(*report.prepare());
    }
};

template <class Engine> class VatOverviewTest : public VatOverviewFixture<Engine>
{
};
TYPED_TEST_SUITE(VatOverviewTest, Engines, EngineNames);

// Every summary figure, the same whichever kinds of lines are listed.
const QStringList SummaryElements = {
    "FaktuurtotaalQRExpr",     "TweewielersBedragQRExpr", "TweewielersKortingQRExpr",
    "TweewielersTotaalQRExpr", "OnderdelenBedragQRExpr",  "OnderdelenTotaalQRExpr",
    "WerkplaatsBedragQRExpr",  "WerkplaatsTotaalQRExpr",  "HoofdgroepTotaalQRExpr",
    "Btw0InclQRExpr",          "Btw0BtwQRExpr",           "Btw0ExclQRExpr",
    "Btw1InclQRExpr",          "Btw1BtwQRExpr",           "Btw1ExclQRExpr",
    "Btw2InclQRExpr",          "Btw2BtwQRExpr",           "Btw2ExclQRExpr",
    "BtwTotaalInclQRExpr",     "BtwTotaalBtwQRExpr",      "BtwTotaalExclQRExpr"};

// Pairs each element name with its printed text, so that a failed comparison names the figure. The
// order is that of SummaryElements, and the expected list must follow it.
QStringList summary(const ReportLines &lines)
{
    QStringList figures;
    for (const QString &element : SummaryElements)
        figures << element + QLatin1Char('=') + lines.text(element);
    return figures;
}

} // namespace

TYPED_TEST(VatOverviewTest, TheInvoicesOfThePeriodCountWithEveryLineListedOrNot)
{
    const VatOverviewSelection all = this->marchForm()->overviewSelection();
    const ReportLines listed = this->printed(all);
    // The open order and the invoice after the period are left out; the credit note and the repair
    // note count like any invoice.
    EXPECT_EQ(listed.lines("NummerQRDBText", {"AfleverdatumQRDBText", "NaamQRExpr", "AdresQRExpr",
                                              "PlaatsQRExpr", "BedragQRDBText"}),
              (QStringList{"301 01-03-2026 Piet Jansen Dorpsstraat 12 1234 AB Plaats 1.069,00",
                           "302 31-03-2026 Bakker Markt 1 Haren 63,00",
                           "304 20-03-2026 Piet Jansen Dorpsstraat 12 1234 AB Plaats -119,00"}));
    // The last column is the VAT index of the line, not a rate: index 1 points to BTW1.
    EXPECT_EQ(listed.lines("TweewielerQRSubDetailSoort",
                           {"MerkQRDBText", "TypeQRDBText", "UitvoeringQRDBText", "KleurQRDBText",
                            "ArtikelSoortQRDBText", "TweewielerBedragQRExpr", "TweewielerQRSubDetailBtw"}),
              QStringList{"T Gazelle Orange C7 Dames Zwart Nieuw 950,00 1"});
    EXPECT_EQ(
        listed.lines("OnderdeelQRSubDetailSoort", {"OnderdeelOmschrijvingQRDBText", "OnderdeelPrysQRDBText"}),
        (QStringList{"O Bel 119,00", "O Binnenband 10,00", "O Bel retour -119,00"}));
    EXPECT_EQ(listed.lines("WerkplaatsQRSubDetailSoort",
                           {"WerkplaatsOmschrijvingQRDBText", "WerkplaatsPrysQRDBText"}),
              QStringList{"W Remmen afstellen 53,00"});

    // The invoice total is 1069 + 63 - 119 = 1.013 and the parts are 119 + 10 - 119 = 10. Prices
    // include VAT, so the VAT is amount * rate / (100 + rate): 950 * 19 / 119 = 151,68 and 53 * 6
    // / 106 = 3,00.
    const QStringList expected = {
        "FaktuurtotaalQRExpr=1.013,00", "TweewielersBedragQRExpr=1.000,00", "TweewielersKortingQRExpr=50,00",
        "TweewielersTotaalQRExpr=950,00", "OnderdelenBedragQRExpr=10,00", "OnderdelenTotaalQRExpr=10,00",
        "WerkplaatsBedragQRExpr=53,00", "WerkplaatsTotaalQRExpr=53,00",
        // The part at index 3 counts among the parts but in no rate: the blocks differ by 10,00.
        "HoofdgroepTotaalQRExpr=1.013,00", "Btw0InclQRExpr=0,00", "Btw0BtwQRExpr=0,00", "Btw0ExclQRExpr=0,00",
        // 950 + 119 - 119 at 19 %, 53 at 6 %.
        "Btw1InclQRExpr=950,00", "Btw1BtwQRExpr=151,68", "Btw1ExclQRExpr=798,32", "Btw2InclQRExpr=53,00",
        "Btw2BtwQRExpr=3,00", "Btw2ExclQRExpr=50,00", "BtwTotaalInclQRExpr=1.003,00",
        "BtwTotaalBtwQRExpr=154,68", "BtwTotaalExclQRExpr=848,32"};
    EXPECT_EQ(summary(listed), expected);
    EXPECT_EQ(listed.text("OptiesQRLabel"), "Opties: Tweewielers(ja)/Onderdelen(ja)/Werkplaats(ja)");
    EXPECT_EQ(listed.text("Btw1QRLabel"), "Btw 19,0 %");
    EXPECT_EQ(listed.text("Btw0QRLabel"), "Btw 0,0 %");

    // With every box cleared only the invoices print, and every figure stays.
    VatOverviewSelection none = all;
    // Clears the flags in the selection itself, without the form, so period and rates stay the
    // same and a changed figure could come from the flags alone.
    none.tweewielers = none.onderdelen = none.werkplaats = false;
    const ReportLines bare = this->printed(none);
    EXPECT_EQ(bare.lines("NummerQRDBText").size(), 3);
    for (const char *band :
         {"TweewielerQRSubDetailSoort", "OnderdeelQRSubDetailSoort", "WerkplaatsQRSubDetailSoort"})
        EXPECT_EQ(bare.lines(QString::fromLatin1(band)), QStringList{}) << band;
    EXPECT_EQ(summary(bare), expected);
    EXPECT_EQ(bare.text("OptiesQRLabel"), "Opties: Tweewielers(nee)/Onderdelen(nee)/Werkplaats(nee)");
}

namespace
{

class VatRatesTest : public VatOverviewFixture<SqliteEngine>
{
};

} // namespace

TEST_F(VatRatesTest, ARateIsWorkedOutOnceOnItsSum)
{
    // 119,00 at 19 %: 19,00 VAT and 100,00 without; three lines of 0,10 at 21 % give 0,05, where
    // rounding each line would give 0,06.
    EXPECT_DOUBLE_EQ(TFactuurBtwOverzichtQuickReport::vatIn(Money::fromDouble(119), 19), 19.0);
    // The headers and the FACTRGL row of the bike stay, yet the total becomes 0,30: the rate
    // blocks count the line tables, not the header amounts.
    exec("DELETE FROM \"RGLONDER\"");
    exec("DELETE FROM \"RGLWERKP\"");
    exec("DELETE FROM \"RGL2WIEL\"");
    for (int volgNr = 1; volgNr <= 3; ++volgNr)
        line("RGLONDER", 301, volgNr, "Ventieldopje", 0.10, 1);
    VatOverviewSelection s = marchForm()->overviewSelection();
    // Overrides the 19 from the ini file for this print. The sum gives 0,30 * 21 / 121 = 0,052, so
    // 0,05; a single line gives 0,10 * 21 / 121 = 0,017, which would round to 0,02 three times.
    s.btw1 = 21;
    const ReportLines lines = printed(s);
    EXPECT_EQ(lines.text("Btw1InclQRExpr"), "0,30");
    EXPECT_EQ(lines.text("Btw1BtwQRExpr"), "0,05");
    EXPECT_EQ(lines.text("Btw1ExclQRExpr"), "0,25");
}

TEST_F(VatRatesTest, ARateWithADecimalCommaWorksAndOneThatIsNoNumberIsRefused)
{
    writeIni("FINANCIEEL", "BTW1", "20,5");
    {
        PromptRecorder prompts;
        auto form = marchForm();
        activate(*form);
        EXPECT_DOUBLE_EQ(form->overviewSelection().btw1, 20.5);
        setChecked(*form, "WerkplaatsCheckBox", false);
        click(*form, "DoorgaanBitBtn");
        ASSERT_NE(form->previewForm(), nullptr);
        const ReportLines lines(*form->previewForm()->QRPreview1->document());
        EXPECT_EQ(lines.text("Btw1QRLabel"), "Btw 20,5 %");
        EXPECT_EQ(lines.text("OptiesQRLabel"), "Opties: Tweewielers(ja)/Onderdelen(ja)/Werkplaats(nee)");
        form->reject();
    }

    writeIni("FINANCIEEL", "BTW1", "x");
    PromptRecorder prompts;
    // The expected message is registered before the form exists, since a bad rate has already been
    // reported by the time activate() returns.
    prompts.expect(Prompts::Kind::Error,
                   "BTW1 in sectie FINANCIEEL van rovena.ini ontbreekt of is geen getal");
    auto form = marchForm();
    activate(*form);
    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Error, "BTW1"));
    // Pressing the button reports the rate a second time, so another expectation goes in first.
    prompts.expect(Prompts::Kind::Error, "BTW1 in sectie FINANCIEEL");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
    EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled());
    EXPECT_TRUE(form->TweewielerCheckBox->isChecked() && form->OnderdelenCheckBox->isChecked() &&
                form->WerkplaatsCheckBox->isChecked());
}

// Long names, streets and places are cut at their columns; nothing prints over the amounts.
TEST_F(VatRatesTest, LongCustomerDetailsStayInTheirColumns)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // There is no WHERE, so both customers get the long details and all three printed invoices are
    // tested with them.
    exec(
        "UPDATE \"KLANT\" SET \"VoorNaam\" = 'Johanna', \"Naam\" = 'Vermeulen-de Groot van Houten', "
        "\"Straat\" = 'Burgemeester van Roijensingel', \"Hsnr\" = '112a', \"Plaats\" = 'Oude-Tonge aan Zee'");
    exec("UPDATE \"RGL2WIEL\" SET \"Type\" = 'Ultimate C380 HMB Elite', \"Uitvoering\" = 'Heren 57 cm lage "
         "instap', "
         "\"Kleur\" = 'Mat antraciet metallic'");
    // Form and report are temporaries that live to the end of this expression, so the report still
    // exists while its document is read. An empty list means no fault was found.
    EXPECT_EQ(
        layoutFaults(*TFactuurBtwOverzichtQuickReport(db(), marchForm()->overviewSelection()).prepare(),
                     {"Factuurnr.", "Datum", "01-03-2026", "1.069,00", "950,00", "Btw", "Verkoopprijs"}),
        QStringList{});
}
