/*
 * Checks three workshop lists and their print forms: the open repair jobs, the history of finished
 * repairs and the list of work codes. The fixture writes repairs through SalesDocuments and turns
 * some of them into notes, and the reports are then read back as printed rows. The typed tests
 * build reports directly on each engine, while the form tests run on SQLite and go through typing,
 * focus and the button. Jobs are dated from the current day, because the jobs form starts with
 * today as its period; the history is fixed in March 2026.
 */
#include "reports/AfdCode.h"
#include "reports/AfdHiRep.h"
#include "reports/AfdUtvw.h"
#include "reports/OnwCode.h"
#include "reports/OnwHiRep.h"
#include "reports/OnwUtvw.h"

#include "PrintedWords.h"
#include "ReportsFixture.h"
#include "platform/report/Preview.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "sales/SalesDocuments.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace FormDriver;

namespace
{

using SalesDocuments::LineKind;

// A workshop with the mechanics Piet (7) and Klaas (8), customer Piet Jansen (1001), work codes 1,
// 5, 10 and 120, and repair documents written as the repair form writes them:
//   jobs (open orders) 501 Klaas today 14:00, 502 Piet today 09:30 (plate D-123-BB), 503 tomorrow,
//        504 today but invoiced; and, written by the sales forms, a "P" and a "B" order of today;
//   history (notes of March 2026, planned ready days) 602 Klaas 02-03, 601 Piet 05-03, 603 Piet 10-03;
//        604 an open order of March and 605 a note delivered in April.
template <class Engine> class WorkshopListsFixture : public ReportsFixture<Engine>
{
protected:
    using ReportsFixture<Engine>::db;
    using ReportsFixture<Engine>::exec;

    // Rows in PERSONL, KLANT and SUBGROEP come first because the documents refer to mechanics 7
    // and 8, customer 1001 and subgroup 51 by number.
    void fill() override
    {
        exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (7, 'Piet'), (8, 'Klaas')");
        exec("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Plaats\", \"Telefoon\") VALUES "
             "(1001, 'Piet', 'Jansen', 'Groningen', '0505551234')");
        exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
             "(51, 5, 3, 'Onderhoud'), (52, 5, 3, 'Reparatie')");
        exec("INSERT INTO \"CODERING\" (\"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\", \"Tarief\", "
             "\"BtwKode\") "
             "VALUES (1, 51, 'Remmen afstellen', 15, 9.95, 2), (5, 52, 'Band plakken', 20, 0, 2), "
             "(10, 51, 'Kleine beurt', 45, 39.5, 2), (120, 52, 'Revisie', 240, 0, 1)");
        const QDate today = QDate::currentDate();
        // Entered with the later time first, so the list must sort to print 09:30 before 14:00;
        // number order would give the reverse.
        order(501, 8, today, QTime(14, 0), "", {{LineKind::Labour, "Remmen afstellen", 20, 19.95}});
        order(502, 7, today, QTime(9, 30), "D-123-BB",
              {{LineKind::Labour, "Kleine beurt", 45, 39.5}, {LineKind::Labour, "Ketting", 10, 5}});
        order(503, 7, today.addDays(1), QTime(9, 0), "", {{LineKind::Labour, "Revisie", 240, 120}});
        order(504, 7, today, QTime(11, 0), "", {{LineKind::Labour, "Band plakken", 20, 12.5}});
        invoice(504, today);
        // Both are open and ready today, so neither date nor status would keep them off the jobs
        // list. They are inserted directly, as order() writes repair documents.
        for (const char *kind : {"P", "B"})
            exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Status\", \"Soort\", \"DatumGereed\") "
                 "VALUES (?, 1001, 0, ?, ?)",
                 {kind[0] == 'P' ? 510 : 511, kind, today});

