/*
 * Checks a purchase overview of two-wheelers on every engine in Engines, with eight order lines
 * for a Gazelle, a Batavus and an article that is not in stock. The first two tests go through
 * printed(), which turns a form's settings into a selection, prepares the report from it and
 * returns its lines. The last test drives the form itself, through its button. Every order has its
 * own date, so a list of dates is enough to tell which orders were printed and in what sequence.
 */
#include "SalesReportFixture.h"
#include "reports/AfdInkTw.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QComboBox>

using namespace FormDriver;

namespace
{

// Order lines of March 2026 for two bikes of Gazelle; one order's article has left the stock.
template <class Engine> class PurchaseOverviewTest : public SalesReportFixture<Engine>
{
protected:
    // The call to the base needs its class name, or fill() would call itself without end. No row
    // is made for C300, which is what leaves order 7 without an article.
    void fill() override
    {
        SalesReportFixture<Engine>::fill();
        this->exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Merk\", \"Type\", \"Uitvoering\", "
                   "\"Soort\", "
                   "\"Framehoogte\", \"Wielmaat\", \"Kleur\") VALUES "
                   "('A100', 'GAZ', 1, 'Orange C7', 'Dames', 'Stadsfiets', '53', '28', 'Zwart'), "
                   "('B200', 'BAT', 2, 'Mambo', 'Heren', 'Sportfiets', '57', '28', 'Blauw')");
        // The last three arguments are supplier number, delivery week and group. They are spread
        // so that each filter and sort gives a different list; changing one value can shift
        // several expectations below.
        order(1, "B200", "BAT", QDate(2026, 3, 31), "Ja", 7, 12, 2); // the to-date
        order(2, "A100", "GAZ", QDate(2026, 4, 1), "Ja", 1, 14, 2);  // the day after
        order(3, "A100", "GAZ", QDate(2026, 3, 1), "NEE", 1, 10, 2); // delivered, any capitals
        order(4, "A100", "GAZ", QDate(2026, 3, 2), "Nee", 1, 11, 2);
        order(5, "A100", "GAZ", QDate(2026, 3, 3), "nee", 1, 9, 2);
        order(6, "B200", "BAT", QDate(2026, 3, 4), "", 3, 10, 2);   // no value counts as open
        order(7, "C300", "GAZ", QDate(2026, 3, 5), "Ja", 1, 9, 3);  // its article has gone
        order(8, "A100", "GAZ", QDate(2026, 3, 6), "Ja", 2, 13, 1); // a group of parts
    }

    // The parameters stand in another order than the columns, so the bound list has to follow the
    // INSERT. Price, quantity, delivered count and main group are the same for each order.
    void order(int nummer, const char *artikelNr, const char *levKey, const QDate &datum, const char *open,
               int leverancier, int leverweek, int groep)
    {
        this->exec(
            "INSERT INTO \"BESTEL\" (\"Nummer\", \"GroepNr\", \"ArtikelNr\", \"LevKey\", \"LeverancierNr\", "
            "\"Inkoopprys\", \"Aantal\", \"Geleverd\", \"Datum\", \"Leverweek\", \"Open\", \"Hoofdgroep\") "
            "VALUES (?, ?, ?, ?, ?, 1234.5, 2, 1, ?, ?, ?, 1)",
            {nummer, groep, artikelNr, levKey, leverancier, datum, leverweek, open});
    }

    ReportLines printed(const std::function<void(TAfdrukkenInkoopOverzichtTweewielersForm &)> &setting = {})
    {
        auto form = ModalForms::create<TAfdrukkenInkoopOverzichtTweewielersForm>();
        form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-03-2026"));
        form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-03-2026"));
        // Runs after the period is filled in, so a test can override the dates too; an empty
        // function is skipped.
        if (setting)
            setting(*form);
        TInkoopOverzichtTweeWielersQuickReport report(this->db(), form->overviewSelection());
        return ReportLines(*report.prepare());
    }
};
TYPED_TEST_SUITE(PurchaseOverviewTest, Engines, EngineNames);

} // namespace

