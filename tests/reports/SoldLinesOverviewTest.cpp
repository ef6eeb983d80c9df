/*
 * Takes the overviews of sold parts and sold labour from the choices on their forms, through the
 * line selection, to the printed fields and totals. SoldLinesFixture hangs one part line or labour
 * line under documents that the sales fixture writes, and marchForm opens a form set to March
 * 2026. From there a test either runs the selection query alone through kept, or prepares a report
 * and reads its fields back with ReportLines. The tests of the selection run once per database
 * engine; those of the forms, totals and layout run on SQLite alone.
 */
#include "SalesReportFixture.h"
#include "reports/AfdvrkOn.h"
#include "reports/Afdvrkwz.h"
#include "reports/OnwVrkOn.h"
#include "reports/OnwVrkWz.h"

#include "PrintedWords.h"
#include "platform/report/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>

using namespace FormDriver;

namespace
{

// The month of SalesReportFixture with part and labour lines under its documents. The parts'
// groups are "Fietsen" (1, like the bikes' group 2) and "Accessoires" (4); the labour's "Werkplaats".
//   parts  101/5 01-03 P   Bel       group 1/11  10,00  (inkoop 4,00)
//          102/5 31-03 P   Slot      group 4/41  1234,50 (inkoop 600,00)
//          103/5 28-02, 104/5 01-04, 105/5 open order: never
//          106/5 10-03 B   Pomp      group 1/11  20,00
//          108/5 14-03 Particulier Band group 4/42 15,00
//          111/5 20-03 P   Zadel     group 2/21 (the bikes' Fietsen)  30,00
//   labour 101/6 Remmen 20 min 19,95; 106/6 (B) Lampje 15 min 9,95; 108/6 (Particulier) Beurt 45 min 39,50;
//          105/6 (open order) 30 min
template <class Engine> class SoldLinesFixture : public SalesReportFixture<Engine>
{
protected:
    // The base fill has to come first, because the lines added here belong to documents it writes.
    // Groups and subgroups go in before the lines that refer to them.
    void fill() override
    {
        SalesReportFixture<Engine>::fill();
        // The numbers are tied to the helpers below: part() books under main group 2, and labour()
        // under main group 3 with group 5 and subgroup 51. Renumbering a group here means changing
        // them too.
        this->exec(
            "INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES (4, 'Accessoires', 2), "
            "(5, 'Werkplaats', 3)");
        this->exec(
            "INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
            "(41, 4, 2, 'Sloten'), (42, 4, 2, 'Banden'), (51, 5, 3, 'Onderhoud')");
        part(101, "Bel", 1, 11, 10, 4);
        part(102, "Slot", 4, 41, 1234.5, 600);
        part(103, "Bel", 1, 11, 10, 4);
        part(104, "Bel", 1, 11, 10, 4);
        part(105, "Bel", 1, 11, 10, 4);
        part(106, "Pomp", 1, 11, 20, 8);
        part(108, "Band", 4, 42, 15, 6);
        part(111, "Zadel", 2, 21, 30, 12);
        labour(101, "Remmen", 20, 19.95);
        labour(105, "Open", 30, 25);
        labour(106, "Lampje", 15, 9.95);
        labour(108, "Beurt", 45, 39.5);
    }
    // Writes the booking row that carries the groups and the selling price. The row with the
    // description goes into another table under the same document and line number, so part() and
    // labour() must pass the same volgNr to both.
    void booking(int nummer, int volgNr, int hoofdgroep, int groep, int subGroep, double prijs)
    {
        this->exec(
            "INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", "
            "\"SubGroep\", \"Prijs\", \"Korting\", \"Boeking\") VALUES (?, ?, 1, ?, ?, ?, ?, 0, 'N')",
            {nummer, volgNr, hoofdgroep, groep, subGroep, prijs});
    }
    // The line number is fixed at 5 and the price goes into both tables. A document can therefore
    // have one part from this helper; a second call with the same nummer would repeat the pair of
    // document and line number.
    void part(int nummer, const char *text, int groep, int subGroep, double prijs, double inkoop)
    {
        booking(nummer, 5, 2, groep, subGroep, prijs);
        this->exec("INSERT INTO \"RGLONDER\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\", \"Prys\", "
                   "\"InkoopPrys\", "
                   "\"Btw\") VALUES (?, 5, ?, ?, ?, 1)",
                   {nummer, QString::fromLatin1(text), prijs, inkoop});
    }
    // Line number 6 keeps labour apart from the part with number 5 under the same document. The
    // minutes come before the price in the parameters, but after it in the inserted columns.
    void labour(int nummer, const char *text, int minutes, double prijs)
    {
        booking(nummer, 6, 3, 5, 51, prijs);
        this->exec("INSERT INTO \"RGLWERKP\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\", \"Prys\", "
                   "\"Tijd\", \"Btw\") "
                   "VALUES (?, 6, ?, ?, ?, 2)",
                   {nummer, QString::fromLatin1(text), prijs, minutes});
    }
};

template <class Engine> class SoldLinesTest : public SoldLinesFixture<Engine>
{
};
TYPED_TEST_SUITE(SoldLinesTest, Engines, EngineNames);

// The period is filled in before setting runs, so a setting may still replace the dates. The form
// is not activated here; tests that click or look at the focus do that themselves.
template <class Form> std::unique_ptr<Form> marchForm(const std::function<void(Form &)> &setting = {})
{
    auto form = ModalForms::create<Form>();
    form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-03-2026"));
    form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-03-2026"));
    if (setting)
        setting(*form);
    return form;
}

// Runs the selection without a form or report and gives each row as document/line, such as
// "101/5". The rows stay in the order of the query, so comparing the lists checks the sorting as
// well as the choice.
QStringList kept(Database &db, SoldLines kind, const SalesReportSelection &selection)
{
    QueryRows rows;
    selectSoldLines(rows, db, kind, selection);
    QStringList found;
    for (rows.first(); !rows.eof(); rows.next())
        found << rows.value(QStringLiteral("FactuurNr")).toString() + QLatin1Char('/') +
                     rows.value(QStringLiteral("VolgNr")).toString();
    return found;
}

} // namespace

