/*
 * Checks the day sessions of a till on both engines: which start balance is proposed, whether the
 * till may start, and what opening a day writes to KasSaldo. The first tests insert session rows
 * and call TillSessions directly; the last two work the opening form through its fields and
 * buttons and then look at the table. Sessions are told apart by date and till number, so several
 * tests add rows of another till that must not count.
 */
#include "till/KasOpen.h"
#include "till/TillSessions.h"

#include "TillFixture.h"
#include "platform/ui/PasswordEdit.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/UncommittedChange.h"

#include <QComboBox>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// Fixed rather than the current day, because the form's title is compared with the text
// 16-12-2026.
const QDate Today(2026, 12, 16);
const QDate Yesterday = Today.addDays(-1);

template <class Engine> class TillSessionsTest : public TillFixture<Engine>
{
protected:
    QString proposed(int kassaNr = 1)
    {
        return TillSessions::proposal(this->db(), kassaNr, Today).toString();
    }
    // The tests index the row by the order of the SELECT: 0 status, 1 start, 2 opener, 3 end, 4
    // counted, 5 difference, 6 reason. A missing session gives an empty row, which must not be
    // indexed.
    SqlRow session(const QDate &datum, int kassaNr)
    {
        const auto rows = this->db().select(
            QStringLiteral("SELECT \"Status\", \"StartSaldo\", \"BediendeStart\", \"EindSaldo\", \"GeteldSaldo\", "
                           "\"Verschil\", \"Reden\" FROM \"KasSaldo\" WHERE \"Datum\" = ? AND \"KassaNr\" = ?"),
            {this->db().toDb(FieldDef::date("Datum"), datum), kassaNr});
        return rows.isEmpty() ? SqlRow() : rows.first();
    }
};
TYPED_TEST_SUITE(TillSessionsTest, Engines, EngineNames);

} // namespace

TYPED_TEST(TillSessionsTest, TheProposalComesFromThisTillsLatestSession)
{
    EXPECT_EQ(this->proposed(), "0,00");
    this->addSession(Today.addDays(-9), 1, TillSessions::Gesloten, 100, 120);
    this->addSession(Today.addDays(-3), 1, TillSessions::Gesloten, 120, 150);
    this->addSession(Yesterday, 2, TillSessions::Gesloten, 80, 999);
    // The end balance of three days ago: it is later than the 120 of nine days ago, and
    // yesterday's 999 belongs to till 2.
    EXPECT_EQ(this->proposed(), "150,00");
    EXPECT_EQ(this->proposed(2), "999,00");
    this->addSession(Today, 1, TillSessions::Gesloten, 175.5, 60);
    // Once today has a session, its start balance of 175,50 is proposed again, not its end balance
    // of 60.
    EXPECT_EQ(this->proposed(), "175,50");
}

TYPED_TEST(TillSessionsTest, TheOldestOpenSessionOfThisTillDecidesTheStart)
{
    using K = TillSessions::StartCheck::Kind;
    Database &db = this->db();
    EXPECT_EQ(TillSessions::check(db, 1, Today).kind, K::NeedsOpening);
    this->addSession(Yesterday, 2, TillSessions::Open, 0, 0);
    this->addSession(Today, 1, TillSessions::Open, 0, 0);
    // Yesterday's open session is till 2's and doesn't hold up till 1.
    EXPECT_EQ(TillSessions::check(db, 1, Today).kind, K::Ready);
    this->addSession(Yesterday, 1, TillSessions::Open, 0, 0);
    const auto check = TillSessions::check(db, 1, Today);
    // The earlier date decides, although today's session is open too and was inserted first.
    EXPECT_EQ(check.kind, K::EarlierDayOpen);
    EXPECT_EQ(check.datum, Yesterday);
}

TYPED_TEST(TillSessionsTest, OpeningAgainResetsTheCashUpFiguresOfTheDay)
{
    Database &db = this->db();
    // A day that was already cashed up, with every figure filled in, so that a column left alone
    // by the opening would show.
    RowWriter::insert(db, "KasSaldo",
                      {{"Datum", Today},
                       {"KassaNr", 1},
                       {"Status", "Gesloten"},
                       {"StartSaldo", 100.0},
                       {"EindSaldo", 80.0},
                       {"GeteldSaldo", 310.0},
                       {"Verschil", -2.5},
                       {"Reden", "Geteld"}});
    TillSessions::open(db, 1, Today, 7, Money::fromDouble(100.25));
    const SqlRow row = this->session(Today, 1);
    EXPECT_EQ(row[0].toString(), "Open");
    EXPECT_DOUBLE_EQ(row[1].toDouble(), 100.25);
    EXPECT_EQ(row[2].toInt(), 7);
    EXPECT_DOUBLE_EQ(row[3].toDouble(), 0);
    EXPECT_DOUBLE_EQ(row[4].toDouble(), 0);
    EXPECT_DOUBLE_EQ(row[5].toDouble(), 0);
    EXPECT_EQ(row[6].toString(), "");
    // Opening again reuses the row of that date and till instead of adding a second.
    EXPECT_EQ(this->count("KasSaldo"), 1);
}

