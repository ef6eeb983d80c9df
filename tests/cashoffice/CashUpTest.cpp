/*
 * Drives the cash-up from the drawer balance to the closed session, through both forms and against
 * real tables. A test first adds its rows and settings, then opens step 1, which may refuse
 * through NietOpenen, and counts the money. The click on DoorgaanBitBtn runs the checks, shows
 * step 2 and, when that is confirmed, writes the KasSaldo row and prints. Messages and the second
 * form appear inside these calls, so their answers have to be queued in PromptRecorder and
 * ModalFormScript beforehand. The typed tests run once for each engine in Engines; the last test
 * needs SQLite.
 */
#include "cashoffice/CashUp.h"
#include "cashoffice/CashOfficeModule.h"
#include "cashoffice/CashPeriod.h"
#include "cashoffice/KasOpmaakForm.h"
#include "cashoffice/KasOpmaakVervolgForm.h"

#include "CashUpFixture.h"
#include "platform/print/EscPos.h"
#include "platform/ui/DigitsEdit.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// Computed at start-up from Today, which is initialised first because the header defines it
// earlier.
const QDate Yesterday = Today.addDays(-1);
// The length is given because the third byte is zero and would otherwise end the string there.
const QByteArray DrawerBytes("\x1b\x70\x00\x1b\x40", 5);

// The base depends on Engine, so the template code reaches inherited members through this->.
template <class Engine> class CashUpTest : public CashUpFixture<Engine>
{
protected:
    // Asks the calculation directly, without forms or a KasSaldo row: the start amount comes from
    // the argument.
    Money balance(const QDate &datum = Today, double start = 100)
    {
        return CashUp::computedBalance(this->db(), 1, CashUp::Session{datum, Money::fromDouble(start)});
    }
    // The tests index the result by the order of this SELECT: 0 status, 1 cashier number, 2
    // counted, 3 computed, 4 difference, 5 reason, 6 end balance. Without a matching row the
    // result is empty, so check its size or be sure the session exists before indexing.
    SqlRow session(const QDate &datum, int kassaNr = 1)
    {
        // The date goes through toDb, so that it is compared in the form in which the engine
        // stores it.
        const auto rows = this->db().select(
            QStringLiteral("SELECT \"Status\", \"BediendeTelling\", \"GeteldSaldo\", \"ComputerSaldo\", "
                           "\"Verschil\", \"Reden\", \"EindSaldo\" FROM \"KasSaldo\" WHERE \"Datum\" = ? AND "
                           "\"KassaNr\" = ?"),
            {this->db().toDb(FieldDef::date("Datum"), datum), kassaNr});
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
    std::unique_ptr<TKasOpmaakForm> openStep1()
    {
        auto form = ModalForms::create<TKasOpmaakForm>();
        // NietOpenen is already decided when create returns, so prompts about a missing session or
        // open receipts must be expected before openStep1 is called. A refused form is not
        // activated.
        if (!form->NietOpenen)
            activate(*form);
        return form;
    }
    // Anna counts: 3 x 50 and 7 x 0,10 = 150,70.
    void count(TKasOpmaakForm &form, const QString &password = QStringLiteral("anna1"))
    {
        choose(form, "BediendeComboBox", "Anna");
        type(form, "Aantal50Edit", "3");
        type(form, "Aantal10cEdit", "7");
        type(form, "WachtwoordEdit", password);
    }
};
TYPED_TEST_SUITE(CashUpTest, Engines, EngineNames);

} // namespace

