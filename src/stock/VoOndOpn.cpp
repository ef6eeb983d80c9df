/*
 * Builds the parts counting screen on top of StockCountForm, which gets the parts count and the
 * article table. The constructor adds the shown fields and four look-up buttons, and each button
 * hands the article chosen in its dialog to showChosen. Fields given a column name need no code
 * here; showMore fills the rest, which need a query or a conversion.
 */
#include "stock/VoOndOpn.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtLv.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

TVoorraadOnderdelenOpnemenForm::TVoorraadOnderdelenOpnemenForm()
    : StockCountForm(StockCount::parts(), RovenaDataModule->ArtikelTable(nullptr))
{
    setObjectName(QStringLiteral("VoorraadOnderdelenOpnemenForm"));
    setWindowTitle(QStringLiteral("Voorraad onderdelen opnemen"));
    setHelpContext(this, 116);

    // Groep and Subgroep name no column, since the article holds only their numbers; showMore sets
    // their text.
    GroepEdit = addShown("GroepEdit", QStringLiteral("Groep"));
    SubGroepEdit = addShown("SubGroepEdit", QStringLiteral("Subgroep"));
    VoorraadCheckBox =
        FormWidgets::named(new QCheckBox(QStringLiteral("Voorraad bijhouden")), "VoorraadCheckBox");
    addShownWidget(VoorraadCheckBox);
    OmschrijvingDBEdit =
        addShown("OmschrijvingDBEdit", QStringLiteral("Omschrijving"), QStringLiteral("Omschryving"));
    BarcodeDBEdit = addShown("BarcodeDBEdit", QStringLiteral("Barcode"), QStringLiteral("Barcode"));
    MinimumDBEdit = addShown("MinimumDBEdit", QStringLiteral("Minimum"), QStringLiteral("Minimum"));
    VoorraadDBEdit = addShown("VoorraadDBEdit", QStringLiteral("Voorraad"), QStringLiteral("Voorraad"));
    VerkoopprijsDBEdit = addShown("VerkoopprijsDBEdit", QStringLiteral("Verkoopprijs (Incl. BTW)"),
                                  QStringLiteral("VerkPrys"));

    ZoekenOmschrBitBtn = addLookupButton("ZoekenOmschrBitBtn", QStringLiteral("op &omschr. "));
    ZoekenBarcodeBitBtn = addLookupButton("ZoekenBarcodeBitBtn", QStringLiteral("op &barcode"));
    ZoekenTekstBitBtn = addLookupButton("ZoekenTekstBitBtn", QStringLiteral("op &tekst       "));
    ZoekenLeverBitBtn = addLookupButton("ZoekenLeverBitBtn", QStringLiteral("op &lever.    "));
    connect(ZoekenOmschrBitBtn, &QPushButton::clicked, this, guardedSlot([this] {
                // Set before the dialog is made; the other three handlers do not set it.
                Aanroeper = QStringLiteral("Artikelen");
                showChosen(chooseArticle<TZoekenOmschrijvingArtikelenForm>());
            }));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { showChosen(chooseArticle<TZoekenBarcodeArtikelenForm>()); }));
    connect(ZoekenTekstBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { showChosen(chooseArticle<TZoekenTekstArtikelenForm>()); }));
    connect(ZoekenLeverBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { showChosen(chooseArticle<TZoekenLeverancierArtikelenForm>()); }));
}

// Qt also sends WindowActivate when a dialog over this form closes, so the counting() test keeps
// the search text while a count is under way. The event goes on to the base class in either case.
bool TVoorraadOnderdelenOpnemenForm::event(QEvent *event)
{
    // Activation forgets the article look-ups' search text, as the parts stock form does.
    if (event->type() == QEvent::WindowActivate && !counting())
        ClearRememberedArticleSearch();
    return StockCountForm::event(event);
}

void TVoorraadOnderdelenOpnemenForm::showMore(bool found)
{
    // Hoofdgroep 2 restricts the name to the parts groups; the two-wheeler count asks for 1. A
    // subgroup is found by its number alone.
    GroepEdit->setText(shownName("SELECT \"Naam\" FROM \"GROEP\" WHERE \"Nummer\" = ? AND \"Hoofdgroep\" = 2",
                                 QStringLiteral("Groep"), found));
    SubGroepEdit->setText(shownName("SELECT \"Naam\" FROM \"SUBGROEP\" WHERE \"Subgroepnr\" = ?",
                                    QStringLiteral("SubGroep"), found));
    // Without an article the box is cleared and the field is not read, as && stops at found. Any
    // number other than 0 ticks it.
    VoorraadCheckBox->setChecked(found &&
                                 ArticleTable->field(QStringLiteral("VoorraadMuteren")).asInteger() != 0);
}
