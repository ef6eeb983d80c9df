/*
 * Works the catalogue maintenance form as a user would: finding a row by supplier and code,
 * changing, adding and deleting rows, using the look-up forms, and copying a description to
 * another row. Results are checked both on the form and in the Catalogi table, because an edit may
 * show something that was never stored. Look-ups and messages are scripted before the click that
 * opens them, since that click does not return until they are closed.
 */
#include "stock/OndCat.h"
#include "stock/ZknCatBC.h"
#include "stock/ZknCatLv.h"
#include "stock/ZknCatOm.h"
#include "stock/ZknCatTk.h"

#include "CatalogueFixture.h"
#include "platform/ui/ModalForms.h"
#include "shell/MenuRegistry.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;
using State = MaintenanceForm::State;

namespace
{

class CatalogiTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // KT9001 exists under two suppliers on purpose: a row is identified by supplier and code
        // together, and a test that looked at the code alone would find the wrong one.
        addCatalogueRow("AB-100", "JUN", "Buitenband 28 x 1 5/8", "8712340001037", 17.95, 9.8);
        addCatalogueRow("KT9001", "KRU", "Ketting 9-speed", "8715560001450", 22.95, 11.4);
        addCatalogueRow("KT9001", "SHI", "Ketting Shimano", "", 24.95, 12.9);
    }
    // Returns each row as supplier/code/description. The query gives no order, so the list is
    // sorted here and can be compared as a whole.
    QStringList stored()
    {
        QStringList rows;
        for (const SqlRow &row :
             db().select("SELECT \"LevKey\", \"Code\", \"Omschrijving\" FROM \"Catalogi\""))
            rows << row.value(0).toString() + "/" + row.value(1).toString() + "/" + row.value(2).toString();
        rows.sort();
        return rows;
    }
};

} // namespace

TEST_F(CatalogiTest, ATypedKeyFindsItsRowIgnoringCaseAndAnUnknownOneBlanksTheDataEdits)
{
    auto form = ModalForms::create<TOnderhoudCatalogiForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Onderhoud catalogi");
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    EXPECT_FALSE(panelTakesInput(form->GegevensPanel));
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());

    // Typed in lower case; once the row is found the edits show the key as it is stored.
    type(*form, "ZoekEditLev", "kru");
    type(*form, "ZoekEditArt", "kt9001");
    EXPECT_EQ(text(*form, "ZoekEditLev"), "KRU");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Ketting 9-speed");
    EXPECT_EQ(text(*form, "VerkoopprijsDBEdit"), "22,95");
    EXPECT_EQ(text(*form, "InkoopprijsDBEdit"), "11,40");

    // No row has this code. The data edits go blank, and the checks on the table below make sure
    // that the blanking was not written to the row shown before.
    type(*form, "ZoekEditArt", "KT9002");
    for (const char *edit :
         {"OmschrijvingDBEdit", "BarcodeDBEdit", "VerkoopprijsDBEdit", "InkoopprijsDBEdit"})
        EXPECT_EQ(text(*form, edit), "") << edit;
    EXPECT_EQ(catalogueValue("KT9001", "KRU", "Omschrijving").toString(), "Ketting 9-speed");
    EXPECT_EQ(catalogueValue("KT9001", "KRU", "VerkoopPrijs").toDouble(), 22.95);

    // From the unknown KRU/KT9002 the next row in order of supplier and code is SHI/KT9001, and
    // both key edits follow it.
    click(*form, "NextButton");
    EXPECT_EQ(text(*form, "ZoekEditLev"), "SHI");
    EXPECT_EQ(text(*form, "ZoekEditArt"), "KT9001");
}

