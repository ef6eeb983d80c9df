/*
 * Checks the dialogs that look up parts, in the shop's own articles and in the suppliers'
 * catalogues, by barcode, description, supplier or loose words. Each test fills the tables,
 * creates a dialog, activates it, types a search and compares the rows by supplier and code.
 * Barcode, supplier and word searches wait for Return or a button, whereas a description narrows
 * while it is typed. A selection closes the dialog and leaves supplier and article in its result
 * fields. The word dialogs also keep their last text in a global and a setting in the ini file.
 */
#include "stock/ZknArtBC.h"
#include "stock/ZknArtLv.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"
#include "stock/ZknCatBC.h"
#include "stock/ZknCatLv.h"
#include "stock/ZknCatOm.h"
#include "stock/ZknCatTk.h"

#include "CatalogueFixture.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class PartLookupsTest : public CatalogueFixture
{
protected:
    // A small stock: two subgroups, stock above, at and below zero.
    void addStock()
    {
        // The numbers after the barcode are stock, subgroup and price. Stocks of 0 and -2 tell
        // "above zero" apart from "not zero", and the signs ~, % and _ in the descriptions test
        // sorting and literal matching. LEEG has no description.
        addArticle("BEL1", "JUN", "FIETSBEL chroom", "8712345000011", 4, 11, 6.95);
        addArticle("BEL2", "KRU", "Fietsbel messing", "8712345000028", 0, 11, 9.95);
        addArticle("BEL3", "KRU", "Bel~ring klein", "8712345000035", -2, 11, 3.5);
        addArticle("LMP1", "JUN", "Fietslamp LED", "00000001", 2, 12, 19.95);
        addArticle("SLT1", "SHI", "Ringslot 100% zeker", "00000002", 1, 12, 39.0);
        addArticle("SLT2", "SHI", "Slot_O'Neil", "00000003", 3, 12, 29.0);
        addArticle("LEEG", "HUL", "", "00000004", 5, 12);
    }
};

} // namespace

TEST_F(PartLookupsTest, BarcodeMatchingSeveralArticlesNeedsASecondEnterAndOneMatchSelectsAtOnce)
{
    addStock();
    {
        auto form = ModalForms::create<TZoekenBarcodeArtikelenForm>();
        activate(*form);
        EXPECT_EQ(form->windowTitle(), "Zoeken artikelen op barcode");
        EXPECT_EQ(focusedName(), "BarcodeZoekveldEdit");
        // The first twelve digits fit BEL2 alone, so one Return both narrows the list and selects.
        type(*form, "BarcodeZoekveldEdit", "871234500002");
        EXPECT_EQ(shownKeys(*form->Grid).size(), 7); // typing alone narrows nothing yet
        pressKey(*form, "BarcodeZoekveldEdit", Qt::Key_Return);
        EXPECT_TRUE(form->Geselecteerd);
        EXPECT_EQ(form->GekozenLevKey, "KRU");
        EXPECT_EQ(form->GekozenArtikelNr, "BEL2");
        EXPECT_FALSE(form->isVisible());
    }
    auto form = ModalForms::create<TZoekenBarcodeArtikelenForm>();
    activate(*form);
    // Four barcodes start with these zeros. The first Return therefore just narrows, and the
    // dialog stays open for a choice.
    type(*form, "BarcodeZoekveldEdit", "0000000");
    pressKey(*form, "BarcodeZoekveldEdit", Qt::Key_Return);
    EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/LMP1", "SHI/SLT1", "SHI/SLT2", "HUL/LEEG"}));
    EXPECT_FALSE(form->Geselecteerd);
    EXPECT_TRUE(form->isVisible());
    // Moves from LMP1 to SLT1 with the focus still in the edit. The next Return then selects, as
    // the text hasn't changed since the search.
    pressKey(*form, "BarcodeZoekveldEdit", Qt::Key_Down);
    pressKey(*form, "BarcodeZoekveldEdit", Qt::Key_Return);
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenArtikelNr, "SLT1");
}

TEST_F(PartLookupsTest, CatalogueBarcodeDialogNarrowsOnTheBeginningOfTheBarcode)
{
    addCatalogueRow("A1", "JUN", "Band", "5012345");
    addCatalogueRow("A2", "KRU", "Band", "5012399");
    addCatalogueRow("A3", "KRU", "Band", "6012345");
    auto form = ModalForms::create<TZoekenBarcodeCatalogiForm>();
    activate(*form);
    type(*form, "BarcodeZoekveldEdit", "501");
    pressKey(*form, "BarcodeZoekveldEdit", Qt::Key_Return);
    EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/A1", "KRU/A2"}));
    // Two rows are left. The button takes the current one, which is the first.
    click(*form, "SelecterenBitBtn");
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenArtikelNr, "A1");
}

