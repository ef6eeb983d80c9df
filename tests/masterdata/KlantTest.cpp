/*
 * Drives the customer maintenance form through its widgets and checks the result in the KLANT
 * table, the number counter and the prompts shown. A typical test seeds rows, opens the form with
 * openForm, types and clicks by widget name, then reads the stored fields back. Prompts have to be
 * queued on a PromptRecorder before the click or keystroke that raises them. The globals
 * OpenVanuitOrder and ZoekBron steer how the form opens, so they are set before openForm and reset
 * in TearDown. The account number rule is also tested directly, without a form.
 */
#include "masterdata/BankAccount.h"
#include "masterdata/CustomerFormOpener.h"
#include "masterdata/klant.h"

#include "MasterDataFixture.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/RecordingLabelService.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{

class KlantTest : public MasterDataFixture
{
protected:
    // These globals outlive a test. Left set, they would make the form of a later test open as if
    // an order had asked for it.
    void TearDown() override
    {
        OpenVanuitOrder = false;
        ZoekBron.clear();
        MasterDataFixture::TearDown();
    }
    // extraFields is pasted straight after "Naam", so it must start with a comma and name as many
    // columns as extra has values. With ", \"Rekeningnummer\"" and one value the statement ends in
    // VALUES (?, ?, ?).
    void addCustomer(int nummer, const QString &naam, const QString &extraFields = {}, const QVariantList &extra = {})
    {
        QVariantList values{nummer, naam};
        values << extra;
        QString marks;
        for (int i = 0; i < extra.size(); ++i)
            marks += QStringLiteral(", ?");
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\"%1) VALUES (?, ?%2)").arg(extraFields, marks),
                  values);
    }
    void addPlace(int postcode, const QString &plaats)
    {
        db().exec(QStringLiteral("INSERT INTO \"PLAATS\" (\"Postcode\", \"Plaats\") VALUES (?, ?)"), {postcode, plaats});
    }
    // Returns -1 when there is no counter yet, which lets a test tell "no number was ever taken"
    // from a first number of 1.
    int customerCounter() { return currentCounter(db(), SystemCounters::Customer).value_or(-1); }
    // The form picks up its starting customer and settings while opening, so rows, ini values and
    // the opener globals belong before this call. The caller owns the returned holder.
    ModalForms::Holder<TOnderhoudKlantGegevensForm> openForm()
    {
        auto form = ModalForms::create<TOnderhoudKlantGegevensForm>();
        activate(*form);
        return form;
    }
};

// The sales order form as the customer form sees it.
class OrderFormStandIn : public CustomerFormOpener
{
public:
    // The number the customer form starts on, as text. Fill it before the form opens; the answer
    // travels back through the inherited KlantUitOnderhoud.
    QString zoekEdit;
    QString ZoekEditText() const override { return zoekEdit; }
};

} // namespace

// The number is taken on the click, not on saving: the counter is already 1 while nothing is
// stored. Cancelling does not turn it back, so the next new customer gets 2 and number 1 stays a
// gap.
TEST_F(KlantTest, NieuwTakesTheCounterAtOnceAndACancelledNumberIsNotGivenAgain)
{
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Klantgegevens");
    EXPECT_FALSE(form->ZoekenBitBtn->isVisible());
    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
    EXPECT_EQ(customerCounter(), 1);
    EXPECT_EQ(focusedName(), "VoorNaamDBEdit");
    // While inserting, the buttons that would leave the record or move to another one must be off,
    // or the half-entered customer could be lost.
    for (const char *off : {"InvoegenBitBtn", "WijzigenBitBtn", "AfsluitenBitBtn", "VerwijderenBitBtn",
                            "ZoekNaamBitBtn", "ZoekBarcodeBitBtn", "HistorieBitBtn", "KlantenDBNavigator"})
        EXPECT_FALSE(findWidget(*form, off)->isEnabled()) << off;
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(customerCounter(), 1);

    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
    {
        PromptRecorder prompts;
        // A missing name stops the save and puts the focus on the name field. The insert stays
        // open, so the second attempt still stores number 2.
        prompts.expect(Kind::Information, "U moet een naam invullen!");
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(focusedName(), "NaamDBEdit");
    }
    type(*form, "NaamDBEdit", "Jansen");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(stored("KLANT", "Nummer", 2, "Naam").toString(), "Jansen");
    EXPECT_EQ(count("KLANT"), 1);
}

TEST_F(KlantTest, NieuwWithoutACounterShowsTheEngineAndStaysBrowsing)
{
    auto form = openForm();
    // Dropped after the form has opened, so that the failure comes from taking the number and not
    // from opening the form.
    db().exec(QStringLiteral("DROP TABLE \"SYSTEEM\""));
    PromptRecorder prompts;
    // A fragment of the message is enough for the recorder; here the table name shows that the
    // database's own error text reaches the user.
    prompts.expect(Kind::Error, "SYSTEEM");
    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    // A failed insert must leave the buttons usable, or the user could neither close the form nor
    // try again.
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
    EXPECT_TRUE(form->InvoegenBitBtn->isEnabled());
}