        // Order 601 is ready after 602 but delivered before it, 05-03 against 06-03, so sorting by
        // ready day and by delivery day gives different results.
        order(601, 7, QDate(2026, 3, 5), QTime(10, 0), "",
              {{LineKind::Labour, "Kleine beurt", 30, 25}, {LineKind::Part, "Binnenband", 0, 10}});
        invoice(601, QDate(2026, 3, 5));
        order(602, 8, QDate(2026, 3, 2), QTime(16, 0), "",
              {{LineKind::Labour, "Remmen", 20, 15},
               {LineKind::Labour, "Ketting", 10, 5},
               {LineKind::Part, "Ventiel", 0, 2.5}});
        invoice(602, QDate(2026, 3, 6));
        order(603, 7, QDate(2026, 3, 10), QTime(9, 0), "D-123-BB", {{LineKind::Labour, "Lampje", 15, 12.5}});
        invoice(603, QDate(2026, 3, 31));
        order(604, 7, QDate(2026, 3, 12), QTime(9, 0), "", {{LineKind::Labour, "Open", 60, 50}});
        order(605, 7, QDate(2026, 3, 28), QTime(9, 0), "", {{LineKind::Labour, "April", 60, 50}});
        // Ready on 28-03 but delivered on 01-04: the note is left out, so the period goes by
        // delivery day although the rows are sorted by ready day.
        invoice(605, QDate(2026, 4, 1));
    }

    // One line as a test writes it; minutes are stored for labour only, so parts pass 0.
    struct Line {
        LineKind kind;
        const char *text;
        int minutes;
        double price;
    };
    // Inserts the lines numbered from 1, then writes the header, and commits both in one
    // transaction. The customer is always 1001 and the bike a Gazelle, with a frame number made
    // from the document number, so 501 gets GZ501. With an empty kenteken the lists print that
    // frame number; otherwise they print the plate in its place.
    void order(int number, int mechanic, const QDate &ready, const QTime &at, const char *kenteken,
               const std::vector<Line> &lines)
    {
        SalesDocuments::HeaderContext context;
        context.customer = 1001;
        SalesDocuments::RepairHeader bike;
        bike.mechanic = mechanic;
        bike.merk = QStringLiteral("Gazelle");
        bike.type = QStringLiteral("Orange C7");
        bike.frameNr = QStringLiteral("GZ%1").arg(number);
        bike.kenteken = QString::fromLatin1(kenteken);
        bike.datumGereed = ready;
        bike.tijdGereed = at;
        context.repair = bike;
        context.today = ready;
        Transaction tx(db());
        int sequence = 0;
        for (const Line &l : lines) {
            SalesDocuments::Line line;
            line.kind = l.kind;
            line.sequence = ++sequence;
            // Labour is booked under 3, 5 and 51, the numbers of the first SUBGROEP row in fill();
            // a part has 2 in place of 3.
            line.booking = {
                1001, l.kind == LineKind::Part ? 2 : 3, 5, 51, Money::fromDouble(l.price), Money(), 2};
            line.fields = {{QStringLiteral("Omschrijving"), QString::fromLatin1(l.text)},
                           {QStringLiteral("Prys"), l.price},
                           {QStringLiteral("Btw"), 2}};
            if (l.kind == LineKind::Labour)
                line.fields.append({QStringLiteral("Tijd"), l.minutes});
            SalesDocuments::insertLine(db(), number, line);
        }
        SalesDocuments::rewriteHeader(db(), number, context);
        tx.commit();
    }
    // The repair order becomes a note delivered that day.
    void invoice(int number, const QDate &delivered)
    {
        // Call this after order(), since both steps change a document that must already exist. The
        // status is set by hand, which turns the open order (0) into a note (1).
        SalesDocuments::writeDates(db(), number, delivered, delivered);
        exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = ?", {number});
    }
    // The period appears twice, as text and as dates, and the two must agree. The flags choose
    // grouping by mechanic and the printing of part lines; the defaults leave both off.
    static RepairListSelection march(bool perMonteur = false, bool onderdelen = false)
    {
        return {QStringLiteral("01-03-2026"),
                QStringLiteral("31-03-2026"),
                QDate(2026, 3, 1),
                QDate(2026, 3, 31),
                perMonteur,
                onderdelen};
    }
};

template <class Engine> class WorkshopListsTest : public WorkshopListsFixture<Engine>
{
};
TYPED_TEST_SUITE(WorkshopListsTest, Engines, EngineNames);

} // namespace