// The cases build on each other: rows stay in the tables and expected grows along, so their order
// matters and one wrong case makes the later ones fail too. The balance runs 100, 120, 133,25,
// 130,75, 155,75, stays there for three cases, then goes to 170,75 and 166,65.
TYPED_TEST(CashUpTest, TheDrawerHoldsTheStartTheCashOfTheDaysSettledReceiptsAndTheCashInAndOut)
{
    struct Case {
        const char *what;
        std::function<void(CashUpTest<TypeParam> &)> add;
        double adds;
    };
    using T = CashUpTest<TypeParam>;
    const std::vector<Case> cases{
        {"a settled cash receipt",
         [](T &t) {
             t.addReceipt(1, Today, 1, "Afgerekend", {{"Kontant", 20}});
         },
         20},
        {"cash in two slots, a card between",
         [](T &t) {
             // Each cash slot counts, not just the first: 10 + 3,25. The card's 5 stays out.
             t.addReceipt(2, Today, 1, "Afgerekend", {{"Kontant", 10}, {"Pin", 5}, {"Kontant", 3.25}});
         },
         13.25},
        {"change on a card-only receipt",
         [](T &t) {
             // Change leaves the drawer in cash even when the customer paid by card.
             t.addReceipt(3, Today, 1, "Afgerekend", {{"Pin", 50}}, 2.5);
         },
         -2.5},
        {"change on a cash receipt",
         [](T &t) {
             t.addReceipt(4, Today, 1, "Afgerekend", {{"Kontant", 30}}, 5);
         },
         25},
        {"open, no-sale, removed and lapsed receipts",
         [](T &t) {
             // If one of these were counted, it would add 99 - 1 = 98. The receipt numbers run
             // from 10 to 13, clear of the other cases.
             int bon = 10;
             for (const char *status : {"Open", "NulBon", "Verwijderd", "Vervallen"})
                 t.addReceipt(bon++, Today, 1, status, {{"Kontant", 99}}, 1);
         },
         0},
        {"another till's",
         [](T &t) {
             t.addReceipt(20, Today, 2, "Afgerekend", {{"Kontant", 77}});
         },
         0},
        {"another day's",
         [](T &t) {
             t.addReceipt(21, Yesterday, 1, "Afgerekend", {{"Kontant", 66}});
         },
         0},
        {"cash in", [](T &t) { t.addCash(Today, 1, 1, "In", 15); }, 15},
        {"cash out", [](T &t) { t.addCash(Today, 2, 1, "Uit", 4.1); }, -4.1},
        {"in/out of another kind", [](T &t) { t.addCash(Today, 3, 1, "Wissel", 7); }, 0},
        {"in/out of another till and day",
         [](T &t) {
             t.addCash(Today, 4, 2, "In", 50);
             t.addCash(Yesterday, 1, 1, "In", 8);
         },
         0},
    };
    Money expected = Money::fromDouble(100);
    EXPECT_EQ(this->balance(), expected);
    // The sum is kept in Money, not in double, and compared as text so that a failure shows
    // readable amounts.
    for (const Case &c : cases) {
        c.add(*this);
        expected += Money::fromDouble(c.adds);
        EXPECT_EQ(this->balance().toString(), expected.toString()) << c.what;
    }
    // The rows that had to stay out of today's balance do count for their own day: receipt 21 with
    // 66 and the cash in of 8, on a start of 0.
    EXPECT_EQ(this->balance(Yesterday, 0).toString(), "74,00");
}

// An open session of another till and a closed one of this till both fail to count. A till number
// that is no number is refused with a message of its own.
TYPED_TEST(CashUpTest, NoSessionOfThisTillOpensNothingAndLeavesTheDrawerShut)
{
    this->addSession(Today, 2, 100);
    this->addSession(Yesterday, 1, 100, "Gesloten");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Kassanummer: 1 nog niet geopend!");
    EXPECT_TRUE(this->openStep1()->NietOpenen);
    EXPECT_TRUE(this->sent().isEmpty());

    this->setTill("twee");
    prompts.expect(Kind::Error, "kassa wordt niet opgestart!");
    EXPECT_TRUE(this->openStep1()->NietOpenen);
    EXPECT_TRUE(this->sent().isEmpty());
}