TEST_F(KlantTest, WijzigenOnAnEmptyFileAsksToAdd)
{
    auto form = openForm();
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Er zijn nog geen Klanten ingevoerd !\n\nWilt u nu toevoegen?", Prompts::Answer::No);
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_TRUE(form->AfsluitenBitBtn->isEnabled());
    EXPECT_TRUE(form->InvoegenBitBtn->isEnabled());
    // Answering No must not use up a number. Answering Yes below follows the same path as the new
    // button and takes number 1.
    EXPECT_EQ(customerCounter(), -1);

    prompts.expect(Kind::YesNo, "Wilt u nu toevoegen?", Prompts::Answer::Yes);
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
}

TEST_F(KlantTest, AnUnknownNumberBlanksThePanelUntilTheFieldIsLeft)
{
    // Customer 1 has a place, a mail code and a remark, so that blanking can be seen in an edit, a
    // check box and the memo.
    addCustomer(1, "Jansen", ", \"Plaats\", \"Mailcode3\", \"Opmerking\"", {"Groningen", 1, "Vaste klant"});
    addCustomer(2, "Bakker");
    auto form = openForm();
    type(*form, "ZoekEdit", "1");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Jansen");
    EXPECT_TRUE(form->Mail3CheckBox->isChecked());
    EXPECT_FALSE(form->Mail1CheckBox->isChecked());
    EXPECT_EQ(form->OpmerkingDBMemo->toPlainText(), "Vaste klant");

    type(*form, "ZoekEdit", "17");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "");
    EXPECT_EQ(text(*form, "PlaatsDBEdit"), "");
    EXPECT_FALSE(form->Mail3CheckBox->isChecked());
    EXPECT_EQ(form->OpmerkingDBMemo->toPlainText(), "");
    // Blanking touches the widgets only; the row of the customer shown before keeps its values.
    EXPECT_EQ(stored("KLANT", "Nummer", 1, "Naam").toString(), "Jansen");

    // Moving the focus away gives up the unknown number and brings back the last customer found,
    // 1.
    focus(*form, "ZoekNaamBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Jansen");
    EXPECT_TRUE(form->Mail3CheckBox->isChecked());

    // Changing after a blank panel changes the customer shown, with its own values.
    type(*form, "ZoekEdit", "17");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Jansen");
    // Saved without any edit. Had the blanks still been in the widgets, this would have wiped the
    // place and the remark.
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("KLANT", "Nummer", 1, "Plaats").toString(), "Groningen");
    EXPECT_EQ(stored("KLANT", "Nummer", 1, "Opmerking").toString(), "Vaste klant");
}

TEST_F(KlantTest, ChangingKeepsTheNumberTheDocumentsCarry)
{
    addCustomer(1, "Jansen");
    auto form = openForm();
    type(*form, "ZoekEdit", "1");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Changing);
    EXPECT_EQ(focusedName(), "VoorNaamDBEdit");
    EXPECT_FALSE(EditForm::takesInput(form->ZoekEdit));
    // setText gets past the closed field. The save must still go to customer 1, so the key comes
    // from the record being changed and not from what the edit shows.
    form->ZoekEdit->setText("77");
    type(*form, "VoorNaamDBEdit", "Piet");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("KLANT", "Nummer", 1, "VoorNaam").toString(), "Piet");
    EXPECT_EQ(count("KLANT"), 1);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");

    // While inserting the number stays editable: a number that is taken is refused.
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "1");
    type(*form, "NaamDBEdit", "Bakker");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Het opgegeven nummer bestaat reeds.");
    click(*form, "OpslaanBitBtn");
    // The insert stays open with the focus on the number, so the user can pick another one without
    // typing the name again.
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(focusedName(), "ZoekEdit");
}