TEST_F(PartLookupsTest, ChoosingWithoutARowSaysSoAndKeepsTheDialogOpen)
{
    // The tables are empty in this test, so there is no row to choose in any of the dialogs.
    auto form = ModalForms::create<TZoekenOmschrijvingArtikelenForm>();
    activate(*form);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen artikel geselecteerd");
    pressKey(*form, "DBGrid1", Qt::Key_Return);
    EXPECT_FALSE(form->Geselecteerd);
    EXPECT_TRUE(form->isVisible());
    // Escape closes the dialog without a selection, and no message is expected for it.
    pressKey(*form, "OmschrijvingZoekveldEdit", Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Geselecteerd);

    // A word dialog before its search has no rows either.
    auto words = ModalForms::create<TZoekenTekstCatalogiForm>();
    activate(*words);
    prompts.expect(Kind::Information, "Er is geen artikel geselecteerd");
    click(*words, "SelecterenBitBtn");
    EXPECT_TRUE(words->isVisible());
    auto barcodes = ModalForms::create<TZoekenBarcodeCatalogiForm>();
    activate(*barcodes);
    prompts.expect(Kind::Information, "Er is geen artikel geselecteerd");
    pressKey(*barcodes, "DBGrid1", Qt::Key_Return);
    EXPECT_TRUE(barcodes->isVisible());
}

TEST_F(PartLookupsTest, DescriptionNarrowsOnTheBeginningIgnoringCaseAndTheStockBoxKeepsStockAboveZero)
{
    addStock();
    auto form = ModalForms::create<TZoekenOmschrijvingArtikelenForm>();
    activate(*form);
    EXPECT_EQ(form->SelecterenBitBtn->text(), "  &Selecteren");
    type(*form, "OmschrijvingZoekveldEdit", "bel");
    // In description order; a text that goes on after "z" is no less a match.
    EXPECT_EQ(shownKeys(*form->Grid), QStringList{"KRU/BEL3"});
    type(*form, "OmschrijvingZoekveldEdit", "fiets");
    EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/BEL1", "KRU/BEL2", "JUN/LMP1"}));
    // BEL2 has a stock of 0 and drops out. The typed beginning stays in force.
    setChecked(*form, "VoorraadCheckBox", true);
    EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/BEL1", "JUN/LMP1"}));
    // Emptying the edit lifts the description filter but not the stock box: BEL2 (0) and BEL3 (-2)
    // stay away. LEEG comes first, because its empty description sorts before the others.
    type(*form, "OmschrijvingZoekveldEdit", "");
    EXPECT_EQ(shownKeys(*form->Grid),
              (QStringList{"HUL/LEEG", "JUN/BEL1", "JUN/LMP1", "SHI/SLT1", "SHI/SLT2"}));
    setChecked(*form, "VoorraadCheckBox", false);
    EXPECT_EQ(shownKeys(*form->Grid).size(), 7);

    addCatalogueRow("Z1", "JUN", "Zadelpen");
    addCatalogueRow("Z2", "KRU", "zadel~dek");
    addCatalogueRow("Z3", "KRU", "Zadel");
    auto catalogue = ModalForms::create<TZoekenOmschrijvingCatalogiForm>();
    activate(*catalogue);
    type(*catalogue, "OmschrijvingZoekveldEdit", "ZADEL");
    // The bare word comes first, and "~" sorts after the letters, so "zadel~dek" is last. Case
    // plays no part in the order.
    EXPECT_EQ(shownKeys(*catalogue->Grid), (QStringList{"KRU/Z3", "JUN/Z1", "KRU/Z2"}));
    pressKey(*catalogue, "OmschrijvingZoekveldEdit", Qt::Key_Down);
    pressKey(*catalogue, "OmschrijvingZoekveldEdit", Qt::Key_Return);
    EXPECT_EQ(catalogue->GekozenLevKey + "/" + catalogue->GekozenArtikelNr, "JUN/Z1");
}

