/*
 * Drives the merge form, which hands the invoices and booking rows of one customer to another and
 * removes the first, and reads the tables back afterwards. carried() sums up a customer's rows in
 * one string, so that a test can compare the state before and after in a single line. The expected
 * messages are given to a PromptRecorder before the click that raises them. A statement observer
 * on the database counts writes or throws in place of a failing engine, and has to be cleared
 * before its captured variables go. The last test turns to the customer form, which refuses to
 * delete a customer named on a document.
 */
#include "masterdata/CustomerMerge.h"
#include "masterdata/KlantSamv.h"
#include "masterdata/ZknKlant.h"
#include "masterdata/klant.h"

#include "CustomerDocuments.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QListWidget>
#include <QPushButton>

using namespace FormDriver;
using namespace CustomerDocuments;
using Kind = Prompts::Kind;

namespace
{

// "van" 10 was entered a second time as "naar" 20; 30 is someone else. 10 has three invoices with
// five booking rows, 20 and 30 one invoice each.
template <class Engine> class CustomerMergeTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        declare();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        RovenaDataModule->CreateMissingTables();
        addCustomer(db(), 10, QStringLiteral("Jansen"),
                    {{QStringLiteral("VoorNaam"), QStringLiteral("J.")}, {QStringLiteral("Straat"), QStringLiteral("Dorpsstraat")},
                     {QStringLiteral("Hsnr"), QStringLiteral("1")}, {QStringLiteral("Pc"), QStringLiteral("1234AB")},
                     {QStringLiteral("Plaats"), QStringLiteral("Ons Dorp")}});
        // Only a street, spelled differently from that of 10, so a test can see whether merging
        // copied any field over.
        addCustomer(db(), 20, QStringLiteral("Jansen"), {{QStringLiteral("Straat"), QStringLiteral("Dorpstraat")}});
        addCustomer(db(), 30, QStringLiteral("Bakker"));
        // Has no invoices or booking rows, for the cases where there is nothing to move.
        addCustomer(db(), 40, QStringLiteral("Jansen"));
        int volgNr = 0;
        for (int invoice : {2026001, 2026002, 2026003}) {
            addHeader(db(), invoice, 10, 1);
            // Two rows, one row and two rows make the five of customer 10. The sequence number
            // runs on across the invoices: 1 and 2, then 3, then 4 and 5.
            for (int line = 0; line < (invoice == 2026002 ? 1 : 2); ++line)
                addBooking(db(), invoice, ++volgNr, 10, 10);
        }
        addHeader(db(), 2026004, 20, 1);
        addBooking(db(), 2026004, 1, 20, 5);
        addHeader(db(), 2026005, 30, 1);
        addBooking(db(), 2026005, 1, 30, 5);
        form = ModalForms::create<TKlantenSamenvoegenForm>();
        activate(*form);
    }
    void TearDown() override
    {
        form.reset();
        // A test that stopped early can leave an observer that refers to its dead local variables,
        // so it is removed before the base TearDown. The check is there because db() dereferences
        // the module, which may not exist when SetUp returned early.
        if (RovenaDataModule)
            db().setStatementObserver({});
        ShellEngineFixture<Engine>::TearDown();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    // Headers and booking rows of the customer, and whether the customer is there.
    QString carried(int klant)
    {
        // Counting KLANT as well tells a customer without documents from one that was deleted: 40
        // starts as "0 headers, 0 bookings, there" and ends as "gone".
        return QStringLiteral("%1 headers, %2 bookings, %3")
            .arg(count(db(), SalesTables::Header, "\"Klant\" = ?", {klant}))
            .arg(count(db(), SalesTables::Bookings, "\"Klant\" = ?", {klant}))
            .arg(count(db(), QStringLiteral("KLANT"), "\"Nummer\" = ?", {klant}) ? "there" : "gone");
    }
    static QStringList lines(QListWidget *box)
    {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->item(i)->text();
        return shown;
    }
    // Typing replaces what both fields held, so a test can call this repeatedly on the same form.
    // Any message the click raises must already be expected by the caller.
    void merge(const QString &van, const QString &naar)
    {
        type(*form, "VanZoekEdit", van);
        type(*form, "NaarZoekEdit", naar);
        click(*form, "SamenvoegenBitBtn");
    }

    ModalForms::Holder<TKlantenSamenvoegenForm> form;
};
TYPED_TEST_SUITE(CustomerMergeTest, Engines, EngineNames);

} // namespace