// Takes one form through a change, an insert with every refusal on the way, and a delete. The
// steps build on each other: the row added halfway is the one deleted at the end, which brings the
// count from 4 back to 3.
TEST_F(CatalogiTest, AChangeKeepsTheStoredKeyAndANewRowNeedsAFreeKeyAndADescription)
{
    auto form = ModalForms::create<TOnderhoudCatalogiForm>();
    activate(*form);
    PromptRecorder prompts;
    type(*form, "ZoekEditLev", "jun");
    type(*form, "ZoekEditArt", "ab-100");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Changing);
    EXPECT_EQ(focusedName(), "OmschrijvingDBEdit");
    EXPECT_FALSE(form->ZoekEditArt->isEnabled());
    EXPECT_FALSE(form->VerwijderenBitBtn->isEnabled());
    EXPECT_FALSE(form->ZoekenTekstBitBtn->isEnabled());
    // A decimal point is accepted and shown as a comma.
    type(*form, "VerkoopprijsDBEdit", "18.50");
    EXPECT_EQ(text(*form, "VerkoopprijsDBEdit"), "18,50");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    // Stored under its own key, not the lower-case one typed to find it.
    EXPECT_EQ(catalogueValue("AB-100", "JUN", "VerkoopPrijs").toDouble(), 18.5);
    EXPECT_EQ(stored().first(), "JUN/AB-100/Buitenband 28 x 1 5/8");
    EXPECT_EQ(text(*form, "ZoekEditArt"), "AB-100");

    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEditLev"), "");
    EXPECT_EQ(text(*form, "VerkoopprijsDBEdit"), "0,00");
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    type(*form, "ZoekEditLev", "SHI");
    type(*form, "ZoekEditArt", "KT9001");
    // SHI/KT9001 is taken already, but the missing description is reported first; the key is only
    // refused on the next attempt.
    prompts.expect(Kind::Information, "U moet een omschrijving invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "OmschrijvingDBEdit");
    type(*form, "OmschrijvingDBEdit", "Ketting dubbel");
    prompts.expect(Kind::Error, "Het ingegeven artikel bestaat reeds");
    click(*form, "OpslaanBitBtn");
    // A refused save keeps the form inserting with what was typed, so the user only has to correct
    // the key.
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    type(*form, "ZoekEditArt", "");
    prompts.expect(Kind::Information, "U moet een leverancier en/of artikelnummer invullen!");
    click(*form, "OpslaanBitBtn");
    type(*form, "ZoekEditArt", "kt9001-b");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(catalogueValue("kt9001-b", "SHI", "Omschrijving").toString(), "Ketting dubbel");
    EXPECT_EQ(count("Catalogi"), 4);

    // No such row exists, so both changing and deleting must be refused without the form leaving
    // its browsing state.
    type(*form, "ZoekEditLev", "HUL");
    type(*form, "ZoekEditArt", "X");
    prompts.expect(Kind::Information, "Geen juist artikel geselecteerd !");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    prompts.expect(Kind::Information, "Geen juist artikel geselecteerd !");
    click(*form, "VerwijderenBitBtn");
    // Typed in capitals, while the row was saved as kt9001-b: the search ignores case here too.
    type(*form, "ZoekEditLev", "SHI");
    type(*form, "ZoekEditArt", "KT9001-B");
    prompts.expect(Kind::YesNo, "Wilt U dit artikel verwijderen ?", Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("Catalogi"), 3);
}

// With no rows at all there is another message than for an unknown key, and no question is put,
// since only the information box is scripted.
TEST_F(CatalogiTest, DeletingFromAnEmptyCatalogueAsksNothing)
{
    db().exec("DELETE FROM \"Catalogi\"");
    auto form = ModalForms::create<TOnderhoudCatalogiForm>();
    activate(*form);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er zijn geen gegevens ingevoerd");
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(focusedName(), "ZoekEditLev");
}

