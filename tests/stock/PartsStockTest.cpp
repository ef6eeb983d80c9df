/*
 * Drives the maintenance form for stock articles as a user would: type a key, change or insert,
 * press the buttons, then compare the fields on screen with the stored article. The form shows
 * names where the table stores numbers, so many checks go through both sides, using the numbers
 * laid down by PartsStockFixture. Modal look-ups are answered by a ModalFormScript and message
 * boxes by a PromptRecorder; both have to be prepared before the click that opens them. A test
 * that adds an article starts with the insert button, directly or through startNew, and ends that
 * state by saving or cancelling.
 */
#include "stock/OndArt.h"
#include "stock/RaHiVoMu.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"

#include "PartsStockFixture.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include "platform/ui/AmountEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;
using Form = TOnderhoudVoorraadArtikelenForm;

namespace
{

class PartsStockTest : public PartsStockFixture
{
protected:
    ModalForms::Holder<Form> openForm()
    {
        auto form = ModalForms::create<Form>();
        activate(*form);
        return form;
    }
    // The word look-up, whenever it is shown, chooses the article found by this word.
    static void chooseByWord(ModalFormScript &forms, const QString &word)
    {
        // The word is captured by value because the handler runs when the look-up opens, long
        // after this function has returned.
        forms.on<TZoekenTekstArtikelenForm>([word](TZoekenTekstArtikelenForm &lookup) {
            type(lookup, "OmschrijvingZoekveldEdit", word);
            click(lookup, "StartBitBtn");
            click(lookup, "SelecterenBitBtn");
            return QDialog::Rejected;
        });
    }
    // "&Nieuw" with the key typed and the fields a save needs.
    void startNew(Form &form, const QString &levKey, const QString &code)
    {
        click(form, "InvoegenBitBtn");
        type(form, "ZoekEditLev", levKey);
        type(form, "ZoekEditArt", code);
        type(form, "OmschrijvingDBEdit", "Fietsbel");
        // A save without a VAT choice is refused, so tests that are about something else need one
        // here.
        choose(form, "BtwComboBox", "21%");
    }
};

} // namespace

