/*
 * Checks which two-wheeler sales lines the overview selects and what it prints of them. A form is
 * set to March 2026 and adjusted by a small function per case; its overviewSelection() then goes
 * either straight to the line query, run on each database engine, or to the report, whose printed
 * fields are read back by name. Further tests cover the form's own lists and buttons, and the
 * shared line filter applied to part lines. The expected values rest on the invoices that
 * SalesReportFixture writes.
 */
#include "reports/AfdGrafTw.h"
#include "reports/AfdVerkTw.h"
#include "reports/SalesReportForm.h"
#include "SalesReportFixture.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using namespace FormDriver;

namespace
{

// Being a template, the fixture leaves the engine to the suite below, and its tests must reach
// inherited members through this->.
template <class Engine> class SalesSelectionTest : public SalesReportFixture<Engine>
{
};
TYPED_TEST_SUITE(SalesSelectionTest, Engines, EngineNames);

// The form set as a case asks, on March 2026.
using FormSetting = std::function<void(TAfdrukkenverkoopoverzichttweewielerForm &)>;

// The period is filled in before the setting runs, so a case may change anything, the dates
// included. An empty setting leaves the form at its defaults.
std::unique_ptr<TAfdrukkenverkoopoverzichttweewielerForm> marchForm(const FormSetting &setting = {})
{
    auto form = ModalForms::create<TAfdrukkenverkoopoverzichttweewielerForm>();
    form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-03-2026"));
    form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-03-2026"));
    if (setting)
        setting(*form);
    return form;
}

// Gives each line as invoice number and line number, such as "106/2", in the order of the query.
// Comparing two such lists therefore checks the sorting as well as the selection.
QStringList keptLines(Database &db, const TwoWheelerSalesOverviewSelection &selection)
{
    Query rows(db);
    selectTwoWheelerSalesLines(rows, db, selection);
    QStringList kept;
    for (rows.first(); !rows.eof(); rows.next())
        kept << QStringLiteral("%1/%2").arg(rows.field(QStringLiteral("FactuurNr")).asInteger())
                    .arg(rows.field(QStringLiteral("VolgNr")).asInteger());
    return kept;
}

// The returned function keeps the pointer, not a copy of the name, so the box must be a string
// that outlives it, as a literal does.
FormSetting tick(const char *box, bool on)
{
    return [box, on](TAfdrukkenverkoopoverzichttweewielerForm &form) { setChecked(form, box, on); };
}

} // namespace

// Each choice of the form against the month's lines: which lines the overview keeps, in its order.
TYPED_TEST(SalesSelectionTest, TheFormsChoicesKeepTheLinesTheyName)
{
    // The order runs by brand number and then by type: Gazelle (1) with 101, 107 and 111, Batavus
    // (2) with Finez, Mambo N7 and Sport 3, and last brand 9. Invoice 109 is of another group than
    // its neighbours, so the group does not come first.
    const QStringList defaults{"101/1", "107/1", "111/1", "109/1", "102/1", "106/1", "108/1"};
    const struct {
        const char *name;
        FormSetting setting;
        QStringList kept;
    } cases[] = {
        // Both ends of the period count; open orders, trade-ins and used bikes taken in are left out.
        // The credited bike (107) is listed; Gebr (108) and Inr (109) at a price count as used sold.
        {"defaults", {}, defaults},
        {"all kinds", tick("GebruiktIngenomenCheckBox", true),
         {"101/1", "107/1", "110/1", "111/1", "109/1", "102/1", "106/1", "106/2", "108/1"}},
        {"no private sales or repair notes", tick("ParticulierCheckBox", false), {"106/1"}},
        {"no supplies", tick("DoorleveringCheckBox", false), {"101/1", "107/1", "111/1", "109/1", "102/1", "108/1"}},
        {"no new bikes", tick("NieuwCheckBox", false), {"109/1", "106/1", "108/1"}},
        {"no used bikes sold", tick("GebruiktCheckBox", false), {"101/1", "107/1", "111/1", "102/1"}},
        {"taken in but not sold",
         [](auto &form) {
             // The two used boxes work apart: this one drops 109/1, 106/1 and 108/1, and the next
             // one brings in 110/1 and 106/2.
             setChecked(form, "GebruiktCheckBox", false);
             setChecked(form, "GebruiktIngenomenCheckBox", true);
         },
         {"101/1", "107/1", "110/1", "111/1", "102/1", "106/2"}},
        // The two-wheelers' "Fietsen" is group 2, though a parts group of that name has number 1.
        {"group named under two main groups", [](auto &form) { choose(form, "GroepComboBox", "Fietsen"); },
         {"101/1", "107/1", "111/1", "102/1", "106/1"}},
        {"group Alle with a subgroup", [](auto &form) { choose(form, "SubGroepComboBox", "Sportfietsen"); },
         {"102/1"}},
        // Brand 9 has no MERKEN row: a chosen brand never keeps it.
        {"brand", [](auto &form) { choose(form, "MerkComboBox", "Batavus"); }, {"109/1", "102/1", "106/1"}},
        {"type prefix in mixed case", [](auto &form) { type(form, "TypeEdit", "oRaNgE "); }, {"101/1", "107/1"}},
        {"type of blanks", [](auto &form) { type(form, "TypeEdit", "   "); }, defaults},
        {"letters from the middle of a type", [](auto &form) { type(form, "TypeEdit", "range"); }, {}},
        {"invoice order",
         [](auto &form) { choose(form, "VolgordeComboBox", "Verkoopdatum"); },
         {"101/1", "102/1", "106/1", "107/1", "108/1", "109/1", "111/1"}},
    };
    // Every case gets a fresh form, so no choice carries over from one to the next.
    for (const auto &c : cases) {
        const auto form = marchForm(c.setting);
        EXPECT_EQ(keptLines(this->db(), form->overviewSelection()), c.kept) << c.name;
    }
}