TYPED_TEST(WorkshopListsTest, TheJobsListShowsTodaysOpenRepairOrdersWithTheirLabour)
{
    auto form = ModalForms::create<TAfdrukkenUitteVoerenWerkzaamhedenForm>();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(form->PeriodeVanafMaskEdit->text(), today);
    EXPECT_EQ(form->PeriodeTotEnMetMaskEdit->text(), today);
    {
        TOverzichtUitteVoerenWerkzaamhedenQuickReport report(this->db(), form->listSelection());
        const ReportLines lines(*report.prepare());
        // Neither the invoiced note, nor tomorrow's order, nor the "P" and "B" orders.
        EXPECT_EQ(lines.lines("TijdGereedQRDBText", {"MonteurQRDBText", "KlantQRExpr", "TelefoonQRDBText",
                                                     "MerkQRDBText", "FrameNrQRExpr"}),
                  (QStringList{"09:30 Piet Piet Jansen 0505551234 Gazelle D-123-BB",
                               "14:00 Klaas Piet Jansen 0505551234 Gazelle GZ501"}));
        EXPECT_EQ(lines.lines("StreepQRLabel", {"OmschrijvingQRDBText"}),
                  (QStringList{"- Kleine beurt", "- Ketting", "- Remmen afstellen"}));
        EXPECT_EQ(lines.text("VolgordeQRLabel"), "op datum en tijd");
    }
    // Piet comes first either way, by time and by his number 7 before 8, so the label is what
    // shows that the choice reached the report. Sorting on the name would put Klaas first.
    choose(*form, "VolgordeComboBox", "Monteur/Datum/Tijd");
    TOverzichtUitteVoerenWerkzaamhedenQuickReport report(this->db(), form->listSelection());
    const ReportLines lines(*report.prepare());
    EXPECT_EQ(lines.lines("MonteurQRDBText"), (QStringList{"Piet", "Klaas"}));
    EXPECT_EQ(lines.text("VolgordeQRLabel"), "per monteur op datum en tijd");
}

TYPED_TEST(WorkshopListsTest, TheHistoryTotalsEveryNoteAndLinePrintedOrNot)
{
    // By planned ready day, without mechanic lines or part lines, yet with every total.
    {
        THistorischOverzichtReparatiesQuickReport report(this->db(), this->march());
        const ReportLines lines(*report.prepare());
        // Rows are in order of ready day, 02-03, 05-03 and 10-03, while the printed date is the
        // delivery day. That is why 06-03 stands above 05-03.
        EXPECT_EQ(lines.lines("DatumQRDBText", {"NummerQRDBText", "MonteurQRDBText", "KlantQRExpr",
                                                "PlaatsQRDBText", "FrameNrQRExpr"}),
                  (QStringList{"06-03-2026 602 Klaas Piet Jansen Groningen GZ602",
                               "05-03-2026 601 Piet Piet Jansen Groningen GZ601",
                               "31-03-2026 603 Piet Piet Jansen Groningen D-123-BB"}));
        EXPECT_EQ(lines.lines("WerkzaamhedenSoortQRLabel",
                              {"WerkzaamhedenOmschrijvingQRDBText", "WerkzaamhedenTijdQRExpr",
                               "WerkzaamhedenPrysQRDBText"}),
                  (QStringList{"W Remmen 20 min. 15,00", "W Ketting 10 min. 5,00",
                               "W Kleine beurt 30 min. 25,00", "W Lampje 15 min. 12,50"}));
        EXPECT_EQ(lines.lines("OnderdelenSoortQRLabel"), QStringList{});
        EXPECT_EQ(lines.lines("MonteurNaamQRDBText"), QStringList{});
        EXPECT_EQ(lines.lines("MonteurTotaalQRLabel"), QStringList{});
        // Minutes are 20 + 10 + 30 + 15 = 75, labour 15 + 5 + 25 + 12,50 = 57,50, and parts 10 +
        // 2,50 = 12,50 although no part line was printed.
        EXPECT_EQ(lines.lines("GeneraalQRLabel",
                              {"GeneraalNotasQRExpr", "GeneraalMinutenQRExpr", "GeneraalMinQRLabel",
                               "GeneraalArbeidQRExpr", "GeneraalOnderdelenQRExpr"}),
                  QStringList{"Totaal generaal 3 75 min. 57,50 12,50"});
    }
    // By mechanic, with the part lines: each mechanic's name above and his own totals below.
    THistorischOverzichtReparatiesQuickReport report(this->db(), this->march(true, true));
    const ReportLines lines(*report.prepare());
    // Piet with number 7 comes before Klaas with 8; by name or by ready day Klaas would come
    // first.
    EXPECT_EQ(lines.lines("MonteurNaamQRDBText"), (QStringList{"Piet", "Klaas"}));
    // Piet has 601 and 603: 30 + 15 = 45 minutes, 25 + 12,50 = 37,50 labour and 10 in parts. Klaas
    // has 602 alone: 20 + 10 = 30 minutes and 15 + 5 = 20 labour.
    EXPECT_EQ(lines.lines("MonteurTotaalQRLabel",
                          {"MonteurTotaalNaamQRDBText", "MonteurNotasQRExpr", "MonteurMinutenQRExpr",
                           "MonteurArbeidQRExpr", "MonteurOnderdelenQRExpr"}),
              (QStringList{"Totaal Piet 2 45 37,50 10,00", "Totaal Klaas 1 30 20,00 2,50"}));
    EXPECT_EQ(
        lines.lines("OnderdelenSoortQRLabel", {"OnderdelenOmschrijvingQRDBText", "OnderdelenPrysQRDBText"}),
        (QStringList{"O Binnenband 10,00", "O Ventiel 2,50"}));
    EXPECT_EQ(lines.lines("NummerQRDBText"), (QStringList{"601", "603", "602"}));
    EXPECT_EQ(lines.lines("GeneraalQRLabel", {"GeneraalNotasQRExpr", "GeneraalMinutenQRExpr",
                                              "GeneraalArbeidQRExpr", "GeneraalOnderdelenQRExpr"}),
              QStringList{"Totaal generaal 3 75 57,50 12,50"});
}