TEST_F(PartLookupsTest, TillSubgroupStaysThroughTheStockBoxAndTheSupplierFilterThroughBoth)
{
    addStock();
    auto till = ModalForms::create<TZoekenOmschrijvingArtikelenForm>();
    // Set between creating and activating, so that it already limits the first list.
    till->TillSubgroup = 11;
    activate(*till);
    // The three bells of subgroup 11, by description. The box and the text below may narrow this
    // list further, but must never bring back articles of subgroup 12.
    EXPECT_EQ(shownKeys(*till->Grid), (QStringList{"KRU/BEL3", "JUN/BEL1", "KRU/BEL2"}));
    setChecked(*till, "VoorraadCheckBox", true);
    EXPECT_EQ(shownKeys(*till->Grid), QStringList{"JUN/BEL1"});
    setChecked(*till, "VoorraadCheckBox", false);
    EXPECT_EQ(shownKeys(*till->Grid), (QStringList{"KRU/BEL3", "JUN/BEL1", "KRU/BEL2"}));
    type(*till, "OmschrijvingZoekveldEdit", "fietsb");
    EXPECT_EQ(shownKeys(*till->Grid), (QStringList{"JUN/BEL1", "KRU/BEL2"}));

    // The supplier dialog, opened after a till, knows no subgroup.
    Aanroeper = QStringLiteral("Kassa");
    auto supplier = ModalForms::create<TZoekenLeverancierArtikelenForm>();
    activate(*supplier);
    EXPECT_EQ(focusedName(), "LevKeyZoekveldEdit");
    EXPECT_EQ(shownKeys(*supplier->Grid).size(), 7);
    click(*supplier, "FilterBitBtn"); // an empty supplier edit does nothing
    EXPECT_EQ(shownKeys(*supplier->Grid).size(), 7);
    // The edit turns the key into capitals, but the list isn't filtered until the button is
    // pressed.
    type(*supplier, "LevKeyZoekveldEdit", "kru");
    EXPECT_EQ(text(*supplier, "LevKeyZoekveldEdit"), "KRU");
    click(*supplier, "FilterBitBtn");
    EXPECT_EQ(shownKeys(*supplier->Grid), (QStringList{"KRU/BEL3", "KRU/BEL2"}));
    // The arrow keys in the supplier edit move through the rows.
    pressKey(*supplier, "LevKeyZoekveldEdit", Qt::Key_Down);
    // The focus stays in the edit while the table's current row moves, and the typed supplier is
    // left as it was.
    EXPECT_EQ(supplier->ZoekTable->field("Code").asString(), "BEL2");
    pressKey(*supplier, "LevKeyZoekveldEdit", Qt::Key_Up);
    EXPECT_EQ(supplier->ZoekTable->field("Code").asString(), "BEL3");
    EXPECT_EQ(text(*supplier, "LevKeyZoekveldEdit"), "KRU");
    // KRU has stocks of 0 and -2, so nothing is left under both filters. Clearing the box must
    // bring back KRU's rows and not those of the other suppliers.
    setChecked(*supplier, "VoorraadCheckBox", true);
    EXPECT_EQ(shownKeys(*supplier->Grid), QStringList{});
    setChecked(*supplier, "VoorraadCheckBox", false);
    // Supplier and description apply together: JUN also has descriptions that begin with "fiets".
    type(*supplier, "OmschrijvingZoekveldEdit", "fiets");
    EXPECT_EQ(shownKeys(*supplier->Grid), QStringList{"KRU/BEL2"});

    auto catalogue = ModalForms::create<TZoekenLeverancierCatalogiForm>();
    addCatalogueRow("P1", "KRU", "Pomp", "", 20, 11.5);
    addCatalogueRow("P2", "SHI", "Pomp");
    activate(*catalogue);
    EXPECT_EQ(catalogue->Grid->model()->headerData(3, Qt::Horizontal).toString(), "Ink.prijs (excl.)");
    type(*catalogue, "LevKeyZoekveldEdit", "SHI");
    click(*catalogue, "FilterBitBtn");
    EXPECT_EQ(shownKeys(*catalogue->Grid), QStringList{"SHI/P2"});
}

