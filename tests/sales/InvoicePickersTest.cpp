/*
 * Walks the two dialogs that fetch an existing invoice by number, one to reopen it as a duplicate,
 * the other to make a credit invoice of it. Typing a number loads the customer, total and lines;
 * the continue button then warns, asks or refuses before the invoice entry form opens. That form
 * and the search dialogs are modal, so their behaviour is scripted in forms before the click that
 * opens them, and a PromptRecorder has to be alive when a message is expected.
 */
#include "InvoiceFixture.h"

#include "masterdata/DocumentCopies.h"
#include "masterdata/ZknKlant.h"
#include "sales/DocumentMoves.h"
#include "sales/DuplFact.h"
#include "sales/FacCred.h"
#include "sales/SalesDocuments.h"
#include "sales/ZknFact.h"

#include "platform/ui/DataGrid.h"
#include "shell/Menu.h"
#include "support/ModalFormScript.h"

#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class InvoicePickersTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        addDocument({.nummer = 1, .bedrag = 10});
        addDocument({.nummer = 12, .klant = 1001, .bedrag = 1234.5});
        addDocument({.nummer = 150, .status = 0}); // an open order
        db().exec("INSERT INTO \"RGLONDER\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\", \"Prys\") "
                  "VALUES (12, 1, 'Bel', 1234.5)");
        db().exec("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Prijs\", \"Boeking\") "
                  "VALUES (12, 1, 1001, 1234.5, 'N')");
        // RGL2WIEL refers to the brand by number; this row lets a picker show 3 as Gazelle.
        db().exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, 'Gazelle')");
        db().exec("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"Merk\", \"FrameNr\") VALUES (12, "
                  "2, 3, 'FR9')");
    }
    // Column 2 of the first two-wheeler row: the brand's name in the duplicate picker, its number
    // in the credit picker.
    static QString brandShown(InvoicePicker &picker)
    {
        return picker.Order2WielerDBGrid->model()->index(0, 2).data().toString();
    }
    // gtest builds a new fixture object for each test, so timesShown starts from zero in each.
    ModalFormScript forms;
};

} // namespace

TEST_F(InvoicePickersTest, TypingANumberDigitByDigitShowsThatInvoiceOrNone)
{
    auto form = ModalForms::create<TDuplicaatFactuurForm>();
    activate(*form);
    EXPECT_EQ(InvoerModus, "Duplicaat");
    EXPECT_EQ(text(*form, "ZoekEdit"), "1"); // the first invoice
    // One form goes through the steps in order, so 123 also checks that the name, total and line
    // of 12 are cleared again.
    struct Step {
        const char *typed;
        const char *factuurNummer;
        const char *naam;
        const char *totaal;
        int lines;
    } steps[] = {{"1", "1", "Jansen", "10,00", 0},
                 {"12", "12", "Bakker", "1234,50", 1},
                 {"123", "", "", "", 0},
                 {"150", "", "", "", 0}}; // an open order is no invoice
    for (const Step &s : steps) {
        type(*form, "ZoekEdit", QString::fromLatin1(s.typed));
        EXPECT_EQ(form->FactuurNummer, s.factuurNummer) << s.typed;
        EXPECT_EQ(text(*form, "NaamEdit"), s.naam) << s.typed;
        EXPECT_EQ(text(*form, "TotaalEdit"), s.totaal) << s.typed;
        EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), s.lines) << s.typed;
        // Looks at the first character: an empty string starts with its terminating zero, so the
        // button has to be off for 123 and 150.
        EXPECT_EQ(form->DoorgaanBitButton->isEnabled(), *s.factuurNummer != 0) << s.typed;
    }
    type(*form, "ZoekEdit", "12");
    EXPECT_EQ(brandShown(*form), "Gazelle");
    EXPECT_EQ(form->KlantNummer, "1001");
    EXPECT_EQ(form->FactuurSoort, "P");
    click(*form, "AfsluitenBitBtn");
    EXPECT_EQ(InvoerModus, "");
}

TEST_F(InvoicePickersTest, TheHistoryOpensTheDuplicatePickerOnItsNumberAndAnOpenOrderShowsNothing)
{
    QStringList shown;
    // The picker is created inside DocumentCopies::open, so its fields are read here, while it is
    // shown.
    forms.on<TDuplicaatFactuurForm>([&shown](TDuplicaatFactuurForm &f) {
        shown << f.FactuurNummer + "/" + text(f, "NaamEdit");
        return QDialog::Rejected;
    });
    // Invoice 12 stays while its customer goes, so the name field falls back to a fixed text.
    // Order 150 leaves both parts empty, which gives the bare slash.
    db().exec("DELETE FROM \"KLANT\" WHERE \"Nummer\" = 1001");
    for (const char *number : {"12", "150"})
        EXPECT_TRUE(DocumentCopies::open(DocumentCopies::Kind::Invoice, number));
    EXPECT_EQ(shown, (QStringList{"12/Niet in klantenbestand !!", "/"}));
}