// Goes through four stages on the same tables, each with its own PromptRecorder: another till's
// receipt, earlier receipts answered No, a receipt of today, and the earlier ones answered Yes.
// "Today" is the clock's day here, not the session's, which is the 15th.
TYPED_TEST(CashUpTest, OpenReceiptsOfThisTillBlockOnlyTodaysStayBlocking)
{
    this->addSession(Yesterday, 1, 100);
    this->addReceipt(5, Today, 2, "Open", {});
    {
        // Another till's open receipt does not block: the drawer opens once.
        PromptRecorder prompts;
        auto form = this->openStep1();
        EXPECT_FALSE(form->NietOpenen);
        EXPECT_EQ(form->windowTitle(), "Kasopmaak van datum: 15-12-2026");
        EXPECT_EQ(this->sent(), QList<QByteArray>{DrawerBytes});
        EXPECT_EQ(DrawerBytes, EscPos::openDrawer());
    }

    // The last argument is the receipt total that the question lists. This receipt is older than
    // the session itself and blocks it too.
    this->addReceipt(6, Yesterday.addDays(-1), 1, "Open", {}, 0, 12.5);
    this->addReceipt(7, Yesterday, 1, "Open", {}, 0, 3);
    {
        // An earlier day's: listed, and No refuses as before.
        PromptRecorder prompts;
        prompts.expect(Kind::Information,
                       "Er zijn nog openstaande bonnen\rDeze moeten eerst afgerekend worden!");
        prompts.expect(
            Kind::YesNo,
            "Bon 6 van 14-12-2026: 12,50\nBon 7 van 15-12-2026: 3,00\n\nDeze bonnen verwijderen en doorgaan?",
            Answer::No);
        EXPECT_TRUE(this->openStep1()->NietOpenen);
        EXPECT_EQ(this->status(6), "Open");
        EXPECT_TRUE(this->sent().isEmpty());
    }
    // Receipts 6 and 7 are still open, yet the offer to remove them is not made while one of today
    // is open as well.
    this->addReceipt(8, Today, 1, "Open", {});
    {
        // Today's the till settles: refused without a question.
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er zijn nog openstaande bonnen");
        EXPECT_TRUE(this->openStep1()->NietOpenen);
        EXPECT_TRUE(this->sent().isEmpty());
    }
    // Brings back the situation of the second stage, now to answer Yes.
    this->db().exec("DELETE FROM \"Kassahfd\" WHERE \"Bonnummer\" = 8");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er zijn nog openstaande bonnen");
        prompts.expect(Kind::YesNo, "Deze bonnen verwijderen en doorgaan?", Answer::Yes);
        // Yes marks the two receipts as Verwijderd and keeps their rows. Receipt 5 of the other
        // till stays open, and only now does the drawer open.
        EXPECT_FALSE(this->openStep1()->NietOpenen);
        EXPECT_EQ(this->status(6), "Verwijderd");
        EXPECT_EQ(this->status(7), "Verwijderd");
        EXPECT_EQ(this->status(5), "Open");
        EXPECT_EQ(this->sent(), QList<QByteArray>{DrawerBytes});
    }
}

