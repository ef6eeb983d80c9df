/*
 * Tests the two forms around the TEKST table: one to maintain invoice texts and one to look a text
 * up. Tests put rows in directly with SQL, operate a form by the names of its controls, and read
 * the table back to see what was really saved. In the maintenance form Invoegen or Wijzigen starts
 * an edit, which ends with Opslaan or Annuleren. Zoeken opens the look-up as a modal form, and a
 * script registered beforehand plays the user there.
 */
#include "shell/OndTekst.h"
#include "shell/ZknTekst.h"

#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>

using namespace FormDriver;

namespace
{

class TekstTest : public ShellFixture
{
protected:
    void addText(int nummer, const QString &tekst)
    {
        db().exec(QStringLiteral("INSERT INTO \"TEKST\" (\"Nummer\", \"Tekst\") VALUES (?, ?)"),
                  {nummer, tekst});
    }
    // Gives a null value when there is no such row, which is how a test sees that a text is gone.
    QVariant storedText(int nummer)
    {
        return db().selectValue(QStringLiteral("SELECT \"Tekst\" FROM \"TEKST\" WHERE \"Nummer\" = ?"),
                                {nummer});
    }
    int count() { return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"TEKST\"")).toInt(); }
    // The numbers the look-up's grid shows, top to bottom.
    static QList<int> shownNumbers(TZoekenTekstenForm &form)
    {
        QList<int> numbers;
        QAbstractItemModel *model = form.Grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << model->index(row, 0).data().toInt();
        return numbers;
    }
};

} // namespace

TEST_F(TekstTest, NieuwProposesTheHighestNumberPlusOne)
{
    {
        auto form = ModalForms::create<TOnderhoudTekstenForm>();
        activate(*form);
        EXPECT_EQ(form->windowTitle(), "Factuurteksten");
        click(*form, "InvoegenBitBtn");
        EXPECT_EQ(text(*form, "ZoekEdit"), "1"); // empty table
        EXPECT_EQ(focusedName(), "TekstDBEdit");
        click(*form, "AnnulerenBitBtn");
    }
    addText(1, "Bedankt voor uw aankoop");
    addText(2, "Betaling binnen 14 dagen");
    // Leaves 3 and 4 unused: the proposal is the highest number plus one, here 6, and does not
    // fill gaps.
    addText(5, "Gaarne contante betaling");
    auto form = ModalForms::create<TOnderhoudTekstenForm>();
    activate(*form);
    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "6");
    type(*form, "TekstDBEdit", "Garantie volgens de voorwaarden");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
    EXPECT_EQ(storedText(6).toString(), "Garantie volgens de voorwaarden");

    // The proposal may be overwritten; a number that is taken is refused on saving.
    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "7");
    type(*form, "ZoekEdit", "2");
    type(*form, "TekstDBEdit", "Dubbel");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, "Een record met de door u opgegeven nummer bestaat reeds.");
        click(*form, "OpslaanBitBtn");
    }
    // A refused save keeps the form inserting with the typed text intact, so changing just the
    // number to 3 is enough to save "Dubbel".
    EXPECT_EQ(form->state(), MaintenanceForm::State::Inserting);
    EXPECT_EQ(storedText(2).toString(), "Betaling binnen 14 dagen");
    type(*form, "ZoekEdit", "3");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(storedText(3).toString(), "Dubbel");
    // Rows 1, 2, 3, 5 and 6: the refused attempt added nothing.
    EXPECT_EQ(count(), 5);
}

TEST_F(TekstTest, WijzigenAndVerwijderenNeedATextAndAsk)
{
    {
        auto form = ModalForms::create<TOnderhoudTekstenForm>();
        activate(*form);
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Er zijn geen gegevens ingevoerd");
        click(*form, "WijzigenBitBtn");
        EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
    }
    addText(1, "Bedankt voor uw aankoop");
    addText(4, "Betaald");
    auto form = ModalForms::create<TOnderhoudTekstenForm>();
    activate(*form);
    // There are texts in the table, but without a number none is selected, which gives a different
    // message from that for an empty table.
    type(*form, "ZoekEdit", "");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Er is geen Tekst ingevoerd");
        click(*form, "WijzigenBitBtn");
        EXPECT_EQ(form->state(), MaintenanceForm::State::Browsing);
    }
    // Typing a number in browsing mode brings up the text with that number, which Wijzigen and
    // Verwijderen then work on.
    type(*form, "ZoekEdit", "4");
    EXPECT_EQ(text(*form, "TekstDBEdit"), "Betaald");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(focusedName(), "TekstDBEdit");
    type(*form, "TekstDBEdit", "Contant betaald");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(storedText(4).toString(), "Contant betaald");

    PromptRecorder prompts;
    // The question quotes the text as just saved, not the "Betaald" it replaced. Answering No must
    // leave both rows in place.
    prompts.expect(Prompts::Kind::YesNo, "Wilt U Contant betaald verwijderen ?", Prompts::Answer::No);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count(), 2);
    prompts.expect(Prompts::Kind::YesNo, "Wilt U Contant betaald verwijderen ?", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(storedText(4).isNull());
}