TEST_F(InvoicePickersTest, APostedInvoiceWarnsAndOpensWithItsLinesLocked)
{
    db().exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'j'");
    bool posted = false;
    QString caption;
    forms.on<TInvoerenVerkoopPartForm>([&](TInvoerenVerkoopPartForm &f) {
        posted = f.isPosted();
        caption = f.windowTitle();
        EXPECT_EQ(f.OrderNummer, 12);
        activate(f);
        click(f, "WerkzaamhedenBitButton"); // refused: the lines are locked
        return QDialog::Rejected;
    });
    auto form = ModalForms::create<TDuplicaatFactuurForm>();
    activate(*form);
    type(*form, "ZoekEdit", "12");
    PromptRecorder prompts;
    // The first message comes from the picker, the second from the handler's click on a locked
    // line button.
    prompts.expect(Kind::Information, "Let op factuur is al doorgeboekt naar de Fin.adm !");
    prompts.expect(Kind::Error, SalesDocuments::PostedMessage);
    click(*form, "DoorgaanBitButton");
    EXPECT_TRUE(form->Doorgeboekt);
    EXPECT_TRUE(posted);
    EXPECT_EQ(caption, "Duplicaat/Wijzigen factuur");
    EXPECT_EQ(focusedName(), "ZoekEdit");
}

// A credit invoice, and the invoice it credits, opened as a duplicate can be printed again, nothing
// more: their lines stay.
TEST_F(InvoicePickersTest, ACreditInvoiceAndTheCreditedOneOpenAsADuplicateWithTheirLinesLocked)
{
    const int credit = DocumentMoves::makeCreditInvoice(db(), 12);
    auto form = ModalForms::create<TDuplicaatFactuurForm>();
    activate(*form);
    for (const int number : {credit, 12}) {
        SCOPED_TRACE(number);
        QStringList enabled;
        // Registered anew in each turn, since the handler refers to that turn's number and enabled
        // list.
        forms.on<TInvoerenVerkoopPartForm>([&](TInvoerenVerkoopPartForm &f) {
            EXPECT_EQ(f.OrderNummer, number);
            // findChild goes by object name, so a widget renamed in the form has to be renamed
            // here. Collecting names lets a failure show which control was left enabled.
            for (const char *name : {"NieuweTweewielerBitButton", "GebruikteTweewielerBitButton",
                                     "InruilenTweewielerBitButton", "AccesssoiresBitButton", "WerkzaamhedenBitButton",
                                     "Order2WielerDBGrid", "RglOnderDBGrid", "RglWerkpDBGrid", "DoorgaanBitButton"})
                if (f.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled())
                    enabled << QString::fromLatin1(name);
            return QDialog::Rejected;
        });
        type(*form, "ZoekEdit", QString::number(number));
        click(*form, "DoorgaanBitButton");
        EXPECT_EQ(enabled, QStringList{"DoorgaanBitButton"});
    }
}

TEST_F(InvoicePickersTest, TheNameSearchListsOnlyThatCustomersInvoicesAndTheNumberSearchAllAgain)
{
    QList<QList<int>> listed;
    forms.on<TZoekenKlantenForm>([](TZoekenKlantenForm &f) {
        f.Geselecteerd = true;
        f.GekozenKlant = 1001;
        return QDialog::Accepted;
    });
    // Takes the first invoice listed, so the choice shows the filter too: 12 when limited to
    // customer 1001, otherwise 1.
    forms.on<TZoekenFactuurForm>([&listed](TZoekenFactuurForm &f) {
        listed << f.listedNumbers();
        f.Geselecteerd = true;
        f.GekozenFactuur = f.listedNumbers().first();
        return QDialog::Accepted;
    });
    auto form = ModalForms::create<TFactuurcrediterenForm>();
    activate(*form);
    click(*form, "ZoekenOpNaamBitBtn");
    EXPECT_EQ(form->FilterKlant, 1001);
    EXPECT_EQ(form->FactuurNummer, "12");
    EXPECT_EQ(brandShown(*form), "3"); // the credit picker shows the brand's number
    // Searching by number has to drop the filter left by the name search, or invoice 1 of the
    // other customer would be missing.
    click(*form, "ZoekenOpFactuurBitBtn");
    EXPECT_EQ(form->FilterKlant, 0);
    EXPECT_EQ(form->FactuurNummer, "1");
    EXPECT_EQ(listed, (QList<QList<int>>{{12}, {1, 12}}));
    EXPECT_EQ(focusedName(), "ZoekEdit");
}