// The computed balance is 100 + 50 = 150,00 and the count 150,70. The open session of till 2 is
// there to show that closing touches only the own row.
TYPED_TEST(CashUpTest, AnEarlierDaysSessionIsCashedUpAndEveryFieldOfItsRowWritten)
{
    this->writeIni("KASSA", "AFWIJKING", "0,70");
    this->addSession(Yesterday, 1, 100);
    this->addSession(Today, 2, 100);
    this->addReceipt(1, Yesterday, 1, "Afgerekend", {{"Kontant", 50}});
    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = this->openStep1();
    this->sent();
    EXPECT_EQ(text(*form, "Aantal1cEdit"), "0");
    // Every untouched amount shows the decimal comma, as the counted ones do.
    for (const QLineEdit *bedrag : form->BedragEdits)
        EXPECT_EQ(bedrag->text(), "0,00") << bedrag->objectName().toStdString();
    EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");

    // A wrong password stays in the first step.
    this->count(*form, "fout");
    prompts.expect(Kind::Information, "Foutieve ingave; opnieuw aanmelden a.u.b.!");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(forms.template timesShown<TKasOpmaakVervolgForm>(), 0);
    EXPECT_EQ(text(*form, "TotaalEdit"), "150,70");
    EXPECT_EQ(text(*form, "Bedrag50Edit"), "150,00");
    EXPECT_EQ(text(*form, "Bedrag10cEdit"), "0,70");

    // 150,70 against 150,00: a difference equal to AFWIJKING asks nothing.
    forms.template on<TKasOpmaakVervolgForm>([](TKasOpmaakVervolgForm &step2) {
        EXPECT_EQ(step2.windowTitle(), "Kasopmaak van datum: 15-12-2026");
        // Wide enough for its caption with the title bar's buttons.
        step2.show();
        // Lets the shown window settle its layout before the width is measured.
        QCoreApplication::processEvents();
        EXPECT_GE(step2.width(), step2.fontMetrics().horizontalAdvance(step2.windowTitle()) + 100);
        EXPECT_EQ(text(step2, "BediendeEdit"), "Anna");
        EXPECT_EQ(text(step2, "KassaNrEdit"), "1");
        EXPECT_EQ(text(step2, "GeteldEdit"), "150,70");
        EXPECT_EQ(text(step2, "ComputerEdit"), "150,00");
        EXPECT_EQ(text(step2, "VerschilEdit"), "0,70");
        EXPECT_EQ(text(step2, "VerschilLabel"), "Over");
        // The proposed end balance is the computed amount, not the counted one.
        EXPECT_EQ(text(step2, "EindsaldoEdit"), "150,00");
        type(step2, "OpmerkingEdit", "Munt gevonden");
        type(step2, "EindsaldoEdit", "50,5");
        click(step2, "DoorgaanBitBtn");
        // The first form still ends Accepted below, so the click on DoorgaanBitBtn decides the
        // outcome, not this return value.
        return QDialog::Rejected;
    });
    type(*form, "WachtwoordEdit", "anna1");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const SqlRow row = this->session(Yesterday);
    // Stops here if the row is missing, before the indexing below.
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row[0].toString(), "Gesloten");
    EXPECT_EQ(row[1].toInt(), 1);
    EXPECT_DOUBLE_EQ(row[2].toDouble(), 150.7);
    EXPECT_DOUBLE_EQ(row[3].toDouble(), 150);
    // The difference is counted minus computed; the end balance of 50,5 typed in step 2 does not
    // change it.
    EXPECT_DOUBLE_EQ(row[4].toDouble(), 0.7);
    EXPECT_EQ(row[5].toString(), "Munt gevonden");
    EXPECT_DOUBLE_EQ(row[6].toDouble(), 50.5);
    EXPECT_EQ(this->session(Today, 2)[0].toString(), "Open");
    // KASOPMAAKBON missing: nothing printed.
    EXPECT_TRUE(this->sent().isEmpty());
}