TEST_F(PartLookupsTest, WordSearchTakesUpToFiveWordsLiterallyAnywhereIgnoringCase)
{
    addStock();
    auto form = ModalForms::create<TZoekenTekstArtikelenForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Zoeken artkel op tekst");
    EXPECT_EQ(form->Grid->model()->rowCount(), 0); // nothing until the search starts
    struct Case {
        QString text;
        QStringList expected;
    };
    // All words must occur, in any order and at any place: "BEL fiets" leaves out the lamp. The
    // signs % and _ each find the one description that holds them, so they don't act as wildcards.
    // LEEG is in none of the results, not even for an empty search.
    const QList<Case> cases = {
        {"fiets", {"JUN/BEL1", "KRU/BEL2", "JUN/LMP1"}},
        {"BEL fiets", {"JUN/BEL1", "KRU/BEL2"}},
        {"%", {"SHI/SLT1"}},
        {"_", {"SHI/SLT2"}},
        {"o'n", {"SHI/SLT2"}},
        {"ring  slot", {"SHI/SLT1"}}, // two spaces: an empty word, which every description matches
        // Every row that has a description, in code order.
        {"", {"JUN/BEL1", "KRU/BEL2", "KRU/BEL3", "JUN/LMP1", "SHI/SLT1", "SHI/SLT2"}},
    };
    for (const Case &c : cases) {
        type(*form, "OmschrijvingZoekveldEdit", c.text);
        pressKey(*form, "OmschrijvingZoekveldEdit", Qt::Key_Return);
        EXPECT_EQ(shownKeys(*form->Grid), c.expected) << c.text.toStdString();
    }

    // The stock box restarts the search and keeps negative stock.
    type(*form, "OmschrijvingZoekveldEdit", "bel");
    // Here BEL3 with -2 stays and BEL2 with 0 goes, so the box means "not zero", unlike in the
    // description dialog.
    setChecked(*form, "VoorraadCheckBox", true);
    EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/BEL1", "KRU/BEL3"}));

    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Max. 5 zoekarg. gescheiden door spaties ingeven!");
    // Six words are one too many. The message is given and the search still goes ahead, with the
    // stock box still ticked, which is why BEL2 is missing.
    type(*form, "OmschrijvingZoekveldEdit", "f i e t s x");
    click(*form, "StartBitBtn");
    // Four words searched: no description holds an "x".
    EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/BEL1", "JUN/LMP1"}));

    bool tooMany = false;
    // The result is filled up with empty words to five. An empty word matches every description,
    // so the extra places don't narrow the search.
    EXPECT_EQ(TZoekenTekstArtikelenForm::words("a b c d e", tooMany), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(tooMany);
    EXPECT_EQ(TZoekenTekstArtikelenForm::words("a", tooMany), (QStringList{"a", "", "", "", ""}));
}

TEST_F(PartLookupsTest, WordDialogRemembersItsTextAndItsDirectSearchSetting)
{
    addCatalogueRow("K1", "JUN", "Ketting 1/2 x 1/8");
    addCatalogueRow("K2", "KRU", "Kettingkast");
    // The setting and the last text have to be in place before the dialog is created, because it
    // takes them over when it opens.
    writeIni("ONDERDELEN", "DIRECTZOEKENCATALOGI", "JA");
    LaatsteZoekTekst = QStringLiteral("kast");
    {
        auto form = ModalForms::create<TZoekenTekstCatalogiForm>();
        activate(*form);
        EXPECT_EQ(text(*form, "OmschrijvingZoekveldEdit"), "kast");
        EXPECT_TRUE(form->DirectCheckBox->isChecked());
        // A space searches at once, on the text before it.
        type(*form, "OmschrijvingZoekveldEdit", "ketting ");
        EXPECT_EQ(shownKeys(*form->Grid), (QStringList{"JUN/K1", "KRU/K2"}));
        // Adds to the text instead of replacing it, giving "ketting 1/2". There is no space after
        // the last word, so Return is needed to search for it.
        typeMore(*form, "OmschrijvingZoekveldEdit", "1/2");
        pressKey(*form, "OmschrijvingZoekveldEdit", Qt::Key_Return);
        EXPECT_EQ(shownKeys(*form->Grid), QStringList{"JUN/K1"});
        setChecked(*form, "DirectCheckBox", false);
        click(*form, "AfsluitenBitBtn");
        EXPECT_FALSE(form->Geselecteerd);
    }
    // Closing without a selection still keeps the text and the changed setting for the next time.
    EXPECT_EQ(LaatsteZoekTekst, "ketting 1/2");
    EXPECT_EQ(IniFile(iniPath()).readString("ONDERDELEN", "DIRECTZOEKENCATALOGI", ""), "NEE");
    // The articles' setting is a key of its own.
    auto articles = ModalForms::create<TZoekenTekstArtikelenForm>();
    activate(*articles);
    EXPECT_FALSE(articles->DirectCheckBox->isChecked());
    // With the box unticked the space starts no search, so the list stays empty.
    type(*articles, "OmschrijvingZoekveldEdit", "a b");
    EXPECT_EQ(articles->Grid->model()->rowCount(), 0);
}