namespace
{

class SalesOverviewTest : public SalesReportFixture<SqliteEngine>
{
protected:
    // Takes the whole way from form to printed fields, so a test sees the effect of a setting on
    // paper and not just in the selection.
    ReportLines printed(const FormSetting &setting = {})
    {
        const auto form = marchForm(setting);
        TVerkoopOverzichtTweeWielersQuickReport report(db(), form->overviewSelection());
        return ReportLines(*report.prepare());
    }
};

} // namespace

TEST_F(SalesOverviewTest, TheFormOpensOnTheFirstGroupsSubgroupsWithOnlyTheRaiCodeDisabled)
{
    auto form = ModalForms::create<TAfdrukkenverkoopoverzichttweewielerForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Afdrukken verkoopoverzicht tweewielers");
    const auto items = [](const QComboBox *combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // Only groups of main group 1 are offered: the parts group that is also called "Fietsen" does
    // not appear a second time.
    EXPECT_EQ(items(form->GroepComboBox), (QStringList{"Alle", "Fietsen", "Bromfietsen"}));
    EXPECT_EQ(items(form->SubGroepComboBox), (QStringList{"Alle", "Stadsfietsen", "Sportfietsen"}));
    EXPECT_EQ(items(form->MerkComboBox), (QStringList{"Alle", "Gazelle", "Batavus"}));
    // Goes over all combo boxes found on the form, so one added later must be enabled too or be
    // excepted here.
    for (QComboBox *combo : form->findChildren<QComboBox *>())
        EXPECT_EQ(combo->isEnabled(), combo != form->RaiComboBox) << combo->objectName().toStdString();
    EXPECT_FALSE(form->GebruiktIngenomenCheckBox->isChecked());
    EXPECT_FALSE(form->KlantGegevensCheckBox->isChecked());
    EXPECT_TRUE(form->GebruiktCheckBox->isChecked());
    EXPECT_EQ(form->GebruiktCheckBox->text(), "Gebruikt verkocht");

    // The group "Alle" again: the subgroup list holds "Alle" alone.
    choose(*form, "GroepComboBox", "Bromfietsen");
    // Choosing a group fills the subgroup list anew; Scooters belongs to group 3 alone, and
    // nothing of the former list may stay.
    EXPECT_EQ(items(form->SubGroepComboBox), (QStringList{"Alle", "Scooters"}));
    choose(*form, "GroepComboBox", "Alle");
    EXPECT_EQ(items(form->SubGroepComboBox), QStringList{"Alle"});
}

TEST_F(SalesOverviewTest, TheHeaderRepeatsTheChoicesAndTheTotalsCountCreditsAgainst)
{
    // Group Fietsen leaves out 108 and 109, which are in group 3, so five lines remain of the
    // default seven.
    const ReportLines lines = printed([](auto &form) { choose(form, "GroepComboBox", "Fietsen"); });
    EXPECT_EQ(lines.text("OptiesQRLabel"),
              "Opties: Particulier(ja)/Doorlevering(ja)/Nieuw(ja)/Gebruikt(ja)/Gebruikt ingenomen(nee)");
    EXPECT_EQ(lines.text("PeriodeQRLabel"), "Periode : 01-03-2026 t/m 31-03-2026");
    EXPECT_EQ(lines.text("GroepQRLabel"), "Groep: Fietsen");
    EXPECT_EQ(lines.text("SubgroepQRLabel"), "Subgroep: Alle");
    // 1000 - 1000 + 1234,50 + 800 + 400; the credited bike counts -1.
    EXPECT_EQ(lines.lines("PrijsQRDBText"),
              (QStringList{"1.000,00", "-1.000,00", "1.234,50", "800,00", "400,00"}));
    // The price total is taken before discount: the 50,00 on invoice 101 shows only in the
    // discount total and is not subtracted here.
    EXPECT_EQ(lines.text("PrijsTotaalQRLabel"), "2.434,50");
    EXPECT_EQ(lines.text("KortingTotaalQRLabel"), "50,00");
    // Four sales less the one credited bike: 1 - 1 + 1 + 1 + 1 = 3, though five lines are printed.
    EXPECT_EQ(lines.text("AantalQRLabel"), "3");
    EXPECT_EQ(lines.lines("FactuurNrQRDBText", {"AfleverdatumQRDBText", "MerkQRDBText", "TypeQRDBText"}).first(),
              "101 01-03-2026 Gazelle Orange C7");

    const ReportLines options = printed([](auto &form) {
        setChecked(form, "ParticulierCheckBox", false);
        setChecked(form, "GebruiktIngenomenCheckBox", true);
    });
    EXPECT_EQ(options.text("OptiesQRLabel"),
              "Opties: Particulier(nee)/Doorlevering(ja)/Nieuw(ja)/Gebruikt(ja)/Gebruikt ingenomen(ja)");

    // A form that shows two kinds names those two alone.
    SalesReportSelection two;
    // The kinds are bits joined in one value. The two set here decide which names appear, while
    // the separate yes-or-no members decide between "ja" and "nee".
    two.shownKinds = SalesReportSelection::Particulier | SalesReportSelection::Doorlevering;
    two.doorlevering = false;
    EXPECT_EQ(salesOptionsLine(two), "Particulier(ja)/Doorlevering(nee)");
}

TEST_F(SalesOverviewTest, ACustomerLinePrintsOnlyUnderPrintedLinesAndOnlyWhenAskedFor)
{
    // Kept as a function of its own so that both printings use the same brand choice and differ
    // only in the customer box.
    const auto batavus = [](auto &form) { choose(form, "MerkComboBox", "Batavus"); };
    EXPECT_EQ(printed(batavus).lines("KlantNaamQRDBText"), QStringList{});
    const ReportLines lines = printed([&](auto &form) {
        batavus(form);
        setChecked(form, "KlantGegevensCheckBox", true);
    });
    // Bakker bought only the Gazelle (111), which is not printed.
    EXPECT_EQ(lines.lines("FactuurNrQRDBText", {"KlantNummerQRDBText", "KlantNaamQRDBText", "KlantPlaatsQRDBText",
                                                "KlantTelefoonQRDBText"}),
              (QStringList{"109 1 Jansen Groningen 0505551234", "102 1 Jansen Groningen 0505551234",
                           "106 1 Jansen Groningen 0505551234"}));
}

TEST_F(SalesOverviewTest, NoLineKeptPrintsTheHeaderAndZerosAndNoLinesAtAllPrintNothing)
{
    // Two kinds of emptiness are told apart here. With lines in the shop but none matching, the
    // report still prints its header and zero totals; with the two-wheeler table empty, no report
    // is made at all.
    const ReportLines none = printed([](auto &form) { type(form, "TypeEdit", "Onbekend"); });
    EXPECT_EQ(none.text("TitelQRLabel"), "Verkoop overzicht tweewielers");
    EXPECT_EQ(none.lines("FactuurNrQRDBText"), QStringList{});
    EXPECT_EQ(none.text("PeriodeQRLabel"), "Periode : 01-03-2026 t/m 31-03-2026");
    EXPECT_EQ(none.text("AantalQRLabel"), "0");
    EXPECT_EQ(none.text("PrijsTotaalQRLabel"), "0,00");
    EXPECT_EQ(none.text("InkoopTotaalQRLabel"), "0,00");

    // Only the two-wheeler lines go; the invoices and their general lines stay, and they are not
    // enough to make a report.
    exec("DELETE FROM \"RGL2WIEL\"");
    auto form = marchForm();
    activate(*form);
    PromptRecorder prompts; // nothing is said either
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
    // The button must be usable again after the fruitless run, so that the user can try another
    // choice.
    EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled());
}