TEST_F(TekstTest, LookUpIgnoresCaseAndTakesQuotesAndPercentLiterally)
{
    addText(1, "Bedankt voor uw aankoop");
    addText(2, "betaling binnen 14 dagen");
    addText(3, "100% tevreden of geld terug");
    // Differs from text 3 at the fourth character. If "%" worked as a wildcard, searching for
    // "100%" would find both.
    addText(4, "1005 dagen garantie");
    addText(5, "BETAALD");
    addText(6, "Don't forget");
    addText(7, "Dons");

    auto form = ModalForms::create<TZoekenTekstenForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Zoeken Tekst");
    EXPECT_EQ(shownNumbers(*form), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    type(*form, "TekstenZoekveldEdit", "bet");
    EXPECT_EQ(text(*form, "TekstenZoekveldEdit"), "BET");
    // Matches at the start in either case: "betaling" and "BETAALD", but not "Bedankt", which
    // differs at the third letter.
    EXPECT_EQ(shownNumbers(*form), (QList<int>{2, 5}));
    type(*form, "TekstenZoekveldEdit", "100%");
    EXPECT_EQ(shownNumbers(*form), (QList<int>{3}));
    type(*form, "TekstenZoekveldEdit", "don'");
    // The quote is part of the search text, so "Don't forget" fits and "Dons" does not.
    EXPECT_EQ(shownNumbers(*form), (QList<int>{6}));
    // As a LIKE wildcard the underscore would match any first character and show all seven texts.
    type(*form, "TekstenZoekveldEdit", "_");
    EXPECT_EQ(shownNumbers(*form), QList<int>{});
    type(*form, "TekstenZoekveldEdit", "");
    EXPECT_EQ(shownNumbers(*form).size(), 7);

    type(*form, "TekstenZoekveldEdit", "betaa");
    // "betaa" fits just text 5, as "betaling" has an l in fifth place. Return takes the current
    // row, so no arrow key is needed first.
    pressKey(*form, "TekstenZoekveldEdit", Qt::Key_Return);
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenNummer, 5);
}

TEST_F(TekstTest, ZoekenInTheMaintenanceFormShowsTheChosenText)
{
    addText(1, "Bedankt voor uw aankoop");
    addText(2, "Betaling binnen 14 dagen");
    ModalFormScript forms;
    // Has to be registered before the click on Zoeken, because that click does not return until
    // the modal form is closed.
    forms.on<TZoekenTekstenForm>([](TZoekenTekstenForm &f) {
        type(f, "TekstenZoekveldEdit", "beta");
        pressKey(f, "TekstenZoekveldEdit", Qt::Key_Return);
        return QDialog::Accepted;
    });
    auto form = ModalForms::create<TOnderhoudTekstenForm>();
    activate(*form);
    click(*form, "ZoekenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
    EXPECT_EQ(text(*form, "TekstDBEdit"), "Betaling binnen 14 dagen");

    // The second look-up is closed without a choice. The maintenance form must then keep showing
    // text 2 and not jump to GekozenNummer, which is 0.
    forms.on<TZoekenTekstenForm>([](TZoekenTekstenForm &f) {
        click(f, "AfsluitenBitBtn");
        EXPECT_FALSE(f.Geselecteerd);
        EXPECT_EQ(f.GekozenNummer, 0);
        return QDialog::Rejected;
    });
    click(*form, "ZoekenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
}

TEST_F(TekstTest, NumbersBeyondFourDigitsAreProposedTypedAndRefusedPastTheKey)
{
    addText(9999, "Laatste van vier cijfers");
    PromptRecorder prompts;
    auto form = ModalForms::create<TOnderhoudTekstenForm>();
    activate(*form);
    click(*form, "InvoegenBitBtn");
    // The proposal goes on past four digits, and the number field has to have room for the fifth.
    EXPECT_EQ(text(*form, "ZoekEdit"), "10000");
    type(*form, "TekstDBEdit", "Vijf cijfers");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(storedText(10000).toString(), "Vijf cijfers");

    // The key holds 32767: a larger number is refused with a message and nothing is written.
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "40000");
    // 32767 is the largest signed 16-bit number. The refusal has to come as a message that names
    // the limit, not as a database error.
    prompts.expect(Prompts::Kind::Error, "Het nummer 40000 is te groot; het mag hoogstens 32767 zijn.");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), MaintenanceForm::State::Inserting);
    // Just 9999 and 10000 are there. The form is still inserting, so the edit is cancelled before
    // the test ends.
    EXPECT_EQ(count(), 2);
    click(*form, "AnnulerenBitBtn");
}