TYPED_TEST(WorkshopListsTest, TheCodeListTakesItsBoundsAsNumbers)
{
    const auto codes = [this](std::optional<int> from, std::optional<int> to) {
        TOverzichtCoderingQuickReport report(this->db(), {from, to});
        return ReportLines(*report.prepare())
            .lines("CodeQRDBText", {"OmschrijvingQRDBText", "TijdQRDBText", "TariefQRDBText",
                                    "BtwKodeQRDBText", "SubgroepQRDBText"});
    };
    // Only a to-code: every code up to it; as numbers, 120 sorts after 10.
    EXPECT_EQ(codes(std::nullopt, 10),
              (QStringList{"1 Remmen afstellen 15 9,95 2 Onderhoud", "5 Band plakken 20 0,00 2 Reparatie",
                           "10 Kleine beurt 45 39,50 2 Onderhoud"}));
    // From 5 on there are 5, 10 and 120. Compared as text, "10" and "120" would come before "5"
    // and be lost.
    EXPECT_EQ(codes(5, std::nullopt).size(), 3);
    EXPECT_EQ(codes(std::nullopt, std::nullopt).size(), 4);
    // The highest code is 120, so nothing is left from 121 on. The question can be asked without
    // making a report.
    EXPECT_FALSE(TOverzichtCoderingQuickReport::anyCodes(this->db(), {121, std::nullopt}));
}

namespace
{

// The forms are tested on one engine; the reports themselves run on the engines of the typed suite
// above.
class WorkshopFormsTest : public WorkshopListsFixture<SqliteEngine>
{
};

} // namespace

