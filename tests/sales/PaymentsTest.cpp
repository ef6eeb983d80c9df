/*
 * Drives the payment entry form and compares what it shows with the row stored in BETAAL. Each
 * test starts on invoice 9001 (500, of which 200 paid) with 9002 (1250, nothing paid) next to it.
 * An entry goes from the change button through amount and kind to the save button, and a refused
 * save leaves the form in entry mode. The last test changes the payment behind the form's back to
 * check that a save notices it.
 */
#include "InvoiceFixture.h"

#include "sales/InvBet.h"

#include "platform/ui/RecordNavigator.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class PaymentsTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        addDocument({.nummer = 9001, .bedrag = 500});
        pay(9001, 200, "Pin");
        addDocument({.nummer = 9002, .bedrag = 1250});
        addDocument({.nummer = 150, .status = 0}); // an open order is not stepped to
        // Created after the rows are stored, because the tests expect the form to open on 9001
        // with its figures filled in.
        form = ModalForms::create<TInvoerenbetalingenForm>();
        activate(*form);
    }
    QVariant paid(int invoice)
    {
        return db().selectValue("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {invoice});
    }
    // One whole entry, from the change button to the save button. It does not check that the save
    // succeeded, so the refusal test can use it too.
    void enter(const QString &amount, const QString &kind = QStringLiteral("Kontant"))
    {
        click(*form, "WijzigenBitBtn");
        type(*form, "BetalingEdit", amount);
        choose(*form, "BetaalwijzeComboBox", kind);
        click(*form, "OpslaanBitBtn");
    }
    // In the order total, paid, kind of the recorded payment, still open. For 9001 at the start:
    // 500,00 and 200,00 by Pin leave 300,00.
    QStringList figures()
    {
        return {text(*form, "TotaalEdit"), text(*form, "BetaaldEdit"), text(*form, "BetaalwijzeoudEdit"),
                text(*form, "OpenstaandEdit")};
    }
    ModalForms::Holder<TInvoerenbetalingenForm> form;
};

} // namespace

TEST_F(PaymentsTest, SavingReplacesTheTotalPaidAndShowsWhatIsStillOpen)
{
    EXPECT_EQ(text(*form, "ZoekEdit"), "9001");
    EXPECT_EQ(figures(), (QStringList{"500,00", "200,00", "Pin", "300,00"}));
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    enter("500", "Bank");
    // The amount typed is the new total, not an extra payment: 500 replaces the 200, where adding
    // would have given 700.
    EXPECT_EQ(paid(9001).toDouble(), 500);
    EXPECT_EQ(db().selectValue("SELECT \"Betaalwijze\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 9001"), "Bank");
    EXPECT_EQ(figures(), (QStringList{"500,00", "500,00", "Bank", "0,00"}));
    EXPECT_TRUE(form->WijzigenBitBtn->isEnabled());
    EXPECT_EQ(text(*form, "BetalingEdit"), "");
    EXPECT_EQ(form->BetaalwijzeComboBox->currentIndex(), 0);
}

TEST_F(PaymentsTest, BrowsingWritesNothingAndANegativeAmountIsRecorded)
{
    form->FactuurDBNavigator->nextButton()->click();
    EXPECT_EQ(text(*form, "ZoekEdit"), "9002");
    EXPECT_EQ(figures(), (QStringList{"1.250,00", "0,00", "", "1.250,00"}));
    form->FactuurDBNavigator->lastButton()->click();
    EXPECT_EQ(text(*form, "ZoekEdit"), "9002"); // the open order is not an invoice
    form->FactuurDBNavigator->priorButton()->click();
    type(*form, "ZoekEdit", "150");
    EXPECT_EQ(figures(), (QStringList{"", "", "", ""}));
    EXPECT_FALSE(form->WijzigenBitBtn->isEnabled());
    // Still just the row from SetUp: stepping to 9002, which has no payment, must not create one
    // for it.
    EXPECT_EQ(count("\"BETAAL\""), 1);

    type(*form, "ZoekEdit", "9002");
    enter("-25,5");
    EXPECT_EQ(paid(9002).toDouble(), -25.5);
    // A negative total raises what is open: 1250 - (-25,5) = 1275,50.
    EXPECT_EQ(figures(), (QStringList{"1.250,00", "-25,50", "Kontant", "1.275,50"}));
}

TEST_F(PaymentsTest, AnAmountThatIsNoNumberIsRefusedAndCancellingWritesNothing)
{
    // Both are characters that can occur in an amount but are no number on their own. The cancel
    // at the end of each round lets the next one start from the change button again.
    for (const char *typed : {"-", ","}) {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Ongeldige Waarde!");
        enter(QString::fromLatin1(typed));
        EXPECT_TRUE(form->OpslaanBitBtn->isEnabled()) << typed; // still entering
        click(*form, "AnnulerenBitBtn");
    }
    EXPECT_EQ(paid(9001).toDouble(), 200);
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
}

TEST_F(PaymentsTest, APaymentAddedElsewhereMeanwhileIsReportedNotOverwritten)
{
    click(*form, "WijzigenBitBtn");
    type(*form, "BetalingEdit", "500");
    {
        // A second connection to the same data folder plays the other till. It is closed before
        // the form saves.
        Database till(ConnectionSettings::sqlite(dataFolder()));
        till.exec("UPDATE \"BETAAL\" SET \"Bedrag\" = 260 WHERE \"FactuurNr\" = 9001");
    }
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Warning, "260,00");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(paid(9001).toDouble(), 260);
    EXPECT_EQ(figures(), (QStringList{"500,00", "260,00", "Pin", "240,00"}));
    // The 500 typed earlier is still in the entry box. The refused save has put 260 on the form,
    // so this one finds the stored total unchanged and goes through.
    click(*form, "OpslaanBitBtn"); // saved once the user has seen the new total
    EXPECT_EQ(paid(9001).toDouble(), 500);

    // The same for a first payment made elsewhere on an invoice without one.
    type(*form, "ZoekEdit", "9002");
    click(*form, "WijzigenBitBtn");
    type(*form, "BetalingEdit", "100");
    // Stored after entry began, so the form still assumes that there is no payment. The save must
    // warn and leave the 50 alone.
    pay(9002, 50);
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Warning, "50,00");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(paid(9002).toDouble(), 50);
}