TYPED_TEST(PurchaseOverviewTest, ThePeriodTheOpenOrdersAndTheGroupKeepTheirLines)
{
    // Without a setting the form's own default applies, open orders only: 3, 4 and 5 drop out as
    // delivered and 2 falls after the period, which leaves 8, 1, 6 and 7.
    const ReportLines open = this->printed();
    // Article order; the article that has gone prints with empty article columns.
    EXPECT_EQ(open.lines("LevKeyQRDBText",
                         {"ArtikelNrQRDBText", "MerkQRDBText", "TypeQRDBText", "InkoopprysQRDBText",
                          "DatumQRDBText", "AantalQRDBText", "GeleverdQRDBText"}),
              (QStringList{"GAZ A100 Gazelle Orange C7 1.234,50 06-03-2026 2 1",
                           "BAT B200 Batavus Mambo 1.234,50 31-03-2026 2 1",
                           "BAT B200 Batavus Mambo 1.234,50 04-03-2026 2 1",
                           "GAZ C300   1.234,50 05-03-2026 2 1"}));
    EXPECT_EQ(open.text("OptiesQRLabel"), "Opties: Alleen open bestellingen(ja)");
    EXPECT_EQ(open.text("PeriodeQRLabel"), "Periode: 01-03-2026 t/m 31-03-2026");
    EXPECT_EQ(open.text("TitelQRLabel"), "Inkoop overzicht tweewielers");

    const ReportLines all = this->printed([](auto &form) { setChecked(form, "AlleenOpenCheckBox", false); });
    // Seven of the eight: only order 2, of 1 April, stays out.
    EXPECT_EQ(all.lines("DatumQRDBText").size(), 7);
    EXPECT_EQ(all.text("OptiesQRLabel"), "Opties: Alleen open bestellingen(nee)");

    // "Fietsen" of the two-wheelers is group 2; the parts group of that name is number 1.
    const ReportLines group = this->printed([](auto &form) { choose(form, "GroepComboBox", "Fietsen"); });
    // Still open orders only, so orders 1 and 6. Had group 1 been taken, order 8 of 06-03-2026
    // would be printed instead.
    EXPECT_EQ(group.lines("DatumQRDBText"), (QStringList{"31-03-2026", "04-03-2026"}));
    EXPECT_EQ(group.text("GroepQRLabel"), "Groep: Fietsen");
}

TYPED_TEST(PurchaseOverviewTest, TheThreeOrders)
{
    // Delivered orders are included to give the sort all seven lines of the period.
    const auto orderOf = [this](const char *volgorde) {
        return this
            ->printed([volgorde](auto &form) {
                setChecked(form, "AlleenOpenCheckBox", false);
                choose(form, "VolgordeComboBox", QString::fromLatin1(volgorde));
            })
            .lines("DatumQRDBText");
    };
    // Sorted by supplier number, here 1, 1, 1, 1, 2, 3, 7; by supplier key the BAT orders would
    // come first.
    EXPECT_EQ(orderOf("Leverancier"), (QStringList{"01-03-2026", "02-03-2026", "03-03-2026", "05-03-2026",
                                                   "06-03-2026", "04-03-2026", "31-03-2026"}));
    // By delivery week, then supplier key, then article.
    EXPECT_EQ(orderOf("Leverweek"), (QStringList{"03-03-2026", "05-03-2026", "04-03-2026", "01-03-2026",
                                                 "02-03-2026", "31-03-2026", "06-03-2026"}));
}

TYPED_TEST(PurchaseOverviewTest, NoOrderLinesPrintNothingAndABadDateIsRefused)
{
    auto form = ModalForms::create<TAfdrukkenInkoopOverzichtTweewielersForm>();
    activate(*form);
    {
        // The inner block ends this recorder, with its expected message, before another is made
        // for the second click.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, QStringLiteral("Ongeldige Waarde!"));
        type(*form, "PeriodeVanafMaskEdit", QStringLiteral("32-01-2026"));
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(focusedName(), "PeriodeVanafMaskEdit");
    }
    // A valid date has to replace the refused one, or the next click would stop at the date again
    // and never reach the empty table.
    type(*form, "PeriodeVanafMaskEdit", QStringLiteral("01-01-2026"));
    this->exec("DELETE FROM \"BESTEL\"");
    PromptRecorder prompts;
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
}