TEST_F(PartsStockTest, TypingTheKeyShowsTheArticleIgnoringCaseAndSavingStoresWhatTheFormShows)
{
    addArticle("BEL-1", "HUL", "Fietsbel chroom", "8712345678901", 7, 212, 4.95);
    setArticle("BEL-1", "HUL", "Groep", 21);
    setArticle("BEL-1", "HUL", "Btw", 2);
    setArticle("BEL-1", "HUL", "Leverancier1", 2);
    setArticle("BEL-1", "HUL", "Voorkeur", 1);
    // No field is typed for this value, yet the save below is expected to bring it back to 0.
    setArticle("BEL-1", "HUL", "VerkoopTeller2", 9);
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Voorraad artikelen");
    EXPECT_EQ(focusedName(), "ZoekEditLev");

    // The key is stored in capitals; typing it in lower case must find the same article.
    type(*form, "ZoekEditLev", "hul");
    type(*form, "ZoekEditArt", "bel-1");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Fietsbel chroom");
    EXPECT_EQ(text(*form, "GroepComboBox"), "Verlichting");
    EXPECT_EQ(text(*form, "SubGroepComboBox"), "Koplampen");
    EXPECT_EQ(text(*form, "BtwComboBox"), "21%");
    EXPECT_EQ(text(*form, "Leverancier1Edit"), "Hulshof");
    EXPECT_TRUE(form->VoorraadCheckBox->isChecked());
    EXPECT_TRUE(form->Leveranciers[0].Voorkeur->isChecked());

    type(*form, "ZoekEditArt", "BEL-2"); // no such article: the form shows none
    for (const char *name :
         {"OmschrijvingDBEdit", "GroepComboBox", "BtwComboBox", "Leverancier1Edit", "VoorraadDBEdit"})
        EXPECT_EQ(text(*form, name), "") << name;
    EXPECT_FALSE(form->VoorraadCheckBox->isChecked());

    type(*form, "ZoekEditArt", "BEL-1");
    click(*form, "WijzigenBitBtn");
    ASSERT_EQ(form->state(), State::Changing);
    EXPECT_EQ(focusedName(), "GroepComboBox");
    EXPECT_TRUE(form->LeverancierPanel->isVisible());
    // Looking up, ordering and browsing are shut off while an article is being changed. The casts
    // give the list one element type, without which the loop would not compile.
    for (QWidget *w :
         {static_cast<QWidget *>(form->ZoekenOmschrBitBtn), static_cast<QWidget *>(form->ZoekenLeverBitBtn),
          static_cast<QWidget *>(form->BestellenBitBtn), static_cast<QWidget *>(form->DBNavigator)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    form->VoorraadCheckBox->setChecked(false);
    click(*form, "Voorkeur3RadioButton");
    choose(*form, "BtwComboBox", "9%");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(article("BEL-1", "HUL", "VoorraadMuteren").toInt(), 0);
    EXPECT_EQ(article("BEL-1", "HUL", "Voorkeur").toInt(), 3);
    // "9%" is the rate stored as 1; the group and subgroup, not touched here, must go back from
    // their names to the same numbers.
    EXPECT_EQ(article("BEL-1", "HUL", "Btw").toInt(), 1);
    EXPECT_EQ(article("BEL-1", "HUL", "Groep").toInt(), 21);
    EXPECT_EQ(article("BEL-1", "HUL", "SubGroep").toInt(), 212);
    EXPECT_EQ(article("BEL-1", "HUL", "VerkoopTeller2").toInt(), 0);

    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U dit artikel verwijderen ?", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("ARTIKEL"), 0);
}

TEST_F(PartsStockTest, MarginIsOfThePurchasePriceWithTheVatLeftInTheSellingPrice)
{
    auto form = openForm();
    startNew(*form, "GAZ", "4711");
    EXPECT_TRUE(form->LeverancierPanel->isVisible());
    // Both a point and a comma are accepted as the decimal sign.
    type(*form, "VerkoopprijsDBEdit", "50.00");
    type(*form, "Inkoopprijs1DBEdit", "40,00");
    type(*form, "Inkoopprijs2DBEdit", "0");
    type(*form, "Inkoopprijs3DBEdit", "");
    // (50 - 40) / 40 = 25%. Taking the 21% VAT out of the selling price first would leave 41,32
    // and a margin of only 3,31.
    EXPECT_EQ(text(*form, "Marge1DBEdit"), "25,00");
    // A purchase price of zero or none gives a margin of 0 instead of a division by zero.
    EXPECT_EQ(text(*form, "Marge2DBEdit"), "0,00");
    EXPECT_EQ(text(*form, "Marge3DBEdit"), "0,00");
    type(*form, "Inkoopprijs3DBEdit", "-"); // half typed: no price yet
    EXPECT_EQ(text(*form, "Marge3DBEdit"), "0,00");
    type(*form, "Inkoopprijs3DBEdit", "30");
    EXPECT_EQ(text(*form, "Marge3DBEdit"), "66,67");
    // The margin is worked out from the two prices, so its field must refuse input.
    EXPECT_FALSE(EditForm::takesInput(form->Leveranciers[0].Marge));
    click(*form, "OpslaanBitBtn");
    EXPECT_DOUBLE_EQ(article("4711", "GAZ", "Marge1").toDouble(), 25);
    // (50 - 30) / 30 is 66.666...; the comparison holds only if the value is stored rounded to two
    // decimals.
    EXPECT_DOUBLE_EQ(article("4711", "GAZ", "Marge3").toDouble(), 66.67);
}

TEST_F(PartsStockTest, BarcodeGenererenTakesTheNextNumberForGood)
{
    writeIni("ONDERDELEN", "BARCODE", "41");
    auto form = openForm();
    startNew(*form, "GAZ", "4711");
    click(*form, "BarCodeGenererenBitBtn");
    // One more than the stored 41, filled up with zeros to eight digits. The counter is written at
    // once, before the article is saved.
    EXPECT_EQ(text(*form, "BarcodeDBEdit"), "00000042");
    EXPECT_EQ(iniValue(RovenaIni::OnderdelenBarcode), "42");
    click(*form, "AnnulerenBitBtn"); // the number stays taken
    EXPECT_EQ(iniValue(RovenaIni::OnderdelenBarcode), "42");

    startNew(*form, "GAZ", "4712");
    click(*form, "BarCodeGenererenBitBtn");
    click(*form, "OpslaanBitBtn");
    // 43 and not 42: the number used by the cancelled article is not handed out again.
    EXPECT_EQ(article("4712", "GAZ", "Barcode").toString(), "00000043");

    // A counter that is not a whole number must give an error, leave the barcode empty and stay as
    // it is, rather than start again from some other number.
    writeIni("ONDERDELEN", "BARCODE", "4x");
    startNew(*form, "GAZ", "4713");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "geen geheel getal");
    click(*form, "BarCodeGenererenBitBtn");
    EXPECT_EQ(text(*form, "BarcodeDBEdit"), "");
    EXPECT_EQ(iniValue(RovenaIni::OnderdelenBarcode), "4x");
    click(*form, "AnnulerenBitBtn");
}

TEST_F(PartsStockTest, SaveChecksTheKeyDescriptionAndVatAndRefusesATakenKey)
{
    addArticle("4711", "GAZ", "Bel");
    auto form = openForm();
    PromptRecorder prompts;
    // The fields are filled in one at a time instead of through startNew, so each refused save
    // shows the next check in order: key, description, VAT, key already taken.
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEditLev", "GAZ");
    prompts.expect(Kind::Information, "U moet een leverancier en/of artikelnummer invullen!");
    click(*form, "OpslaanBitBtn");
    type(*form, "ZoekEditArt", "4711");
    prompts.expect(Kind::Information, "U moet een omschrijving invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "OmschrijvingDBEdit");
    type(*form, "OmschrijvingDBEdit", "Bel");
    // Index -1 means nothing chosen. That differs from "0%" further on, which is a valid choice
    // stored as 0.
    form->BtwComboBox->setCurrentIndex(-1);
    prompts.expect(Kind::Information, "Btw correct invullen !");
    click(*form, "OpslaanBitBtn");
    choose(*form, "BtwComboBox", "0%");
    prompts.expect(Kind::Information, "Het ingegeven artikel bestaat reeds");
    click(*form, "OpslaanBitBtn");
    // A refused save leaves the form inserting with its fields intact, so another article number
    // is enough to save.
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(count("ARTIKEL"), 1);
    type(*form, "ZoekEditArt", "4712");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(count("ARTIKEL"), 2);
    EXPECT_EQ(article("4712", "GAZ", "Btw").toInt(), 0);
}

TEST_F(PartsStockTest, GroupSubgroupAndSuppliersAreStoredByName)
{
    struct Case {
        const char *groep, *subGroep;
        // What the article must hold afterwards. Unknown names do not stop the save: an unknown
        // group becomes 1, an unknown subgroup 0, with a message for each.
        int storedGroep, storedSubGroep;
        QStringList prompts;
    };
    const QList<Case> cases = {
        {"Verlichting", "Overig", 21, 211, {}}, // the chosen group's "Overig", not the first of that name
        {"Banden", "Overig", 20, 202, {}},
        {"Onbekend", "Overig", 1, 0, {"Onbekende groep!", "Onbekende subgroep!"}},
        {"Banden", "Onbekend", 20, 0, {"Onbekende subgroep!"}},
    };
    // The default group 1 has an "Overig" too: an unknown group must not pick that one.
    db().exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") "
              "VALUES (101, 1, 1, 'Overig')");
    auto form = openForm();
    int code = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.groep, c.subGroep).toStdString());
        PromptRecorder prompts;
        // Announced in the order in which they must come: the group before the subgroup.
        for (const QString &message : c.prompts)
            prompts.expect(Kind::Information, message);
        startNew(*form, "GAZ", QString::number(code));
        type(*form, "GroepComboBox", c.groep);
        type(*form, "SubGroepComboBox", c.subGroep);
        type(*form, "Leverancier1Edit", "hulshof"); // another case: still found
        // An unknown supplier is stored as 0, and no message is expected for it, unlike for a
        // group.
        type(*form, "Leverancier2Edit", "Onbekend");
        click(*form, "OpslaanBitBtn");
        // Reads back the key that was just typed and moves the number on, so the next case inserts
        // a new article.
        const QString saved = QString::number(code++);
        EXPECT_EQ(article(saved, "GAZ", "Groep").toInt(), c.storedGroep);
        EXPECT_EQ(article(saved, "GAZ", "SubGroep").toInt(), c.storedSubGroep);
        EXPECT_EQ(article(saved, "GAZ", "Leverancier1").toInt(), 2);
        EXPECT_EQ(article(saved, "GAZ", "Leverancier2").toInt(), 0);
        EXPECT_EQ(article(saved, "GAZ", "Leverancier3").toInt(), 0);
    }
}