TYPED_TEST(CustomerMergeTest, EveryDocumentOfVanMovesToNaarAndVanIsGone)
{
    auto &form = *this->form;
    type(form, "VanZoekEdit", "10");
    EXPECT_EQ(this->lines(form.VanListBox), (QStringList{"J. Jansen", "Dorpsstraat 1", "1234AB  Ons Dorp"}));
    type(form, "NaarZoekEdit", "20");
    // Missing fields leave their separators behind: the street keeps the space before an absent
    // house number, and the third line is just the two spaces between postcode and place.
    EXPECT_EQ(this->lines(form.NaarListBox), (QStringList{"Jansen", "Dorpstraat ", "  "}));
    {
        // The block ends this recorder before the second one further down is made.
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Klantgegevens samengevoegd!");
        click(form, "SamenvoegenBitBtn");
    }
    // The sums of both customers: 3 + 1 headers and 5 + 1 booking rows.
    EXPECT_EQ(this->carried(20), "4 headers, 6 bookings, there");
    EXPECT_EQ(this->carried(10), "0 headers, 0 bookings, gone");
    EXPECT_EQ(this->carried(30), "1 headers, 1 bookings, there");
    // Nothing of "van" is copied.
    EXPECT_EQ(count(this->db(), "KLANT", "\"Nummer\" = 20 AND \"Straat\" = 'Dorpstraat' AND \"Pc\" IS NULL", {}), 1);
    EXPECT_EQ(text(form, "VanZoekEdit"), "");
    EXPECT_EQ(text(form, "NaarZoekEdit"), "");
    EXPECT_EQ(form.VanListBox->count() + form.NaarListBox->count(), 0);
    EXPECT_TRUE(form.SamenvoegenBitBtn->isEnabled());

    // A customer without documents is only deleted.
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Klantgegevens samengevoegd!");
    this->merge("40", "20");
    EXPECT_EQ(this->carried(40), "0 headers, 0 bookings, gone");
    EXPECT_EQ(this->carried(20), "4 headers, 6 bookings, there");
}

TYPED_TEST(CustomerMergeTest, TheChecksRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char *van, *naar;
        QString message;
        const char *focus;
    };
    // "010" differs from "10" as text but is the same number, so the check for one and the same
    // customer has to compare values.
    const QList<Case> cases = {
        {"", "20", "van klantnummer mag niet leeg zijn!", "VanZoekEdit"},
        {"10", "", "naar klantnummer mag niet leeg zijn!", "NaarZoekEdit"},
        {"99", "20", "van klantnummer niet aanwezig!", "VanZoekEdit"},
        {"10", "99", "naar klantnummer niet aanwezig!", "NaarZoekEdit"},
        {"10", "010", CustomerMerge::SameCustomerMessage, "NaarZoekEdit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.van) + " -> " + c.naar);
        int statements = 0;
        // Adds one for each UPDATE or DELETE and lets reads pass, since the checks may look
        // customers up. A refusal has to leave the count at 0.
        this->db().setStatementObserver([&](const QString &sql, const QVariantList &) {
            statements += sql.startsWith("UPDATE") || sql.startsWith("DELETE");
        });
        PromptRecorder prompts;
        prompts.expect(Kind::Information, c.message);
        this->merge(c.van, c.naar);
        // The whole list is compared, so a second message after the refusal would fail too.
        EXPECT_EQ(prompts.texts(), QStringList{c.message});
        EXPECT_EQ(focusedName(), c.focus);
        EXPECT_EQ(statements, 0);
        // The observer holds a reference to this round's counter, which ends with the loop body.
        this->db().setStatementObserver({});
        EXPECT_EQ(this->carried(10), "3 headers, 5 bookings, there");
    }
}