// The place is looked up when the postcode field is left, by the first four characters as a
// number, and takes the first PLAATS row at or above it. "97" shows why four digits are demanded:
// read as the number 97 it would find 1011, Amsterdam.
TEST_F(KlantTest, PostcodeFillsAnEmptyPlaceOnlyFromFourDigits)
{
    addPlace(9711, "Groningen");
    addPlace(9718, "Groningen-Zuid");
    addPlace(1011, "Amsterdam");
    struct Case {
        const char *postcode;
        const char *placeBefore;
        const char *placeAfter;
    };
    const Case cases[] = {
        {"9712 AB", "", "Groningen-Zuid"}, // the first row at or above 9712
        {"9711AB", "", "Groningen"},
        {"9712AB", "Haren", "Haren"}, // a place typed is never overwritten
        {"AB12", "", ""},             // no four digits: no place at all
        {"97", "", ""},
        {"9999XX", "", ""}, // above every row
    };
    auto form = openForm();
    click(*form, "InvoegenBitBtn");
    for (const Case &c : cases) {
        // The form is reused for the cases, so the place is set first each time; a place filled by
        // the previous case would otherwise count as typed and block the lookup.
        type(*form, "PlaatsDBEdit", c.placeBefore);
        type(*form, "PostCodeDBEdit", c.postcode);
        focus(*form, "PlaatsDBEdit");
        EXPECT_EQ(text(*form, "PlaatsDBEdit"), c.placeAfter) << c.postcode;
    }
    type(*form, "PlaatsDBEdit", "");
    type(*form, "PostCodeDBEdit", "1011ab");
    EXPECT_EQ(text(*form, "PostCodeDBEdit"), "1011AB");
    focus(*form, "PlaatsDBEdit");
    EXPECT_EQ(text(*form, "PlaatsDBEdit"), "Amsterdam");
    // The focus was sent to the place, but once the lookup has filled it the form moves on to the
    // next field.
    EXPECT_EQ(focusedName(), "KengetalDBEdit");
}

// An empty message means the number is accepted. The digit check applies at any length, so "12a"
// is refused, while the weighing applies to nine digits. Lowering the last digit of 123456789 by
// one lowers the sum to 164 = 14 x 11 + 10, which fails. Nine zeros give 0, which is divisible by
// 11 and passes.
TEST_F(KlantTest, AccountTestWeighsNineDigitsAndLeavesGiroNumbers)
{
    const QString notGood = "Rekeningnummer niet goed!!!";
    const QString elevenTest = "Rekeningnummer voldoet niet aan de 11-proef!!!";
    const QList<QPair<QString, QString>> cases = {
        {"", ""},
        {"123456789", ""},           // 9x1 + 8x2 + ... + 1x9 = 165 = 15 x 11
        {"123456788", elevenTest},   // 164
        {"12345678", ""},            // eight characters: a giro number, not tested
        {"1", ""},
        {"12a", notGood},
        {"-12345678", notGood},      // nine characters that are not all digits
        {"1234 5678", notGood},
        {"000000000", ""},
    };
    for (const auto &[account, message] : cases)
        EXPECT_EQ(bankAccountMessage(account), message) << account.toStdString();
}

TEST_F(KlantTest, AccountIsTestedWhileTypingInTheAccountMailAndBarcodeFields)
{
    // Seeded straight into the table, so the form meets a failing account number that nobody typed
    // in this session.
    addCustomer(1, "Jansen", ", \"Rekeningnummer\"", {"123456788"});
    auto form = openForm();
    type(*form, "ZoekEdit", "1");
    click(*form, "WijzigenBitBtn");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Rekeningnummer voldoet niet aan de 11-proef!!!");
        // Typing in the mail field tests the account number and sends the focus back to it, yet
        // the typed text is kept and stored below.
        type(*form, "EMailDBEdit", "jan@");
        EXPECT_EQ(focusedName(), "BankRekDBEdit");
        // Warned once: the user may leave the field and save what fails the test.
        type(*form, "BarcodeDBEdit", "8712");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(stored("KLANT", "Nummer", 1, "EMail").toString(), "jan@");
    EXPECT_EQ(form->state(), State::Browsing);

    click(*form, "WijzigenBitBtn");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Rekeningnummer niet goed!!!");
    type(*form, "BankRekDBEdit", "12a");
    // Nine characters is the longest number the test can weigh, so the field takes no more.
    EXPECT_EQ(form->BankRekDBEdit->maxLength(), 9);
    type(*form, "BankRekDBEdit", "123456789");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(stored("KLANT", "Nummer", 1, "Rekeningnummer").toString(), "123456789");
}

TEST_F(KlantTest, MailCodesShowAndStoreBoxesOneToFour)
{
    // Written before the form opens, because the captions come from the ini file. Box 2 has no
    // entry and stays blank; box 5 has a fixed caption and is disabled.
    writeIni("DEFAULTS", "MAILCODE1", "Nieuwsbrief");
    auto form = openForm();
    EXPECT_EQ(form->Mail1CheckBox->text(), "Nieuwsbrief");
    EXPECT_EQ(form->Mail2CheckBox->text(), "");
    EXPECT_EQ(form->Mail5CheckBox->text(), "mailcode 5");
    EXPECT_FALSE(form->Mail5CheckBox->isEnabled());
    click(*form, "InvoegenBitBtn");
    type(*form, "NaamDBEdit", "Jansen");
    setChecked(*form, "Mail1CheckBox", true);
    setChecked(*form, "Mail4CheckBox", true);
    click(*form, "OpslaanBitBtn");
    const QList<int> codes = {stored("KLANT", "Nummer", 1, "Mailcode1").toInt(),
                              stored("KLANT", "Nummer", 1, "Mailcode2").toInt(),
                              stored("KLANT", "Nummer", 1, "Mailcode3").toInt(),
                              stored("KLANT", "Nummer", 1, "Mailcode4").toInt()};
    EXPECT_EQ(codes, (QList<int>{1, 0, 0, 1}));
    // toInt turns a null into 0 as well, so the list above cannot show that an unticked box is
    // stored as a real 0. This line does.
    EXPECT_FALSE(stored("KLANT", "Nummer", 1, "Mailcode2").isNull());
}