// The parts overview's choices against the month: which lines it keeps, in invoice order.
TYPED_TEST(SoldLinesTest, ThePartsFormsChoicesKeepTheLinesTheyName)
{
    using Form = TAfdrukkenverkoopoverzichtOnderdelenForm;
    // An empty setting leaves the form at its defaults, which marchForm allows for. Four of the
    // five default lines fall under "Particulier" and 106/5 alone under "Doorlevering", so
    // clearing one option leaves the other's share and clearing both leaves nothing.
    const struct {
        const char *name;
        std::function<void(Form &)> setting;
        QStringList kept;
    } cases[] = {
        // Both ends of the period count; open orders and the lines outside it never do.
        {"defaults", {}, {"101/5", "102/5", "106/5", "108/5", "111/5"}},
        // Cleared "Particulier" drops "P" and the repair notes, cleared "Doorlevering" the "B".
        {"both options cleared",
         [](Form &form) {
             setChecked(form, "ParticulierCheckBox", false);
             setChecked(form, "DoorleveringCheckBox", false);
         },
         {}},
        {"no private sales", [](Form &form) { setChecked(form, "ParticulierCheckBox", false); }, {"106/5"}},
        {"no supplies",
         [](Form &form) { setChecked(form, "DoorleveringCheckBox", false); },
         {"101/5", "102/5", "108/5", "111/5"}},
        // The parts' "Fietsen" is group 1; the line booked in the bikes' "Fietsen" (2) is not it.
        {"group named under two main groups",
         [](Form &form) { choose(form, "GroepComboBox", "Fietsen"); },
         {"101/5", "106/5"}},
        {"group and subgroup",
         [](Form &form) {
             // The group must be chosen before the subgroup, as the subgroup box offers the
             // subgroups of one group at a time. Group 4 holds 102/5 (subgroup 41) and 108/5 (42),
             // and "Banden" keeps the second.
             choose(form, "GroepComboBox", "Accessoires");
             choose(form, "SubGroepComboBox", "Banden");
         },
         {"108/5"}},
    };
    for (const auto &c : cases) {
        // Each case gets a form of its own, so that no choice carries over to the next.
        const auto form = marchForm<Form>(c.setting);
        EXPECT_EQ(kept(this->db(), SoldLines::Parts, form->selection()), c.kept) << c.name;
    }

    // Group "Alle" with a subgroup tests the subgroup alone (the first group's subgroups are offered).
    SalesReportSelection s = marchForm<Form>()->selection();
    // The subgroup is set in the selection itself, leaving the group at "Alle". Subgroup 11 also
    // holds 103/5, 104/5 and 105/5, which the period and the open order still keep out.
    s.subGroep = 11;
    s.subGroepText = QStringLiteral("Stadsfietsen");
    EXPECT_EQ(kept(this->db(), SoldLines::Parts, s), (QStringList{"101/5", "106/5"}));
    // The same parts form supplies the selection here; the kind passed along decides which lines
    // are read. The open order's 105/6 is left out, as with the parts.
    EXPECT_EQ(kept(this->db(), SoldLines::Labour, marchForm<Form>()->selection()),
              (QStringList{"101/6", "106/6", "108/6"}));
}