TEST_F(PartsStockTest, LeavingTheArticleNumberNamesSupplierOneByTheKey)
{
    auto form = openForm();
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEditLev", "spa");
    type(*form, "ZoekEditArt", "99");
    // Moving the focus out of the article number is what fills in the supplier; "spa" is matched
    // to the key SPA ignoring case.
    focus(*form, "OmschrijvingDBEdit");
    EXPECT_EQ(text(*form, "Leverancier1Edit"), "Sparta");
}

TEST_F(PartsStockTest, SpinButtonsStepTheStockAndTheMinimumWithinTheirRange)
{
    addArticle("4711", "GAZ", "Bel", QString(), 200);
    // Saving needs a VAT choice, so the stored article is given one.
    setArticle("4711", "GAZ", "Btw", 1);
    setArticle("4711", "GAZ", "Minimum", 32767);
    auto form = openForm();
    type(*form, "ZoekEditLev", "GAZ");
    type(*form, "ZoekEditArt", "4711");
    click(*form, "WijzigenBitBtn");
    click(*form, "VoorraadSpinButtonUp");
    EXPECT_EQ(text(*form, "VoorraadDBEdit"), "201");
    click(*form, "MinimumSpinButtonUp"); // the highest a short holds
    EXPECT_EQ(text(*form, "MinimumDBEdit"), "32767");
    // From the top of the range one step down must give 32766, which also shows that the step up
    // before it was not counted.
    click(*form, "MinimumSpinButtonDown");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(article("4711", "GAZ", "Voorraad").toInt(), 201);
    EXPECT_EQ(article("4711", "GAZ", "Minimum").toInt(), 32766);
}