TEST_F(KlantTest, TheOpenerGetsTheNewCustomerAndStartsTheFormOnItsOwn)
{
    addCustomer(4, "Bakker");
    OrderFormStandIn order;
    // The order form registers under a name, and ZoekBron selects it by that name.
    CustomerFormOpener::install("Verkoop", &order);
    OpenVanuitOrder = true;
    ZoekBron = "Verkoop";
    order.zoekEdit = "4";
    auto form = openForm();
    EXPECT_EQ(text(*form, "ZoekEdit"), "4");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Bakker");
    EXPECT_EQ(order.KlantUitOnderhoud, "4");

    click(*form, "InvoegenBitBtn");
    // The new number goes back at once, before saving. It is 1 although customer 4 exists, because
    // it comes from the counter and not from the highest number in the table.
    EXPECT_EQ(order.KlantUitOnderhoud, "1");
    type(*form, "NaamDBEdit", "Jansen");
    click(*form, "OpslaanBitBtn");
    focus(*form, "ZoekNaamBitBtn");
    EXPECT_EQ(order.KlantUitOnderhoud, "1");

    // Without OpenVanuitOrder nothing goes back.
    OpenVanuitOrder = false;
    // Customer 4 is shown again, but the order form keeps the 1 it was given last.
    type(*form, "ZoekEdit", "4");
    EXPECT_EQ(order.KlantUitOnderhoud, "1");
}

// Both questions need a Yes. The first round answers Yes and then No and leaves two rows; the
// second round answers Yes twice.
TEST_F(KlantTest, DeletingAsksTwiceAndRemovesOnlyTheCustomer)
{
    addCustomer(1, "Jansen");
    addCustomer(2, "Bakker");
    auto form = openForm();
    type(*form, "ZoekEdit", "2");
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U 2. Bakker en al zijn/haar historische gegevens verwijderen ?",
                   Prompts::Answer::Yes);
    prompts.expect(Kind::YesNo,
                   "Verwijderen kan gevolgen hebben voor de management info (b.v. omzet) !  Doorgaan met verwijderen ?",
                   Prompts::Answer::No);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("KLANT"), 2);

    prompts.expect(Kind::YesNo, "Bakker", Prompts::Answer::Yes);
    prompts.expect(Kind::YesNo, "Doorgaan met verwijderen ?", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("KLANT"), 1);
    // After the delete the form moves to the remaining customer instead of showing the removed
    // one.
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
}

TEST_F(KlantTest, AddressLabelFromTheEditsOnScreen)
{
    addCompany();
    writeIni("DYMO", "LABELPRINTER", "JA");
    makeMainWindow();
    // The stray spaces are deliberate: name, first name and street must be trimmed before they are
    // joined, giving "J. Jansen" and "Vismarkt 12a".
    addCustomer(1, " Jansen ", ", \"VoorNaam\", \"Straat\", \"Hsnr\", \"Pc\", \"Plaats\"",
                {"  J.", "Vismarkt ", "12a", "9712AB", "Groningen"});
    addCustomer(2, "Bakker");
    LabelServiceRecording labels;
    auto form = openForm();
    type(*form, "ZoekEdit", "1");
    click(*form, "AdreslabelBitBtn");
    EXPECT_EQ(labels->texts.value("Adres"), "J. Jansen\rVismarkt 12a\r9712AB  Groningen");
    type(*form, "ZoekEdit", "2");
    click(*form, "AdreslabelBitBtn");
    // Without a first name there is no leading space, but the space between street and number and
    // the two between postcode and place remain, so empty fields still give three lines.
    EXPECT_EQ(labels->texts.value("Adres"), "Bakker\r \r  ");
    EXPECT_EQ(labels->printed, (QList<int>{1, 1}));

    PromptRecorder prompts;
    labels->failPrint = true;
    prompts.expect(Kind::Information, "Adresgegeven versturen naar Dymo is mislukt !");
    click(*form, "AdreslabelBitBtn");
    // The button must be usable again after a failed print, so the user can retry.
    EXPECT_TRUE(form->AdreslabelBitBtn->isEnabled());
}