TYPED_TEST(CustomerMergeTest, AFailureInsideTheMergeLeavesEverythingAsItWas)
{
    // The engine fails on the booking rows, after the headers moved.
    this->db().setStatementObserver([](const QString &sql, const QVariantList &) {
        // Only the UPDATE naming FACTRGL throws; the one on the headers goes through, which leaves
        // the merge half done at the moment of failure.
        if (sql.startsWith("UPDATE") && sql.contains("\"FACTRGL\""))
            throw DatabaseError("disk I/O error");
    });
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "disk I/O error");
        this->merge("10", "20");
        EXPECT_FALSE(prompts.wasShown("samengevoegd"));
    }
    this->db().setStatementObserver({});
    // Three headers under 10 again means the header update was rolled back along with the rest.
    EXPECT_EQ(this->carried(10), "3 headers, 5 bookings, there");
    EXPECT_EQ(this->carried(20), "1 headers, 1 bookings, there");

}

TYPED_TEST(CustomerMergeTest, AReadFailingAfterTheCommitStillSaysMergedAndLeavesTheButtonUsable)
{
    // Once the success text is out, the connection fails on the form's re-read of the customers.
    struct FailAfterMessage : PromptRecorder {
        bool told = false;
        void message(Prompts::Kind kind, const QString &text) override
        {
            PromptRecorder::message(kind, text);
            told = true;
        }
    } prompts;
    prompts.expect(Kind::Information, "Klantgegevens samengevoegd!");
    // The connection error comes as a second message that is not scripted, so it has to be allowed
    // here and is looked for by wasShown() below.
    prompts.allowUnscriptedMessages();
    this->db().setStatementObserver([&](const QString &, const QVariantList &) {
        if (prompts.told)
            throw DatabaseError("server closed the connection");
    });
    this->merge("10", "20");
    // Cleared before carried(), whose own queries would otherwise throw as well.
    this->db().setStatementObserver({});
    // value(0) yields an empty string when nothing was shown, so the comparison fails without an
    // index error. The success text has to come first, ahead of the connection error.
    EXPECT_EQ(prompts.texts().value(0), "Klantgegevens samengevoegd!");
    EXPECT_TRUE(prompts.wasShown("server closed the connection"));
    EXPECT_EQ(this->carried(10), "0 headers, 0 bookings, gone");
    EXPECT_TRUE(this->form->SamenvoegenBitBtn->isEnabled());
}

// Either customer deleted at another workstation after it was shown here: every document stays
// where it was, and the list box shows the customer gone.
TYPED_TEST(CustomerMergeTest, ACustomerDeletedElsewhereStopsTheMergeWithEveryDocumentKept)
{
    struct Case {
        int deleted;
        QString message;
        QListWidget *box;
    };
    auto &form = *this->form;
    // A vanished "naar" gets the same message as an unknown number, while a vanished "van" is
    // reported as a failed deletion.
    const QList<Case> cases = {
        {10, "Verwijderen klant-van niet gelukt; Fout bij lezen klant-van", form.VanListBox},
        {20, "naar klantnummer niet aanwezig!", form.NaarListBox},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted);
        type(form, "VanZoekEdit", "10");
        type(form, "NaarZoekEdit", "20");
        // Deleted only after both numbers were typed, so the form has already shown the customer
        // and must notice the loss during the merge itself.
        this->otherWorkstation()->exec("DELETE FROM \"KLANT\" WHERE \"Nummer\" = ?", {c.deleted});
        PromptRecorder prompts;
        prompts.expect(Kind::Information, c.message);
        click(form, "SamenvoegenBitBtn");
        EXPECT_EQ(prompts.texts().size(), 1);
        // The documents stay under 10 in both rounds, even in the first, where customer 10 itself
        // no longer exists.
        EXPECT_EQ(count(this->db(), SalesTables::Header, "\"Klant\" = 10", {}), 3);
        EXPECT_EQ(count(this->db(), SalesTables::Bookings, "\"Klant\" = 10", {}), 5);
        EXPECT_EQ(count(this->db(), SalesTables::Header, "\"Klant\" = 20", {}), 1);
        EXPECT_EQ(count(this->db(), "KLANT", "\"Nummer\" IN (10, 20)", {}), 1) << "only the other one deleted";
        EXPECT_EQ(c.box->count(), 0) << "shown as gone now";
        // Puts the deleted customer back, because the next round needs both 10 and 20 to exist
        // when it types them.
        addCustomer(this->db(), c.deleted, QStringLiteral("Jansen"));
    }
}