TEST_F(PartsStockTest, AnAlternativeGoesIntoTheFirstFreeSlotAndTheChosenArticleTakesTheDescription)
{
    addArticle("4711", "GAZ", "Fietsbel chroom");
    setArticle("4711", "GAZ", "Btw", 1);
    addArticle("K-88", "SPA", "Claxon", "8711111111111");
    setArticle("K-88", "SPA", "Inkoopprijs1", 2.5);
    auto form = openForm();
    type(*form, "ZoekEditLev", "GAZ");
    type(*form, "ZoekEditArt", "4711");
    click(*form, "WijzigenBitBtn");
    // The margin of the new alternative is worked out from this price: (5 - 2,50) / 2,50 = 100%.
    type(*form, "VerkoopprijsDBEdit", "5");
    // The script has to be in place before the click, since the look-up is modal and would
    // otherwise wait for a user.
    ModalFormScript forms;
    chooseByWord(forms, "claxon");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt U SPA/K-88 toevoegen als alternatief artikel?",
                       Prompts::Answer::Yes);
        click(*form, "OverbrengenBitBtn");
    }
    // The other article is updated straight away, while the article on the form is still being
    // changed and not yet saved.
    EXPECT_EQ(article("K-88", "SPA", "Omschryving").toString(), "Fietsbel chroom");
    // The alternative lands in slot 2 although nothing was put in slot 1, so only slots 2 and 3
    // serve for alternatives.
    EXPECT_EQ(text(*form, "Leverancier2Edit"), "Sparta");
    EXPECT_EQ(text(*form, "Barcode2DBEdit"), "8711111111111");
    EXPECT_EQ(text(*form, "Bestelnr2DBEdit"), "K-88");
    EXPECT_EQ(text(*form, "Inkoopprijs2DBEdit"), "2,50");
    EXPECT_EQ(text(*form, "Marge2DBEdit"), "100,00");

    // Slots 2 and 3 taken: no slot changes, the description is copied all the same.
    type(*form, "Leverancier3Edit", "HULSHOF");
    type(*form, "OmschrijvingDBEdit", "Bel messing");
    // Put back to the old text, so that the second copy can be seen to happen.
    setArticle("K-88", "SPA", "Omschryving", "Claxon");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "toevoegen als alternatief artikel?", Prompts::Answer::Yes);
        click(*form, "OverbrengenBitBtn");
    }
    // The text comes from the form's field: "Bel messing" has not been saved at this point.
    EXPECT_EQ(article("K-88", "SPA", "Omschryving").toString(), "Bel messing");
    EXPECT_EQ(text(*form, "Leverancier2Edit"), "Sparta");
    EXPECT_EQ(text(*form, "Leverancier3Edit"), "HULSHOF");
    EXPECT_EQ(text(*form, "Barcode3DBEdit"), "");
    click(*form, "OpslaanBitBtn");
    // Sparta has number 3 in the fixture; the name on the form is turned back into it on saving.
    EXPECT_EQ(article("4711", "GAZ", "Leverancier2").toInt(), 3);
    EXPECT_EQ(article("4711", "GAZ", "Bestelnr2").toString(), "K-88");
    EXPECT_DOUBLE_EQ(article("4711", "GAZ", "Inkoopprijs2").toDouble(), 2.5);
}