// Two workstations of one till opening its day at the same moment: the second finds the first's row
// as it inserts its own and opens the day on it, with no "Key violation." for the cashier.
TYPED_TEST(TillSessionsTest, TwoWorkstationsOpeningOneDayAtOnceBothOpenIt)
{
    // The first function is the other workstation's opening, by cashier 3 with 50; the second runs
    // on this test's connection while that change is held.
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &other) { TillSessions::open(other, 1, Today, 3, Money::fromDouble(50)); },
        [this] { TillSessions::open(this->db(), 1, Today, 7, Money::fromDouble(100.25)); });
    const SqlRow row = this->session(Today, 1);
    EXPECT_EQ(row[0].toString(), "Open");
    // The later opening decides the figures: 100,25 and cashier 7 replace 50 and 3 in the one row.
    EXPECT_DOUBLE_EQ(row[1].toDouble(), 100.25);
    EXPECT_EQ(row[2].toInt(), 7);
    EXPECT_EQ(this->count("KasSaldo"), 1);
}

TYPED_TEST(TillSessionsTest, TheOpenerIsCheckedBeforeTheSessionIsWritten)
{
    this->addStaff(1, "Anna", "anna1");
    this->addStaff(2, "Anna", "tweede");
    this->addStaff(3, "Bert", "bert3");
    this->addSession(Yesterday, 1, TillSessions::Gesloten, 100, 150);
    TKassaOpenenForm form(1, Today);
    activate(form);
    EXPECT_EQ(form.windowTitle(), "Kassa openen van datum: 16-12-2026");
    // Proposed from yesterday's end balance.
    EXPECT_EQ(text(form, "StartSaldoEdit"), "150,00");
    EXPECT_EQ(text(form, "KassaNrEdit"), "1");
    EXPECT_FALSE(form.NumPadPanel->isVisible());
    EXPECT_EQ(form.BediendeComboBox->currentIndex(), -1);
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Eerst bediende selecteren!");
        click(form, "DoorgaanBitBtn");
    }
    // The second Anna is chosen by her place in the list and gives her own password.
    form.BediendeComboBox->setCurrentIndex(1);
    // An empty field and an unreadable one are told apart: the first asks for a start balance, a
    // lone minus sign is reported as no valid amount.
    type(form, "StartSaldoEdit", "");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Startsaldo invoeren!");
        click(form, "DoorgaanBitBtn");
    }
    type(form, "StartSaldoEdit", "-");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "is geen geldig bedrag");
        click(form, "DoorgaanBitBtn");
    }
    type(form, "StartSaldoEdit", "125.5");
    // The right password for the first Anna, but the second is selected; a check that went by name
    // alone would let it through.
    type(form, "WachtwoordEdit", "anna1");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Foutieve ingave; opnieuw aanmelden a.u.b.!");
        click(form, "DoorgaanBitBtn");
    }
    EXPECT_FALSE(form.Geopend);
    EXPECT_EQ(form.WachtwoordEdit->text(), "");
    // The one row is yesterday's: none of the refused attempts wrote a session.
    EXPECT_EQ(this->count("KasSaldo"), 1);

    type(form, "WachtwoordEdit", "tweede");
    click(form, "DoorgaanBitBtn");
    EXPECT_TRUE(form.Geopend);
    const SqlRow row = this->session(Today, 1);
    EXPECT_EQ(row[0].toString(), "Open");
    EXPECT_DOUBLE_EQ(row[1].toDouble(), 125.5);
    // The opener is stored by number, which tells the two Annas apart.
    EXPECT_EQ(row[2].toInt(), 2);
}

TYPED_TEST(TillSessionsTest, CancellingWritesNothingAndThePadTypesAsTheKeyboard)
{
    // The touch-screen till's choice shows the pad; the keyboard till's hides it (above).
    this->writeIni("KASSA", "TOUCH", "JA");
    TKassaOpenenForm form(3, Today);
    activate(form);
    EXPECT_TRUE(form.NumPadPanel->isVisible());
    EXPECT_EQ(text(form, "StartSaldoEdit"), "0,00");
    // AC clears the proposed 0,00, then 1, 2 and the comma give "12,"; the second comma is
    // ignored, 5 gives "12,5", C takes the 5 off again, and 7 and 00 end at "12,700".
    for (const char *key : {"AC", "1", "2", ",", ",", "5", "C", "7", "00"})
        for (QObject *child : form.NumPadPanel->children())
            if (auto *button = qobject_cast<QPushButton *>(child); button && button->text() == key)
                button->click();
    EXPECT_EQ(text(form, "StartSaldoEdit"), "12,700");
    click(form, "AnnulerenBitBtn");
    EXPECT_FALSE(form.Geopend);
    EXPECT_EQ(this->count("KasSaldo"), 0);
}