TEST_F(InvoicePickersTest, TheCreditPickerAsksMakesAndRefusesASecondCredit)
{
    // Closes the entry form that opens after a successful credit.
    forms.answer<TInvoerenVerkoopPartForm>(QDialog::Rejected);
    auto form = ModalForms::create<TFactuurcrediterenForm>();
    activate(*form);
    EXPECT_EQ(InvoerModus, "Credit");
    type(*form, "ZoekEdit", "12");
    const int headers = count("\"FACTUUR\"");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt u van deze nota een creditnota maken ?", Prompts::Answer::No);
        click(*form, "DoorgaanBitButton");
    }
    EXPECT_EQ(count("\"FACTUUR\""), headers);
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt u van deze nota een creditnota maken ?", Prompts::Answer::Yes);
        prompts.expect(Kind::Information, "Nota crediteren is gereed !");
        click(*form, "DoorgaanBitButton");
    }
    EXPECT_EQ(count("\"FACTUUR\" WHERE \"GecrediteerdeFactuur\" = 12"), 1);
    EXPECT_EQ(forms.timesShown<TInvoerenVerkoopPartForm>(), 1);
    // A second credit and a credit of the credit are refused before the question.
    const int credit =
        db().selectValue("SELECT \"Nummer\" FROM \"FACTUUR\" WHERE \"GecrediteerdeFactuur\" = 12").toInt();
    for (const auto &[number, message] :
         {std::pair{QString("12"), DocumentMoves::AlreadyCreditedMessage},
          std::pair{QString::number(credit), DocumentMoves::CreditOfCreditMessage}}) {
        PromptRecorder prompts;
        // Unscripted messages are let through but still recorded, so comparing texts with a single
        // message also shows that the question was not asked.
        prompts.allowUnscriptedMessages();
        type(*form, "ZoekEdit", number);
        click(*form, "DoorgaanBitButton");
        EXPECT_EQ(prompts.texts(), QStringList{message});
    }
    PromptRecorder prompts;
    type(*form, "ZoekEdit", "");
    prompts.expect(Kind::Information, "Er zijn geen klantgegevens ingevoerd");
    click(*form, "DoorgaanBitButton");
    EXPECT_EQ(forms.timesShown<TInvoerenVerkoopPartForm>(), 1);
}

TEST_F(InvoicePickersTest, ACreditMadeElsewhereWhileTheQuestionIsOpenShowsNoGereed)
{
    // Another workstation credits the invoice while the question is on the screen.
    struct CreditedMeanwhile : PromptRecorder {
        QString dataFolder;
        // The picker asks only after its first check found no credit. Making one here, through a
        // second connection to the same data folder, puts it between that check and the picker's
        // own attempt; the base class then gives the scripted Yes.
        bool yesNo(const QString &text) override
        {
            Database other(ConnectionSettings::sqlite(dataFolder));
            DocumentMoves::makeCreditInvoice(other, 12);
            return PromptRecorder::yesNo(text);
        }
    };
    auto form = ModalForms::create<TFactuurcrediterenForm>();
    activate(*form);
    type(*form, "ZoekEdit", "12");
    CreditedMeanwhile prompts;
    prompts.dataFolder = dataFolder();
    prompts.expect(Kind::YesNo, "Wilt u van deze nota een creditnota maken ?", Prompts::Answer::Yes);
    // Even after Yes the invoice has to be checked again when the credit is made: the existing
    // credit wins, so there is an error, no entry form and still one credit row.
    prompts.expect(Kind::Error, DocumentMoves::AlreadyCreditedMessage);
    click(*form, "DoorgaanBitButton");
    EXPECT_FALSE(prompts.wasShown("gereed"));
    EXPECT_EQ(forms.timesShown<TInvoerenVerkoopPartForm>(), 0);
    EXPECT_EQ(count("\"FACTUUR\" WHERE \"GecrediteerdeFactuur\" = 12"), 1);
}

TEST_F(InvoicePickersTest, AUserWithoutTheRightCannotOpenTheDuplicatePicker)
{
    forms.answer<TDuplicaatFactuurForm>(QDialog::Rejected);
    // The names are granted in lower case and used in capitals below; ANNA getting through shows
    // that case does not matter. PIET does hold a right, but for another function.
    grantRight("piet", "Ordersinvoeren1");
    grantRight("anna", "Duplicaatfactuur1");
    makeMainWindow();
    for (const char *user : {"PIET", "ANNA"}) {
        Hoofdmenu->Gebruiker = QString::fromLatin1(user);
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        DocumentCopies::open(DocumentCopies::Kind::Invoice, "12");
        EXPECT_EQ(prompts.texts(), QString(user) == "PIET"
                                       ? QStringList{"U heeft geen rechten voor deze functie."}
                                       : QStringList{})
            << user;
    }
    // The one showing is ANNA's: PIET was stopped before the picker opened, and no mode is left
    // behind.
    EXPECT_EQ(forms.timesShown<TDuplicaatFactuurForm>(), 1);
    EXPECT_EQ(InvoerModus, "");
}