TEST_F(PartsStockTest, VoorrMutShowsTheStoredArticlesMutationsOnly)
{
    addArticle("4711", "GAZ", "Bel", QString(), 8);
    addArticle("4711", "SPA", "Bel", QString(), 3);
    // The article number is the same for both suppliers, so only LevKey tells their rows apart.
    const auto addRow = [this](const QString &levKey, int aantal, const QString &datum) {
        db().exec(QStringLiteral(
                      "INSERT INTO \"VoMut\" (\"ArtikelCode\", \"LevKey\", \"Datum\", \"Soort\", \"Aantal\") "
                      "VALUES ('4711', ?, ?, 'Kassa', ?)"),
                  {levKey, QDate::fromString(datum, "dd-MM-yyyy"), aantal});
    };
    addRow("GAZ", -1, "02-03-2026");
    addRow("SPA", -5, "01-03-2026");
    // Inserted after a later date on purpose: the view must show the oldest row first.
    addRow("GAZ", -2, "01-03-2026");
    auto form = openForm();
    type(*form, "ZoekEditLev", "gaz");
    type(*form, "ZoekEditArt", "4711");
    ModalFormScript forms;
    QStringList shown;
    forms.on<TRaadplegenVoMutForm>([&](TRaadplegenVoMutForm &view) {
        EXPECT_EQ(view.windowTitle(), "Raadplegen voorraadmutaties");
        EXPECT_EQ(text(view, "OmschrijvingEdit"), "Bel");
        EXPECT_EQ(text(view, "VoorraadEdit"), "8");
        QAbstractItemModel *model = view.VoMutDBGrid->model();
        // Columns 0 and 7 hold the date and the quantity; moving a grid column breaks this.
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString() + " " + model->index(row, 7).data().toString();
        EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Bonnr.");
        click(view, "AfsluitenBitBtn");
        return QDialog::Accepted;
    });
    click(*form, "VoMutBitBtn");
    EXPECT_EQ(forms.timesShown<TRaadplegenVoMutForm>(), 1);
    EXPECT_EQ(shown, (QStringList{"01-03-2026 -2", "02-03-2026 -1"}));

    addArticle("4712", "GAZ", "Lamp");
    type(*form, "ZoekEditArt", "4712");
    // Starts at -1 so that a view that never opened is not mistaken for an empty grid.
    int rows = -1;
    forms.on<TRaadplegenVoMutForm>([&](TRaadplegenVoMutForm &view) {
        rows = view.VoMutDBGrid->model()->rowCount();
        return QDialog::Accepted;
    });
    click(*form, "VoMutBitBtn");
    EXPECT_EQ(rows, 0);
}

TEST_F(PartsStockTest, AnArticleChosenInALookUpBecomesTheOneShown)
{
    addArticle("4711", "GAZ", "Fietsbel chroom");
    addArticle("K-88", "SPA", "Claxon");
    auto form = openForm();
    ModalFormScript forms;
    forms.on<TZoekenOmschrijvingArtikelenForm>([](TZoekenOmschrijvingArtikelenForm &lookup) {
        // The global must already name the calling form when the look-up opens.
        EXPECT_EQ(Aanroeper, "Artikelen");
        // The start of the description is enough here, in any case; the word look-up below finds
        // "chroom" further on in the text.
        type(lookup, "OmschrijvingZoekveldEdit", "CLAX");
        click(lookup, "SelecterenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "ZoekenOmschrBitBtn");
    EXPECT_EQ(text(*form, "ZoekEditLev"), "SPA");
    EXPECT_EQ(text(*form, "ZoekEditArt"), "K-88");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Claxon");
    EXPECT_EQ(focusedName(), "ZoekEditLev");

    chooseByWord(forms, "chroom");
    click(*form, "ZoekenTekstBitBtn");
    EXPECT_EQ(text(*form, "ZoekEditArt"), "4711");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Fietsbel chroom");
    // Takes the place of the handler set by chooseByWord; the article on the form must stay the
    // same.
    forms.answer<TZoekenTekstArtikelenForm>(QDialog::Rejected); // closed without a choice
    click(*form, "ZoekenTekstBitBtn");
    EXPECT_EQ(text(*form, "ZoekEditArt"), "4711");
}

TEST_F(PartsStockTest, TheDymoLabelButtonShowsOnlyWithALabelPrinter)
{
    addCompany();
    EXPECT_FALSE(openForm()->DymolabelBitBtn->isVisibleTo(nullptr));
    writeIni("DYMO", "LABELPRINTER", "JA");
    // The main window is made after the setting is written and the form is opened after that; keep
    // this order, or the button is tested against the old setting.
    makeMainWindow();
    EXPECT_TRUE(openForm()->DymolabelBitBtn->isVisibleTo(nullptr));
}
