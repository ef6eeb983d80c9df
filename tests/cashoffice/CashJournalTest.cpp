/*
 * Runs the cash journal form as a user would and checks the report it builds: which receipts it
 * lists, in what order, and how it sums them by payment kind and VAT class. SetUp stores a fixed
 * set of receipts, openForm shows the dialog, and run fills in the period, order and payment
 * filter, clicks through and hands back the printed rows as text. The later tests cover refused
 * dates, the date fields' own editing and the layout of the printed page. Expected figures depend
 * on the receipts in SetUp, so changing one there moves the totals in several tests.
 */
#include "cashoffice/KasJour.h"

#include "till/PaymentKinds.h"

#include "CashJournalFixture.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PdfWords.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QComboBox>
#include <QToolButton>

using namespace FormDriver;

namespace
{

// Line and Receipt are nested in a base that depends on Engine, so they must be named again before
// this template can use them unqualified.
template <class Engine> class CashJournalTest : public CashJournalFixture<Engine>
{
protected:
    using typename CashJournalFixture<Engine>::Line;
    using typename CashJournalFixture<Engine>::Receipt;

    // Four receipts of March 2025 and one of April, numbered out of date order.
    void SetUp() override
    {
        CashJournalFixture<Engine>::SetUp();
        // A skip or fatal failure in the base SetUp ends that function alone; without this check
        // the inserts below would still run on a shop that was not set up.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->addStaff(1, QStringLiteral("Anja de Vries"));
        // Totals include VAT: 12,10 holds 2,10 at 21 %, and the 10,90 of the next receipt holds
        // 0,90 at 9 %.
        this->addReceipt(
            {.bonnummer = 3, .datum = {2025, 3, 2}, .lines = {Line{.totaal = 12.10, .btwBedr = 2.10}}});
        // The lines add up to 15,00, paid as 10,00 Pin and 5,00 Kontant, which shows whether a sum
        // by payment kind looks at the second kind.
        this->addReceipt(
            {.bonnummer = 1,
             .datum = {2025, 3, 3},
             .betaalwijze1 = "Pin",
             .bedrBetw1 = 10,
             .betaalwijze2 = "Kontant",
             .bedrBetw2 = 5,
             .lines = {Line{.totaal = 10.90, .btwBedr = 0.90, .btwCode = 2}, Line{.omschrijving = "Plakset",
                                                                                  .totaal = 4.10,
                                                                                  .btwBedr = 0,
                                                                                  .btwCode = 0,
                                                                                  .factuurNr = 0}}});
        // No staff member 7 is added, so the journal has to print ONBEKEND here.
        this->addReceipt({.bonnummer = 2,
                          .datum = {2025, 3, 1},
                          .betaalwijze1 = "Mastercard",
                          .bediende = 7,
                          .lines = {Line{.aantal = 2,
                                         .omschrijving = "Factuur 4711",
                                         .totaal = 242,
                                         .btwBedr = 42,
                                         .factuurNr = 4711}}});
        // One day past the period that run asks for by default, so its 99,00 may not turn up in a
        // list or a sum.
        this->addReceipt({.bonnummer = 4, .datum = {2025, 4, 1}, .lines = {Line{.totaal = 99}}});
        // The four statuses that are listed but never summed.
        int bon = 10;
        // Numbers 10 to 13 come after the settled receipts by date and by number; sorted as text
        // they would land before 2. Open gets an empty payment kind and the other three a row of
        // asterisks.
        for (const char *status : {"Open", "NulBon", "Verwijderd", "Vervallen"})
            this->addReceipt(
                {.bonnummer = bon++,
                 .datum = {2025, 3, 4},
                 .status = status,
                 .betaalwijze1 = QString::fromLatin1(status) == "Open" ? "" : "*******",
                 .lines = {Line{.omschrijving = QStringLiteral("Regel %1").arg(status), .totaal = 50}}});
    }

    std::unique_ptr<TAfdrukkenKassaJournaalForm> openForm()
    {
        auto form = ModalForms::create<TAfdrukkenKassaJournaalForm>();
        activate(*form);
        return form;
    }
    // The report of the period 01-03-2025 to 31-03-2025 in that order and payment filter.
    std::unique_ptr<ReportLines> run(TAfdrukkenKassaJournaalForm &form, const char *volgorde,
                                     const char *filter, const char *to = "31-03-2025")
    {
        type(form, "PeriodeVanafMaskEdit", "01-03-2025");
        type(form, "PeriodeTotEnMetMaskEdit", to);
        choose(form, "VolgordeComboBox", volgorde);
        choose(form, "AfrekenWijzeComboBox", filter);
        click(form, "DoorgaanBitBtn");
        // No report is passed on as a null pointer, so callers assert on the result before they
        // read rows from it.
        if (!form.report())
            return nullptr;
        return std::make_unique<ReportLines>(*form.report()->prepare());
    }
};

TYPED_TEST_SUITE(CashJournalTest, Engines, EngineNames);

// The rows as read, without the blanks an empty column leaves at the end.
QStringList trimmed(QStringList rows)
{
    for (QString &row : rows)
        row = row.trimmed();
    return rows;
}

QStringList receiptRows(const ReportLines &printed)
{
    // Each row reads number, date, staff name and first payment kind. An Open receipt ends at the
    // name, because its kind is empty.
    return trimmed(printed.lines("BonnummerQRDBText",
                                 {"DatumQRDBText", "BediendeNaamQRDBText", "Betaalwijze1QRDBText"}));
}

} // namespace