// Each form's "&Doorgaan" previews its list of the choices made.
TEST_F(WorkshopFormsTest, DoorgaanPreviewsTheListOfTheFormsChoices)
{
    auto jobs = ModalForms::create<TAfdrukkenUitteVoerenWerkzaamhedenForm>();
    activate(*jobs);
    EXPECT_EQ(jobs->windowTitle(), "Overzicht nog uit te voeren werkzaamheden");
    choose(*jobs, "VolgordeComboBox", "Monteur/Datum/Tijd");
    click(*jobs, "DoorgaanBitBtn");
    ASSERT_NE(jobs->previewForm(), nullptr);
    const ReportLines shown(*jobs->previewForm()->QRPreview1->document());
    EXPECT_EQ(shown.lines("MonteurQRDBText"), (QStringList{"Piet", "Klaas"}));
    jobs->reject();

    auto history = ModalForms::create<TAfdrukkenHistorischeReparatiesForm>();
    activate(*history);
    type(*history, "PeriodeVanafMaskEdit", "01-03-2026");
    type(*history, "PeriodeTotEnMetMaskEdit", "31-03-2026");
    setChecked(*history, "OnderdelenCheckBox", true);
    click(*history, "DoorgaanBitBtn");
    ASSERT_NE(history->previewForm(), nullptr);
    EXPECT_EQ(
        ReportLines(*history->previewForm()->QRPreview1->document()).lines("OnderdelenSoortQRLabel").size(),
        2);
    history->reject();

    auto codes = ModalForms::create<TAfdrukkenCoderingOverzichtForm>();
    activate(*codes);
    // The from-code stays empty, which gives an open lower bound, so codes 1 and 5 print.
    type(*codes, "CodeTotEdit", "5");
    click(*codes, "DoorgaanBitBtn");
    ASSERT_NE(codes->previewForm(), nullptr);
    EXPECT_EQ(ReportLines(*codes->previewForm()->QRPreview1->document()).lines("CodeQRDBText"),
              (QStringList{"1", "5"}));
    codes->reject();
}

TEST_F(WorkshopFormsTest, TheCodeEditsTakeDigitsOnlyAndABadBoundIsRefused)
{
    auto form = ModalForms::create<TAfdrukkenCoderingOverzichtForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Codering overzicht");
    // Typing drops just the dot and keeps the digits, so 1.5 becomes 15. Pasting is stricter: the
    // same text is refused as a whole and the field stays as it was.
    type(*form, "CodeVanEdit", "1.5");
    EXPECT_EQ(text(*form, "CodeVanEdit"), "15");
    type(*form, "CodeVanEdit", "");
    QApplication::clipboard()->setText(QStringLiteral("1.5"));
    form->CodeTotEdit->paste();
    EXPECT_EQ(form->CodeTotEdit->text(), "");
    QApplication::clipboard()->setText(QStringLiteral("7'"));
    form->CodeTotEdit->paste();
    EXPECT_EQ(form->CodeTotEdit->text(), "");

    // A text that got past the edit is refused before anything runs, and harms nothing.
    form->CodeTotEdit->setText(QStringLiteral("1' OR '1'='1"));
    {
        // The error must be expected before the click; afterwards there is no report and the focus
        // is back on the refused field.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "Ongeldige waarde voor dit veld.");
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr);
        EXPECT_EQ(focusedName(), "CodeTotEdit");
    }
    // Digits alone do not make a valid code: 40000 passes the edit but is refused as too large
    // when the button is pressed.
    type(*form, "CodeTotEdit", "40000");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "te groot");
        click(*form, "DoorgaanBitBtn");
    }
    // A range without codes prints nothing.
    type(*form, "CodeVanEdit", "200");
    // Both bounds are valid here and lie above the highest code, 120, so no report is made for
    // want of rows, not because of bad input.
    type(*form, "CodeTotEdit", "300");
    PromptRecorder prompts;
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
    EXPECT_EQ(db().select(QStringLiteral("SELECT COUNT(*) FROM \"CODERING\"")).first().value(0).toInt(), 4);
}