namespace
{

class SoldLinesOverviewTest : public SoldLinesFixture<SqliteEngine>
{
};

} // namespace

// Group 4 belongs to main group 2 and group 5 to main group 3, so each form must show its own new
// group and not the other's.
TEST_F(SoldLinesOverviewTest, TheFormsOfferTheGroupsOfTheirMainGroupAndTwoTickedOptions)
{
    auto parts = ModalForms::create<TAfdrukkenverkoopoverzichtOnderdelenForm>();
    activate(*parts);
    EXPECT_EQ(parts->windowTitle(), "Afdrukken verkoopoverzicht onderdelen");
    const auto items = [](const QComboBox *combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    EXPECT_EQ(items(parts->GroepComboBox), (QStringList{"Alle", "Fietsen", "Accessoires"}));
    EXPECT_EQ(items(parts->SubGroepComboBox), (QStringList{"Alle", "Stadsfietsen"}));
    EXPECT_TRUE(parts->ParticulierCheckBox->isChecked());
    EXPECT_TRUE(parts->DoorleveringCheckBox->isChecked());
    // These members exist on the form but have no widget behind them here, so code that handles
    // this form has to test them for null.
    EXPECT_EQ(parts->NieuwCheckBox, nullptr);
    EXPECT_EQ(parts->MerkComboBox, nullptr);
    for (QComboBox *combo : parts->findChildren<QComboBox *>())
        EXPECT_TRUE(combo->isEnabled()) << combo->objectName().toStdString();

    auto labour = marchForm<TAfdrukkenverkoopoverzichtwerkzaamhedenForm>();
    activate(*labour);
    EXPECT_EQ(labour->windowTitle(), "Afdrukken verkoopoverzicht werkzaamheden");
    EXPECT_EQ(items(labour->GroepComboBox), (QStringList{"Alle", "Werkplaats"}));
    // All the labour is booked in "Werkplaats", so this choice drops no line; what it adds is the
    // group's name in the heading.
    choose(*labour, "GroepComboBox", "Werkplaats");
    click(*labour, "DoorgaanBitBtn");
    // An assertion that ends the test, because the next line follows the pointer.
    ASSERT_NE(labour->previewForm(), nullptr);
    const ReportLines shown(*labour->previewForm()->QRPreview1->document());
    EXPECT_EQ(shown.text("GroepQRLabel"), "Groep: Werkplaats");
    EXPECT_EQ(shown.lines("OmschrijvingQRDBText"), (QStringList{"Remmen", "Lampje", "Beurt"}));
    labour->reject();
}

TEST_F(SoldLinesOverviewTest, ThePrintedOverviewsTotalTheirPricesAndMinutes)
{
    // Clearing "Doorlevering" shows in two places: the options line prints "nee", and 106 with its
    // 20,00 is missing from the lines and totals.
    const auto parts = marchForm<TAfdrukkenverkoopoverzichtOnderdelenForm>(
        [](auto &form) { setChecked(form, "DoorleveringCheckBox", false); });
    TVerkoopOverzichtOnderdelenQuickReport partsReport(db(), parts->selection());
    const ReportLines printed(*partsReport.prepare());
    EXPECT_EQ(printed.text("TitelQRLabel"), "Verkoop overzicht onderdelen");
    EXPECT_EQ(printed.text("OptiesQRLabel"), "Opties: Particulier(ja)/Doorlevering(nee)");
    EXPECT_EQ(printed.text("PeriodeQRLabel"), "Periode : 01-03-2026 t/m 31-03-2026");
    EXPECT_EQ(printed.lines("FactuurNrQRDBText", {"AfleverdatumQRDBText", "OmschrijvingQRDBText",
                                                  "InkoopPrysQRDBText", "PrijsQRDBText"}),
              (QStringList{"101 01-03-2026 Bel 4,00 10,00", "102 31-03-2026 Slot 600,00 1.234,50",
                           "108 14-03-2026 Band 6,00 15,00", "111 20-03-2026 Zadel 12,00 30,00"}));
    // The sums are 10,00 + 1.234,50 + 15,00 + 30,00 = 1.289,50 for the prices and 4,00 + 600,00 +
    // 6,00 + 12,00 = 622,00 for the cost.
    EXPECT_EQ(printed.text("PrijsTotaalQRLabel"), "1.289,50");
    EXPECT_EQ(printed.text("TweedeTotaalQRLabel"), "622,00");

    const auto labour = marchForm<TAfdrukkenverkoopoverzichtwerkzaamhedenForm>();
    TVerkoopOverzichtWerkzaamhedenQuickReport labourReport(db(), labour->selection());
    const ReportLines work(*labourReport.prepare());
    EXPECT_EQ(work.lines("OmschrijvingQRDBText", {"TijdQRDBText", "PrijsQRDBText", "BtwQRDBText"}),
              (QStringList{"Remmen 20 19,95 2", "Lampje 15 9,95 2", "Beurt 45 39,50 2"}));
    // In the labour overview the second total counts minutes instead of money: 20 + 15 + 45 = 80.
    // The open order's 30 minutes and 25,00 are in neither total.
    EXPECT_EQ(work.text("TweedeTotaalQRLabel"), "80");
    EXPECT_EQ(work.text("PrijsTotaalQRLabel"), "69,40");
}

TEST_F(SoldLinesOverviewTest, ABadDateStopsTheRunAndAnEmptyLineTablePrintsNothing)
{
    auto form = marchForm<TAfdrukkenverkoopoverzichtwerkzaamhedenForm>();
    activate(*form);
    form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-13-2026"));
    {
        // This recorder lives for the one click with month 13, so its expected message cannot be
        // met by the later run.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Ongeldige Waarde!");
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr);
        EXPECT_EQ(focusedName(), "PeriodeTotEnMetMaskEdit");
    }
    form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-03-2026"));
    // The whole table is emptied, rather than the period moved to a month without labour, so this
    // says nothing about a period that merely matches no line.
    exec("DELETE FROM \"RGLWERKP\"");
    PromptRecorder prompts;
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
    EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled());
}