TYPED_TEST(CashJournalTest, OpensOnThisYearInDateOrderForEveryPayment)
{
    auto form = this->openForm();
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(form->windowTitle(), "Kassa journaal");
    EXPECT_EQ(text(*form, "PeriodeVanafMaskEdit"), "01-01-" + year);
    EXPECT_EQ(text(*form, "PeriodeTotEnMetMaskEdit"), "31-12-" + year);
    EXPECT_EQ(text(*form, "VolgordeComboBox"), "Datum");
    EXPECT_EQ(text(*form, "AfrekenWijzeComboBox"), "Alle");
    EXPECT_EQ(text(*form, "UitvoerComboBox"), "Beeldscherm");
    EXPECT_NE(findWidget(*form, "PeriodeVanDateTimePicker"), nullptr);
    EXPECT_NE(findWidget(*form, "PeriodeTotDateTimePicker"), nullptr);
}

TYPED_TEST(CashJournalTest, ListsTheReceiptsOfThePeriodInEitherOrder)
{
    auto form = this->openForm();
    auto byDate = this->run(*form, "Datum", "Alle");
    ASSERT_TRUE(byDate);
    // By date the settled receipts come as 2, 3, 1, which differs from their numbers; receipt 4
    // falls outside the period.
    EXPECT_EQ(receiptRows(*byDate),
              (QStringList{"2 01-03-2025 ONBEKEND Mastercard", "3 02-03-2025 Anja de Vries Kontant",
                           "1 03-03-2025 Anja de Vries Pin", "10 04-03-2025 Anja de Vries",
                           "11 04-03-2025 Anja de Vries *******", "12 04-03-2025 Anja de Vries *******",
                           "13 04-03-2025 Anja de Vries *******"}));
    EXPECT_EQ(byDate->text("PeriodeQRLabel"), "Periode : 01-03-2025 t/m 31-03-2025");
    EXPECT_EQ(byDate->text("AfrekenWijzeQRLabel"), "Alle");
    EXPECT_EQ(byDate->text("TitelQRLabel"), "Kassa journaal");
    // A line of an invoice paid at the till shows its number; others leave it empty.
    EXPECT_EQ(byDate
                  ->lines("AantalQRDBText", {"OmschrijvingQRDBText", "PrijsQRDBText", "TotaalQRDBText",
                                             "BtwCodeQRDBText", "FactuurNrQRDBText"})
                  .first(),
              "2 Factuur 4711 121,00 242,00 1 4711");
    // Index 3 counts lines in date order: Factuur 4711 of receipt 2, Fietsbel of receipt 3, then
    // Fietsbel and Plakset of receipt 1.
    EXPECT_EQ(trimmed(byDate->lines("AantalQRDBText", {"OmschrijvingQRDBText", "FactuurNrQRDBText"})).at(3),
              "1 Plakset");

    auto byNumber = this->run(*form, "Bonnummer", "Alle");
    ASSERT_TRUE(byNumber);
    QStringList numbers;
    for (const QString &row : receiptRows(*byNumber))
        numbers << row.section(' ', 0, 0);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "10", "11", "12", "13"}));
    // Every status shows its lines.
    EXPECT_EQ(byNumber->lines("OmschrijvingQRDBText").mid(4),
              (QStringList{"Regel Open", "Regel NulBon", "Regel Verwijderd", "Regel Vervallen"}));
}