TEST_F(WorkshopFormsTest, TheDateFieldsSelectCompleteAndRefuseAsTheUserLeavesThem)
{
    auto form = ModalForms::create<TAfdrukkenHistorischeReparatiesForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Historisch overzicht reparatie ");
    const QString year = QString::number(QDate::currentDate().year());
    // A new form covers the whole current year, 01-01 to 31-12, unlike the jobs form, which starts
    // with today.
    EXPECT_EQ(form->PeriodeVanafMaskEdit->text(), "01-01-" + year);
    EXPECT_FALSE(form->OnderdelenCheckBox->isChecked());
    EXPECT_EQ(form->VolgordeComboBox->currentText(), "Datum");
    EXPECT_EQ(form->PeriodeVanafDateTimePicker->objectName(), "PeriodeVanafDateTimePicker");
    EXPECT_EQ(form->PeriodeTotEnMetDateTimePicker->focusPolicy(), Qt::NoFocus);

    focus(*form, "PeriodeTotEnMetMaskEdit");
    // Lets queued events run first, so that the selection made on entering the field is complete
    // when it is read.
    QApplication::processEvents();
    EXPECT_EQ(form->PeriodeTotEnMetMaskEdit->selectedText(), "31-12-" + year);

    // A blank year is this year's once the field is left.
    type(*form, "PeriodeVanafMaskEdit", "12-05-");
    // Moving the focus is what completes the text, so the check must come after it.
    focus(*form, "VolgordeComboBox");
    EXPECT_EQ(form->PeriodeVanafMaskEdit->text(), "12-05-" + year);

    // The calendar follows the text.
    type(*form, "PeriodeVanafMaskEdit", "05-06-2026");
    form->PeriodeVanafMaskEdit->showCalendar();
    ASSERT_NE(form->PeriodeVanafMaskEdit->calendar(), nullptr);
    EXPECT_EQ(form->PeriodeVanafMaskEdit->calendar()->selectedDate(), QDate(2026, 6, 5));
    form->PeriodeVanafMaskEdit->calendar()->hide();

    // Month 13 does not exist. The check runs on leaving the field, so the expectation must be set
    // before the focus moves, and the field then gets the focus back.
    type(*form, "PeriodeVanafMaskEdit", "31-13-2026");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "Ongeldige waarde voor dit veld.");
        focus(*form, "VolgordeComboBox");
        EXPECT_EQ(focusedName(), "PeriodeVanafMaskEdit");
    }
    // A period without notes prints nothing.
    type(*form, "PeriodeVanafMaskEdit", "01-01-2020");
    // The notes of fill() are from March 2026 on or from the current day, so 2020 has none.
    type(*form, "PeriodeTotEnMetMaskEdit", "31-12-2020");
    PromptRecorder prompts;
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);
}

// Dates, times, long names and frame numbers each keep to their column.
TEST_F(WorkshopFormsTest, TheListsKeepEachTextInItsColumn)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    exec("UPDATE \"KLANT\" SET \"Naam\" = 'Vermeulen-de Groot', \"Plaats\" = 'Oude-Tonge aan Zee'");
    exec("UPDATE \"PERSONL\" SET \"Naam\" = 'Sanne de Boer' WHERE \"Nummer\" = 7");
    // All documents get the same long frame number. The plates stay, so 502 and 603 print D-123-BB
    // where the other repairs print the frame number.
    exec("UPDATE \"FACTUUR\" SET \"Merk\" = 'Gazelle Elektra', \"Type\" = 'Ultimate C8 HMB', "
         "\"FrameNr\" = 'WGZ1234567890ABCDEF'");
    exec("UPDATE \"CODERING\" SET \"Omschrijving\" = ? WHERE \"Code\" = 1",
         {QStringLiteral("Remmen voor en achter afstellen, kabels en binnenkabels nalopen en smeren1")});
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    TOverzichtUitteVoerenWerkzaamhedenQuickReport jobs(
        db(), ModalForms::create<TAfdrukkenUitteVoerenWerkzaamhedenForm>()->listSelection());
    EXPECT_EQ(layoutFaults(*jobs.prepare(), {today, "09:30", "Boer", "Telefoonnr.", "0505551234", "D-123-BB",
                                             "WGZ1234567890ABCDEF", "Framenr./Kent."}),
              QStringList{});
    // Both flags are on, so the mechanic names, part lines and totals per mechanic are printed
    // too; 37,50 and 10,00 are the totals of mechanic 7.
    THistorischOverzichtReparatiesQuickReport history(db(), march(true, true));
    EXPECT_EQ(layoutFaults(*history.prepare(), {"06-03-2026", "602", "Klaas", "Boer", "WGZ1234567890ABCDEF",
                                                "Framenr./Kent.", "37,50", "10,00"}),
              QStringList{});
    exec("UPDATE \"SUBGROEP\" SET \"Naam\" = 'Reparatie algemeen' WHERE \"Subgroepnr\" = 52");
    // Empty bounds print all four codes, so both subgroup names appear.
    TOverzichtCoderingQuickReport codes(db(), {});
    EXPECT_EQ(layoutFaults(*codes.prepare(), {"15", "9,95", "Onderhoud", "algemeen"}), QStringList{});
}