TYPED_TEST(CustomerMergeTest, ALookUpFillsTheNumberFieldEnteredLast)
{
    ModalFormScript forms;
    // One script serves both look-ups below. It searches for "BAK", which finds Bakker, number 30.
    forms.on<TZoekenKlantenForm>([](TZoekenKlantenForm &lookUp) {
        type(lookUp, "KlantenZoekveld1Edit", "BAK");
        click(lookUp, "SelecterenBitBtn");
        return QDialog::Rejected;
    });
    auto &form = *this->form;
    click(form, "ZoekNaamBitBtn"); // "van" at start
    EXPECT_EQ(text(form, "VanZoekEdit"), "30");
    EXPECT_EQ(focusedName(), "VanZoekEdit");
    // Entering this field makes it the target of the next look-up. The choice has to survive the
    // click on the button, and "van" keeps the 30 it already had.
    focus(form, "NaarZoekEdit");
    click(form, "ZoekNaamBitBtn");
    EXPECT_EQ(text(form, "NaarZoekEdit"), "30");
    EXPECT_EQ(text(form, "VanZoekEdit"), "30");
    EXPECT_EQ(focusedName(), "NaarZoekEdit");
    EXPECT_EQ(this->lines(form.NaarListBox).value(0), "Bakker");
}

// Documents name their customer by number: a customer on any of them is merged, never deleted, and
// the form says so before it asks anything.
TYPED_TEST(CustomerMergeTest, TheCustomerFormDeletesOnlyACustomerWithoutDocuments)
{
    addCustomer(this->db(), 50, QStringLiteral("Smit"));
    addBooking(this->db(), 2026005, 2, 50, 1); // a booking row alone names the customer too
    auto customers = ModalForms::create<TOnderhoudKlantGegevensForm>();
    activate(*customers);
    // A refusal expects the error alone, without a question. Otherwise both questions have to be
    // answered with yes, in this order, before the customer goes.
    const auto remove = [&](const char *nummer, bool refused) {
        type(*customers, "ZoekEdit", nummer);
        PromptRecorder prompts;
        if (refused) {
            prompts.expect(Kind::Error, CustomerMerge::CarriesDocumentsMessage);
        } else {
            prompts.expect(Kind::YesNo, "historische gegevens verwijderen ?", Prompts::Answer::Yes);
            prompts.expect(Kind::YesNo, "Doorgaan met verwijderen ?", Prompts::Answer::Yes);
        }
        click(*customers, "VerwijderenBitBtn");
    };
    // 30 has a header and a booking row, 50 only a booking row on the invoice of 30, and 40
    // neither, so only 40 may be deleted.
    remove("30", true);
    remove("50", true);
    EXPECT_EQ(this->carried(30), "1 headers, 1 bookings, there");
    EXPECT_EQ(this->carried(50), "0 headers, 1 bookings, there");
    remove("40", false);
    EXPECT_EQ(this->carried(40), "0 headers, 0 bookings, gone");
}