TYPED_TEST(CashJournalTest, SumsTheSettledLinesByFirstPaymentKindAndVatClass)
{
    auto form = this->openForm();
    auto all = this->run(*form, "Datum", "Alle");
    ASSERT_TRUE(all);
    // This is 12,10 + 15,00 + 242,00. The four receipts of 50,00 are in the list but not in this
    // sum.
    EXPECT_EQ(all->text("AfgerekendQRExpr"), "269,10");
    // Receipt 1, Pin 10,00 and Kontant 5,00, counts wholly under "pin": 10,90 low and 4,10 at 0 %.
    EXPECT_EQ(all->lines("PinQRLabel", {"PinNulQRExpr", "PinLaagQRExpr", "PinHoogQRExpr", "PinTotaalQRExpr"}),
              QStringList{"pin 4,10 10,90 0,00 15,00"});
    EXPECT_EQ(all->lines("KontantQRLabel", {"KontantNulQRExpr", "KontantLaagQRExpr", "KontantHoogQRExpr",
                                            "KontantTotaalQRExpr"}),
              QStringList{"kontant 0,00 0,00 12,10 12,10"});
    // Mastercard has no row of its own and is counted under "anders", here with the whole 242,00
    // in the high class.
    EXPECT_EQ(all->lines("AndersQRLabel",
                         {"AndersNulQRExpr", "AndersLaagQRExpr", "AndersHoogQRExpr", "AndersTotaalQRExpr"}),
              QStringList{"anders 0,00 0,00 242,00 242,00"});
    EXPECT_EQ(all->text("NulQRLabel"), "goed. 0 %:");

    // The filter looks at the first payment kind only: receipt 1 goes with "Kontant", stays with "Pin".
    auto cash = this->run(*form, "Datum", "Kontant");
    ASSERT_TRUE(cash);
    EXPECT_EQ(receiptRows(*cash), QStringList{"3 02-03-2025 Anja de Vries Kontant"});
    EXPECT_EQ(cash->text("AfgerekendQRExpr"), "12,10");
    EXPECT_EQ(cash->text("AfrekenWijzeQRLabel"), "Kontant");
    auto pin = this->run(*form, "Bonnummer", "Pin");
    ASSERT_TRUE(pin);
    EXPECT_EQ(receiptRows(*pin), QStringList{"1 03-03-2025 Anja de Vries Pin"});
    EXPECT_EQ(pin->text("PinTotaalQRExpr"), "15,00");
    // The row still shows how the receipt was split, 10,00 and 5,00, although the sum above puts
    // the full 15,00 under Pin.
    EXPECT_EQ(trimmed(pin->lines("BonnummerQRDBText",
                                 {"TijdQRDBText", "KassaNrQRDBText", "TotBedragQRDBText", "BedrBetw1QRDBText",
                                  "Betaalwijze2QRDBText", "BedrBetw2QRDBText"})),
              QStringList{"1 10:15:30 1 15,00 10,00 Kontant 5,00"});
}