TEST_F(CatalogiTest, TheLookUpsPositionTheFormOnTheChosenRow)
{
    ModalFormScript forms;
    forms.on<TZoekenOmschrijvingCatalogiForm>([](TZoekenOmschrijvingCatalogiForm &f) {
        // The s is needed: "ketting" alone would also fit the KRU row, "ketting s" only fits
        // Ketting Shimano.
        type(f, "OmschrijvingZoekveldEdit", "ketting s");
        click(f, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    forms.on<TZoekenBarcodeCatalogiForm>([](TZoekenBarcodeCatalogiForm &f) {
        type(f, "BarcodeZoekveldEdit", "8712340001037");
        // The Return key makes the choice here, without a click on a select button.
        pressKey(f, "BarcodeZoekveldEdit", Qt::Key_Return);
        return QDialog::Accepted;
    });
    forms.on<TZoekenLeverancierCatalogiForm>([](TZoekenLeverancierCatalogiForm &f) {
        type(f, "LevKeyZoekveldEdit", "KRU");
        click(f, "FilterBitBtn");
        click(f, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    forms.on<TZoekenTekstCatalogiForm>([](TZoekenTekstCatalogiForm &f) {
        // The form forgot the text of an earlier word search when it became active again.
        EXPECT_EQ(text(f, "OmschrijvingZoekveldEdit"), "");
        click(f, "AfsluitenBitBtn");
        return QDialog::Rejected;
    });
    // Left over from an earlier search, as another form could have done. The handler above finds
    // the edit empty because activating the form clears it.
    LaatsteZoekTekst = QStringLiteral("band");
    auto form = ModalForms::create<TOnderhoudCatalogiForm>();
    activate(*form);
    struct Case {
        const char *button;
        QString levKey, code;
    };
    // The order matters: the last look-up is closed without a choice, so it must leave the KRU row
    // that the third one selected.
    for (const Case &c :
         {Case{"ZoekenOmschrBitBtn", "SHI", "KT9001"}, Case{"ZoekenBarcodeBitBtn", "JUN", "AB-100"},
          Case{"ZoekenLeverBitBtn", "KRU", "KT9001"}, Case{"ZoekenTekstBitBtn", "KRU", "KT9001"}}) {
        click(*form, c.button);
        EXPECT_EQ(text(*form, "ZoekEditLev") + "/" + text(*form, "ZoekEditArt"), c.levKey + "/" + c.code)
            << c.button;
        EXPECT_EQ(focusedName(), "ZoekEditLev") << c.button;
    }
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Ketting 9-speed");
}

// Copies the description being typed for one row to another row found by a word search, and checks
// that the rest of the catalogue stays as it is.
TEST_F(CatalogiTest, TheDescriptionCopyChangesOnlyTheChosenRowAndMessagesLeaveTheEditUsable)
{
    ModalFormScript forms;
    QString searched = QStringLiteral("shimano");
    // The text is captured by reference, because this handler answers both searches of the test
    // and the second one needs another word.
    forms.on<TZoekenTekstCatalogiForm>([&searched](TZoekenTekstCatalogiForm &f) {
        type(f, "OmschrijvingZoekveldEdit", searched);
        click(f, "StartBitBtn");
        click(f, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    auto form = ModalForms::create<TOnderhoudCatalogiForm>();
    activate(*form);
    type(*form, "ZoekEditLev", "KRU");
    type(*form, "ZoekEditArt", "KT9001");
    click(*form, "WijzigenBitBtn");
    type(*form, "OmschrijvingDBEdit", "Ketting 9-speed 114 schakels");
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U de omschrijving van SHI/KT9001 aanpassen?", Answer::Yes);
    click(*form, "OverbrengenBitBtn");
    // Only the SHI row has the new text at this point. The KRU row being changed still has its old
    // description, as the copy does not save it.
    EXPECT_EQ(stored(), (QStringList{"JUN/AB-100/Buitenband 28 x 1 5/8", "KRU/KT9001/Ketting 9-speed",
                                     "SHI/KT9001/Ketting 9-speed 114 schakels"}));

    // Coming back to the form while a row is being changed (a look-up or message closed) keeps the
    // panel and the focus as the user left them.
    focus(*form, "BarcodeDBEdit");
    // A second dialog takes the activation away, so that activating the form again runs the same
    // handling as at its opening, which must not reset a change in progress.
    QDialog other;
    activate(other);
    activate(*form);
    EXPECT_EQ(form->state(), State::Changing);
    EXPECT_TRUE(panelTakesInput(form->GegevensPanel));
    EXPECT_EQ(focusedName(), "BarcodeDBEdit");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(catalogueValue("KT9001", "KRU", "Omschrijving").toString(), "Ketting 9-speed 114 schakels");

    // A copy the user declines changes nothing.
    click(*form, "WijzigenBitBtn");
    type(*form, "OmschrijvingDBEdit", "Anders");
    searched = QStringLiteral("buitenband");
    prompts.expect(Kind::YesNo, "Wilt U de omschrijving van JUN/AB-100 aanpassen?", Answer::No);
    click(*form, "OverbrengenBitBtn");
    // Drops the "Anders" typed for the KRU row as well, so this part ends without saving anything.
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(catalogueValue("AB-100", "JUN", "Omschrijving").toString(), "Buitenband 28 x 1 5/8");
}

TEST_F(CatalogiTest, TheMenuOpensTheForm)
{
    ModalFormScript forms;
    // Closes the form as soon as it opens; otherwise the call to open() would wait for a user.
    forms.answer<TOnderhoudCatalogiForm>(QDialog::Accepted);
    const MenuRegistry::Opener open = MenuRegistry::opener(QStringLiteral("Onderhoudcatalogi1"));
    // Stops the test when the menu name is not registered, before an empty opener is called.
    ASSERT_TRUE(open);
    open();
    EXPECT_EQ(forms.timesShown<TOnderhoudCatalogiForm>(), 1);
}