// With 100 computed, the count is 50,70 over. Answering No, and later cancelling step 2, both
// leave the session open and the first form usable.
TYPED_TEST(CashUpTest, ADeviationAnsweredNoGoesBackWithTheCountKept)
{
    this->addSession(Today, 1, 100);
    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = this->openStep1();
    this->count(*form);
    prompts.expect(Kind::YesNo, "Afwijking (geteld en werkelijk) groter dan toegestaan; toch doorgaan ?",
                   Answer::No);
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(forms.template timesShown<TKasOpmaakVervolgForm>(), 0);
    EXPECT_EQ(text(*form, "TotaalEdit"), "150,70");
    EXPECT_EQ(this->session(Today)[0].toString(), "Open");

    // A typed total is taken, and replaced by the next count change; a short count asks too.
    type(*form, "TotaalEdit", "90.5");
    // Leaving the field turns the typed point into the decimal comma and adds the second decimal.
    pressKey(*form, "TotaalEdit", Qt::Key_Tab);
    EXPECT_EQ(text(*form, "TotaalEdit"), "90,50");
    type(*form, "WachtwoordEdit", "anna1");
    prompts.expect(Kind::YesNo, "toch doorgaan ?", Answer::Yes);
    forms.template on<TKasOpmaakVervolgForm>([](TKasOpmaakVervolgForm &step2) {
        // 90,50 - 100,00 = -9,50: the limit applies to the size of the difference, whatever its
        // sign.
        EXPECT_EQ(text(step2, "VerschilEdit"), "-9,50");
        EXPECT_EQ(text(step2, "VerschilLabel"), "Tekort");
        click(step2, "AnnulerenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(this->session(Today)[0].toString(), "Open");
    // An emptied count is worth zero, but the change makes the form add up the counts again: 3 x
    // 50 + 7 x 0,10. The typed 90,50 is gone.
    type(*form, "Aantal1cEdit", "");
    EXPECT_EQ(text(*form, "TotaalEdit"), "150,70");
}

// Takes the checks one at a time: first the cashier, then the amount. The amount error appears
// with no password typed, so it comes before the password check.
TYPED_TEST(CashUpTest, NoCashierOrNoNumberStopsBeforeTheSecondStep)
{
    this->addSession(Today, 1, 100);
    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = this->openStep1();
    prompts.expect(Kind::Information, "Eerst bediende selecteren!");
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(focusedName(), "BediendeComboBox");
    choose(*form, "BediendeComboBox", "Bert");
    type(*form, "TotaalEdit", "-");
    prompts.expect(Kind::Error, "'-' is geen geldig bedrag.");
    click(*form, "DoorgaanBitBtn");

    // An end balance that is no number writes and prints nothing.
    this->writeIni("KASSA", "KASOPMAAKBON", "JA");
    auto again = this->openStep1();
    // Clears the drawer jobs of both forms, or the last check would find them.
    this->sent();
    choose(*again, "BediendeComboBox", "Bert");
    // Equal to the computed balance, so no deviation question comes in between.
    type(*again, "TotaalEdit", "100");
    type(*again, "WachtwoordEdit", "bert2");
    forms.template on<TKasOpmaakVervolgForm>([&](TKasOpmaakVervolgForm &step2) {
        type(step2, "EindsaldoEdit", ",");
        prompts.expect(Kind::Error, "',' is geen geldig bedrag.");
        click(step2, "DoorgaanBitBtn");
        return QDialog::Rejected;
    });
    click(*again, "DoorgaanBitBtn");
    // The second step is not offered again after the bad amount.
    EXPECT_EQ(forms.template timesShown<TKasOpmaakVervolgForm>(), 1);
    EXPECT_EQ(this->session(Today)[0].toString(), "Open");
    EXPECT_TRUE(this->sent().isEmpty());
}

// The row is written before printing starts, so a failing printer cannot undo the closing. Yes
// prints again and fails again; No ends the cash-up, which still counts as Accepted.
TYPED_TEST(CashUpTest, APrintFailureLeavesTheSessionClosedAndAsksAgain)
{
    this->writeIni("KASSA", "KASOPMAAKBON", "JA");
    this->addSession(Today, 1, 150);
    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = this->openStep1();
    this->sent();
    this->count(*form);
    // Changed only after opening, since the drawer job goes to the same printer.
    this->printToNowhere();
    forms.template on<TKasOpmaakVervolgForm>([](TKasOpmaakVervolgForm &step2) {
        click(step2, "DoorgaanBitBtn");
        return QDialog::Rejected;
    });
    // 150,70 against 150,00: without an AFWIJKING setting even 0,70 is asked about.
    prompts.expect(Kind::YesNo, "Afwijking", Answer::Yes);
    prompts.expect(Kind::Error, "");
    prompts.expect(Kind::YesNo, "Opnieuw afdrukken ?", Answer::Yes);
    prompts.expect(Kind::Error, "");
    prompts.expect(Kind::YesNo, "Opnieuw afdrukken ?", Answer::No);
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(this->session(Today)[0].toString(), "Gesloten");
}

// The start equals the count, so nothing is asked before step 2.
TYPED_TEST(CashUpTest, ASessionClosedMeanwhileIsNotClosedAgain)
{
    this->writeIni("KASSA", "KASOPMAAKBON", "JA");
    this->addSession(Today, 1, 150.7);
    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = this->openStep1();
    this->sent();
    this->count(*form);
    forms.template on<TKasOpmaakVervolgForm>([this](TKasOpmaakVervolgForm &step2) {
        // Plays another workstation that closes the session while step 2 is open. The reason
        // 'elders' marks its row, so an overwrite would show below.
        this->db().exec("UPDATE \"KasSaldo\" SET \"Status\" = 'Gesloten', \"Reden\" = 'elders'");
        click(step2, "DoorgaanBitBtn");
        // Afgesloten stays false, and with it the first form is not accepted and no report is
        // printed.
        EXPECT_FALSE(step2.Afgesloten);
        return QDialog::Rejected;
    });
    prompts.expect(Kind::Error, "Geen kassa geopend!");
    click(*form, "DoorgaanBitBtn");
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(this->session(Today)[5].toString(), "elders");
    EXPECT_TRUE(this->sent().isEmpty());
}

TYPED_TEST(CashUpTest, TheDemosSecondTillIsReadyForItsCashUpAndItsDayReport)
{
    // Must come before the demo is filled and the form opened, because the fixture's clock stands
    // at a fixed day and the session would not match.
    CashReportText::setClock({}); // the demo is dated today
    fillCashOfficeDemo(this->db());
    this->setTill("2");
    // Gathered before the cash-up, so the day report is checked with the session still open.
    const CashPeriod::Totals day =
        CashPeriod::Gathering(this->db()).gather(CashPeriod::day(QDate::currentDate()));
    EXPECT_EQ(day.perKind[0].toString(), "106,40"); // 100 + 20 - 6,10 change - 7,50 out
    EXPECT_EQ(day.perKind[1].toString(), "45,00");
    EXPECT_EQ(day.groups.size(), 2);

    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = this->openStep1();
    ASSERT_FALSE(form->NietOpenen);
    EXPECT_EQ(this->sent().size(), 1); // the drawer
    choose(*form, "BediendeComboBox", "Bert");
    // Equal to the computed balance: no question, and the label reads Verschil instead of Over or
    // Tekort.
    type(*form, "TotaalEdit", "106,40");
    type(*form, "WachtwoordEdit", "bert2");
    forms.template on<TKasOpmaakVervolgForm>([](TKasOpmaakVervolgForm &step2) {
        EXPECT_EQ(text(step2, "ComputerEdit"), "106,40");
        EXPECT_EQ(text(step2, "VerschilLabel"), "Verschil");
        click(step2, "DoorgaanBitBtn");
        return QDialog::Accepted;
    });
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(this->session(QDate::currentDate(), 2)[0].toString(), "Gesloten");
}

// Fixes the engine, because the trigger below is written in SQLite's own syntax. As the base no
// longer depends on a template parameter, this-> can be left out.
class CashUpSqliteTest : public CashUpTest<SqliteEngine>
{
};

TEST_F(CashUpSqliteTest, AFailedWriteShowsTheEnginesMessageAndPrintsNothing)
{
    writeIni("KASSA", "KASOPMAAKBON", "JA");
    addSession(Today, 1, 150.7);
    // Lets the session be read but aborts each update of KasSaldo with a text that can be
    // recognised in the error prompt.
    db().exec(
        "CREATE TRIGGER weiger BEFORE UPDATE ON \"KasSaldo\" BEGIN SELECT RAISE(ABORT, 'schijf vol'); END");
    PromptRecorder prompts;
    ModalFormScript forms;
    auto form = openStep1();
    sent();
    count(*form);
    forms.on<TKasOpmaakVervolgForm>([](TKasOpmaakVervolgForm &step2) {
        click(step2, "DoorgaanBitBtn");
        // A failed write ends like a session closed elsewhere: not accepted, nothing printed, and
        // here the row is still Open.
        EXPECT_FALSE(step2.Afgesloten);
        return QDialog::Rejected;
    });
    prompts.expect(Kind::Error, "schijf vol");
    click(*form, "DoorgaanBitBtn");
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(session(Today)[0].toString(), "Open");
    EXPECT_TRUE(sent().isEmpty());
}