TYPED_TEST(CashJournalTest, AnEmptyPeriodPrintsNothingAndBadDatesStopTheRun)
{
    // The stored receipts are all of March and April 2025, so June is a valid period without a
    // single row.
    auto form = this->openForm();
    type(*form, "PeriodeVanafMaskEdit", "01-06-2025");
    type(*form, "PeriodeTotEnMetMaskEdit", "30-06-2025");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->report(), nullptr);

    for (const auto &[field, message] : {std::pair{"PeriodeVanafMaskEdit", "Datum vanaf niet goed!"},
                                         std::pair{"PeriodeTotEnMetMaskEdit", "Datum t/m niet goed!"}}) {
        // Both dates are made valid again in each round, so the message can come from no other
        // field than the one under test.
        type(*form, "PeriodeVanafMaskEdit", "01-03-2025");
        type(*form, "PeriodeTotEnMetMaskEdit", "31-03-2025");
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages(); // the field's own complaint when it is left
        type(*form, field, "31-02-2025");
        // 31 February has the shape of a date but does not exist. The message is scripted before
        // the click because the click itself raises it, and afterwards the focus must be back on
        // the field that caused it.
        prompts.expect(Prompts::Kind::Information, message);
        click(*form, "DoorgaanBitBtn");
        EXPECT_EQ(form->report(), nullptr) << field;
        EXPECT_EQ(focusedName(), field);
    }
}

TYPED_TEST(CashJournalTest, LeavingADateFieldCompletesTheYearPlacesBareDigitsOrRefusesTheText)
{
    auto form = this->openForm();
    type(*form, "PeriodeVanafMaskEdit", "5-3");
    // Moving the focus away is what makes the field tidy its text; typing alone leaves "5-3" as it
    // is.
    focus(*form, "PeriodeTotEnMetMaskEdit");
    EXPECT_EQ(text(*form, "PeriodeVanafMaskEdit"), "05-03-" + QString::number(QDate::currentDate().year()));

    PromptRecorder prompts;
    type(*form, "PeriodeVanafMaskEdit", "01032026");
    focus(*form, "PeriodeTotEnMetMaskEdit");
    EXPECT_EQ(text(*form, "PeriodeVanafMaskEdit"), "01-03-2026");
    EXPECT_EQ(focusedName(), "PeriodeTotEnMetMaskEdit");
    // Must be scripted before the focus moves, since leaving the field raises the error. The
    // refused text also keeps the focus: VolgordeComboBox does not get it.
    prompts.expect(Prompts::Kind::Error, "Ongeldige waarde voor dit veld.");
    type(*form, "PeriodeTotEnMetMaskEdit", "32-01-2025");
    focus(*form, "VolgordeComboBox");
    EXPECT_EQ(focusedName(), "PeriodeTotEnMetMaskEdit");
}

// Every payment kind the till can store, in each of the three slots, prints apart from the amounts
// beside it.
TYPED_TEST(CashJournalTest, EveryPaymentKindPrintsApartFromItsAmount)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // Starts at 100 to stay clear of the receipt numbers used in SetUp.
    int bon = 100;
    for (const QString &kind : PaymentKinds::all())
        this->insert("Kassahfd", {{"Bonnummer", bon++},
                                  {"Datum", QDate(2025, 3, 20)},
                                  {"Tijd", QTime(11, 0)},
                                  {"Bediende", 1},
                                  {"KassaNr", 1},
                                  {"TotBedrag", 3456.78},
                                  {"Betaalwijze1", kind},
                                  {"BedrBetw1", 1234.56},
                                  {"Betaalwijze2", kind},
                                  {"BedrBetw2", 1111.11},
                                  {"Betaalwijze3", kind},
                                  {"BedrBetw3", 1111.11},
                                  {"Status", "Afgerekend"}});
    auto form = this->openForm();
    // SetUp has no receipt on 20 March, so this one day selects just the rows added here. Order
    // and filter stay at the form's opening values, Datum and Alle.
    type(*form, "PeriodeVanafMaskEdit", "20-03-2025");
    type(*form, "PeriodeTotEnMetMaskEdit", "20-03-2025");
    click(*form, "DoorgaanBitBtn");
    ASSERT_TRUE(form->report());
    const std::vector<PdfWord> words = pdfWords(*form->report()->prepare());
    // Guards the next check: a page from which no words were read would have no overlaps either.
    EXPECT_GT(words.size(), 100u);
    EXPECT_EQ(overlappingWords(words).join(" | ").toStdString(), "");
}