// A report over the part lines takes the steps that read no two-wheeler columns: the period, the
// invoice, the private sales, the supplies, the group and the subgroup.
TYPED_TEST(SalesSelectionTest, TheRowTestRunsOverOtherLinesWithTheStepsTheyTake)
{
    this->exec("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", \"SubGroep\", "
               "\"Prijs\", \"Korting\", \"Boeking\") VALUES (101, 5, 1, 2, 1, 11, 10, 0, 'N'), "
               "(103, 5, 1, 2, 1, 11, 10, 0, 'N'), (105, 5, 1, 2, 1, 11, 10, 0, 'N'), (106, 5, 1, 2, 1, 11, 10, 0, 'N'), "
               "(108, 5, 1, 2, 1, 11, 10, 0, 'N'), (109, 5, 1, 2, 3, 31, 10, 0, 'N')");
    // The part rows carry the same invoice and line numbers as the general lines above, so that
    // the two can be joined.
    this->exec("INSERT INTO \"RGLONDER\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\") VALUES (101, 5, 'Bel'), "
               "(103, 5, 'Bel'), (105, 5, 'Bel'), (106, 5, 'Bel'), (108, 5, 'Bel'), (109, 5, 'Bel')");
    // Builds the query from the filter's own pieces: its FROM clause for the part table, its
    // condition and the values bound to that condition. Those values must come from the same
    // filter object, or they would not fit the placeholders.
    const auto kept = [this](const SalesReportSelection &s) {
        using F = SalesLineFilter;
        // The steps are bits: upTo() takes the run of steps through the private sales and the
        // others are added singly, so that brand, type and other two-wheeler columns stay out of
        // the condition.
        const F filter(this->db(), s, F::upTo(F::Private) | F::step(F::Supply) | F::step(F::Group) | F::step(F::Subgroup),
                       F::PrivateSales::PAndRepairNotes);
        QStringList numbers;
        for (const SqlRow &row : this->db().select(QStringLiteral("SELECT R.\"FactuurNr\" FROM %1 WHERE %2 ORDER BY 1")
                                                       .arg(F::fromClause(QStringLiteral("RGLONDER")), filter.where()),
                                                   filter.params()))
            numbers << row.value(0).toString();
        return numbers;
    };
    SalesReportSelection s;
    s.from = QDate(2026, 3, 1);
    s.to = QDate(2026, 3, 31);
    // 103 falls on 28 February, before the period, and 105 is an open order with status 0. Invoice
    // 109 stays, because no group has been chosen yet.
    EXPECT_EQ(kept(s), (QStringList{"101", "106", "108", "109"}));
    s.particulier = false;
    // With PAndRepairNotes, unticking private sales drops the "Particulier" invoice 108 along with
    // the "P" invoices 101 and 109, leaving only the supply, 106.
    EXPECT_EQ(kept(s), (QStringList{"106"}));
    s.particulier = true;
    s.doorlevering = false;
    s.groep = 1;
    s.subGroep = 11;
    // Private sales are back on; leaving out supplies drops 106, and group 1 with subgroup 11
    // drops 109.
    EXPECT_EQ(kept(s), (QStringList{"101", "108"}));
}