// A description of its full 50 characters and amounts over 100.000 print in their own columns.
TEST_F(SoldLinesOverviewTest, LongDescriptionsAndLargeAmountsStayInTheirColumns)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The text ends in a word found nowhere else, and the layout check looks for that word, so a
    // description cut off at the end would be noticed.
    exec("UPDATE \"RGLONDER\" SET \"Omschrijving\" = ? WHERE \"FactuurNr\" = 101",
         {QStringLiteral("12 x Binnenband 28 inch met Frans ventiel, extra1")});
    exec("UPDATE \"RGLONDER\" SET \"InkoopPrys\" = 99999.99 WHERE \"FactuurNr\" = 102");
    // The cost is changed in the part line alone and the price in the booking row alone. Both must
    // appear on paper, which shows that the report takes the price from FACTRGL and not from
    // RGLONDER.
    exec("UPDATE \"FACTRGL\" SET \"Prijs\" = 123456.78 WHERE \"VerkoopNr\" = 102");
    const auto parts = marchForm<TAfdrukkenverkoopoverzichtOnderdelenForm>();
    TVerkoopOverzichtOnderdelenQuickReport partsReport(db(), parts->selection());
    // Comparing with an empty list, instead of testing for emptiness, makes a failing test print
    // the faults found.
    EXPECT_EQ(layoutFaults(*partsReport.prepare(), {"Factuurnr.", "Datum", "01-03-2026", "extra1", "4,00",
                                                    "99.999,99", "123.456,78"}),
              QStringList{});

    exec("UPDATE \"RGLWERKP\" SET \"Omschrijving\" = ? WHERE \"FactuurNr\" = 101",
         {QStringLiteral("Remmen voor en achter afstellen, kabels vervangen1")});
    const auto labour = marchForm<TAfdrukkenverkoopoverzichtwerkzaamhedenForm>();
    TVerkoopOverzichtWerkzaamhedenQuickReport labourReport(db(), labour->selection());
    EXPECT_EQ(layoutFaults(*labourReport.prepare(), {"Factuurnr.", "vervangen1", "20", "19,95", "Btw"}),
              QStringList{});
}
