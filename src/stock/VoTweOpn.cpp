/*
 * Builds the two-wheeler counting screen on StockCountForm, with the article's fields, a grid of
 * its bikes and three look-up buttons. The buttons share the lookUp template, which runs a dialog
 * and passes the result to showChosen. The bikes follow the article through a master link on
 * ArticleTable, while showMore turns the article's group, subgroup, brand and supplier numbers
 * into names.
 */
#include "stock/VoTweOpn.h"

#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/ZknBarcd.h"
#include "stock/ZknMrk.h"
#include "stock/ZknType.h"

#include <QLineEdit>
#include <QPushButton>

TVoorraadTweewielersOpnemenForm::TVoorraadTweewielersOpnemenForm()
    : StockCountForm(StockCount::twoWheelers(), RovenaDataModule->TweewielersTable(nullptr))
{
    setObjectName(QStringLiteral("VoorraadTweewielersOpnemenForm"));
    setWindowTitle(QStringLiteral("Voorraad tweewielers opnemen"));
    setHelpContext(this, 41);

    // Only the fields that showMore fills are kept in members; those tied to a column are added
    // without keeping the pointer.
    GroepEdit = addShown("GroepEdit", QStringLiteral("Groep"));
    SubGroepEdit = addShown("SubGroepEdit", QStringLiteral("Subgroep"));
    MerkEdit = addShown("MerkEdit", QStringLiteral("Merk"));
    addShown("TypeDBEdit", QStringLiteral("Type"), QStringLiteral("Type"));
    addShown("UitvoeringDBEdit", QStringLiteral("Uitvoering"), QStringLiteral("Uitvoering"));
    addShown("KleurDBEdit", QStringLiteral("Kleur"), QStringLiteral("Kleur"));
    addShown("ArtikelsoortDBEdit", QStringLiteral("Soort"), QStringLiteral("Artikelsoort"));
    LeverancierEdit = addShown("LeverancierEdit", QStringLiteral("Leverancier"));
    addShown("BarcodeDBEdit", QStringLiteral("Barcode"), QStringLiteral("Barcode"));
    addShown("FramehoogteDBEdit", QStringLiteral("Framehoogte"), QStringLiteral("Framehoogte"));
    addShown("WielmaatDBEdit", QStringLiteral("Wielmaat"), QStringLiteral("Wielmaat"));
    addShown("InkoopprysDBEdit", QStringLiteral("Inkoopprijs"), QStringLiteral("Inkoopprys"));
    addShown("VerkoopprysDBEdit", QStringLiteral("Verkoopprijs"), QStringLiteral("Verkoopprys"));
    addShown("AantalDBEdit", QStringLiteral("Voorraad"), QStringLiteral("Aantal"));
    SpecificTable = RovenaDataModule->SpecificTable(this);
    // An article is known by number and supplier key together, so both are linked; on ArtikelNr
    // alone, bikes of another supplier's article with the same number would be listed too. The
    // link is set before open, so the table is never opened unrestricted here.
    SpecificTable->setMasterLink(ArticleTable, {{QStringLiteral("ArtikelNr"), QStringLiteral("ArtikelNr")},
                                                {QStringLiteral("LevKey"), QStringLiteral("LevKey")}});
    SpecificTable->open();
    SpecificDBGrid = FormWidgets::named(new DataGrid, "SpecificDBGrid");
    SpecificDBGrid->setTableModel(new TableModel(
        *SpecificTable, {{"SpecNr", "Nr", {}}, {"FrameNr", "FrameNr", {}}, {"Kenteken", "Kenteken", {}}},
        this));
    addShownWidget(SpecificDBGrid);
    scrollInPlace(GegevensPanel);

    ZoekenTypeBitBtn = addLookupButton("ZoekenTypeBitBtn", QStringLiteral("op &type"));
    ZoekenMerkBitBtn = addLookupButton("ZoekenMerkBitBtn", QStringLiteral("op &merk"));
    ZoekenBarcodeBitBtn = addLookupButton("ZoekenBarcodeBitBtn", QStringLiteral("op &barcode"));
    connect(ZoekenTypeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TVoorraadTweewielersOpnemenForm::lookUp<TZoekenTypeForm>));
    connect(ZoekenMerkBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TVoorraadTweewielersOpnemenForm::lookUp<TZoekenMerkForm>));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TVoorraadTweewielersOpnemenForm::lookUp<TZoekenBarcodeForm>));
}

// The body can stay in this source file because the constructor above is the only user and names
// all three dialogs. A dialog class used here must offer Geselecteerd, GekozenLevKey and
// GekozenArtikelNr.
template <class LookUp> void TVoorraadTweewielersOpnemenForm::lookUp()
{
    // Both are set before the dialog is created, so they already hold while its constructor runs.
    TweewielerModus = QStringLiteral("Nieuw");
    Aanroeper = QStringLiteral("Onderhoud Tweewielers");
    auto dialog = ModalForms::create<LookUp>();
    ModalForms::show(dialog.get());
    // A dialog closed without a choice gives showChosen an empty optional instead of a blank key.
    // The supplier key comes first and the article number second; swapped, they would still
    // compile. Spaces around either are dropped, so " 12 " becomes "12".
    showChosen(dialog->Geselecteerd
                   ? std::optional<ChosenArticle>(
                         ChosenArticle{dialog->GekozenLevKey.trimmed(), dialog->GekozenArtikelNr.trimmed()})
                   : std::nullopt);
}

void TVoorraadTweewielersOpnemenForm::showMore(bool found)
{
    // Hoofdgroep 1 restricts the name to the two-wheeler groups, where the parts count uses 2.
    GroepEdit->setText(shownName("SELECT \"Naam\" FROM \"GROEP\" WHERE \"Nummer\" = ? AND \"Hoofdgroep\" = 1",
                                 QStringLiteral("GroepNr"), found));
    SubGroepEdit->setText(shownName("SELECT \"Naam\" FROM \"SUBGROEP\" WHERE \"Subgroepnr\" = ?",
                                    QStringLiteral("SubGroepNr"), found));
    // The article's Merk field holds a number, matched to MERKEN.Nummer; the name shown comes from
    // the column Merk in MERKEN.
    MerkEdit->setText(
        shownName("SELECT \"Merk\" FROM \"MERKEN\" WHERE \"Nummer\" = ?", QStringLiteral("Merk"), found));
    LeverancierEdit->setText(shownName("SELECT \"Naam\" FROM \"LEVERAN\" WHERE \"Nummer\" = ?",
                                       QStringLiteral("LeverancierNr"), found));
}
