/*
 * Maintains the articles in the "Catalogi" table on top of the MaintenanceForm pattern. The
 * constructor builds the bound fields and hands the base a settings record with the key, the
 * messages and the fields to blank; after that the class mostly answers the base's hooks and its
 * own buttons. Two Table objects work on the same database table: one carries the record on
 * screen, the other is positioned on the target of a description copy so that the record on screen
 * stays put. The look-ups run as modal forms, and the key chosen in one positions the first table.
 * Showing or activating the form while browsing puts the focus back on the supplier key.
 */
#include "stock/OndCat.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/ZknCatBC.h"
#include "stock/ZknCatLv.h"
#include "stock/ZknCatOm.h"
#include "stock/ZknCatTk.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using FormWidgets::button;

// Dereferences the data module and its database, so both must exist before the form is created
// this way.
TOnderhoudCatalogiForm::TOnderhoudCatalogiForm() : TOnderhoudCatalogiForm(*RovenaDataModule->RovenaDataBase)
{
}

TOnderhoudCatalogiForm::TOnderhoudCatalogiForm(Database &database)
    : CatalogiTable(new Table(database, QStringLiteral("Catalogi"), this)),
      CatalogiExtraTable(new Table(database, QStringLiteral("Catalogi"), this))
{
    present("OnderhoudCatalogiForm", QStringLiteral("Onderhoud catalogi"), 0);

    // Each field call ends its texts with the label and then the column name, which may differ in
    // case: the label "Verkoopprijs" goes with the column "VerkoopPrijs". stateEntered uses the
    // same column names.
    FormRows rows(GegevensPanel, &binder());
    OmschrijvingDBEdit = rows.field(FormRows::text("OmschrijvingDBEdit"), QStringLiteral("Omschrijving"),
                                    QStringLiteral("Omschrijving"), 1);
    OverbrengenBitBtn = button("OverbrengenBitBtn", QStringLiteral("Overbrengen"), GegevensPanel);
    OverbrengenBitBtn->setToolTip(QStringLiteral("Omschrijving kopieren naar ander onderdeel"));
    rows.beside().row(QString(), OverbrengenBitBtn);
    BarcodeDBEdit =
        rows.field(FormRows::text("BarcodeDBEdit"), QStringLiteral("Barcode"), QStringLiteral("Barcode"));
    VerkoopprijsDBEdit = rows.field(FormRows::amount("VerkoopprijsDBEdit"), QStringLiteral("Verkoopprijs"),
                                    QStringLiteral("VerkoopPrijs"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("(Incl. BTW)"), GegevensPanel));
    InkoopprijsDBEdit = rows.field(FormRows::amount("InkoopprijsDBEdit"), QStringLiteral("Inkoopprijs"),
                                   QStringLiteral("InkoopPrijs"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("(Excl. BTW)"), GegevensPanel));
    for (AmountEdit *price : {VerkoopprijsDBEdit, InkoopprijsDBEdit})
        price->setMaxLength(25);
    GemuteerdDBEdit = rows.field(FormRows::text("GemuteerdDBEdit"), QStringLiteral("Gemuteerd"),
                                 QStringLiteral("Gemuteerd"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("(N=nieuw ; W=gewijzigd)"), GegevensPanel));
    NaarVoorraadDBEdit = rows.field(FormRows::text("NaarVoorraadDBEdit"), QStringLiteral("Voorraad"),
                                    QStringLiteral("NaarVoorraad"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("(J of N)"), GegevensPanel));

    // The look-ups under "Zoeken", and the two buttons that only give the focus back.
    auto *search = FormWidgets::named(new QGroupBox(QStringLiteral("Zoeken"), this), "ZoekenGroupBox");
    auto *searchRow = new QHBoxLayout(search);
    ZoekenOmschrBitBtn = button("ZoekenOmschrBitBtn", QStringLiteral("op &omschr. "), search);
    ZoekenBarcodeBitBtn = button("ZoekenBarcodeBitBtn", QStringLiteral("op &barcode"), search);
    ZoekenTekstBitBtn = button("ZoekenTekstBitBtn", QStringLiteral("op &tekst       "), search);
    ZoekenLeverBitBtn = button("ZoekenLeverBitBtn", QStringLiteral("op &lever.    "), search);
    BestellenBitBtn = button("BestellenBitBtn", QStringLiteral("Bestellen"), this);
    InBestellingBitBtn = button("InBestellingBitBtn", QStringLiteral("&In bestelling"), this);
    // The stretch separates the four look-ups on one side from the two order buttons on the other.
    // Those two are created on the form, but adding them to this layout makes the group box their
    // parent.
    for (QPushButton *b : {ZoekenOmschrBitBtn, ZoekenBarcodeBitBtn, ZoekenTekstBitBtn, ZoekenLeverBitBtn})
        searchRow->addWidget(b);
    searchRow->addStretch();
    searchRow->addWidget(BestellenBitBtn);
    searchRow->addWidget(InBestellingBitBtn);
    // The cast is unchecked, so the form's layout has to be a QBoxLayout. The group lands directly
    // after the data panel: with the panel at index 1 it is inserted at 2. A panel absent from the
    // layout would give -1 + 1 = 0, the first place.
    auto *formLayout = static_cast<QBoxLayout *>(layout());
    formLayout->insertWidget(formLayout->indexOf(GegevensPanel) + 1, search);

    // Filled only after the edits exist, because nameEdit and blankWhenNotFound hold the pointers
    // themselves.
    Settings settings;
    settings.keyField = QStringLiteral("Code");
    settings.nameField = QStringLiteral("Omschrijving");
    settings.textKey = articleKey(QStringLiteral("Code"),
                                  QStringLiteral("U moet een leverancier en/of artikelnummer invullen!"));
    settings.nameEdit = OmschrijvingDBEdit;
    settings.changeRule = ChangeRule::ExistingKey;
    settings.unknownKeyMessage = QStringLiteral("Geen juist artikel geselecteerd !");
    settings.duplicateKeyMessage = QStringLiteral("Het ingegeven artikel bestaat reeds");
    settings.deleteQuestion = [] { return QStringLiteral("Wilt U dit artikel verwijderen ?"); };
    settings.blankWhenNotFound = {OmschrijvingDBEdit, InkoopprijsDBEdit, VerkoopprijsDBEdit, BarcodeDBEdit};
    setUp(*CatalogiTable, settings);
    // In both arrays index 0 is the supplier key and index 1 the article number.
    ZoekEditLev = ZoekKeyEdits[0];
    ZoekEditArt = ZoekKeyEdits[1];
    LevKeyDBEdit = KeyDBEdits[0];
    ArtikelNrDBEdit = KeyDBEdits[1];
    ArtikelNrDBEdit->setObjectName(QStringLiteral("ArtikelNrDBEdit"));
    CatalogiTable->refresh();
    CatalogiExtraTable->open();

    connect(OverbrengenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudCatalogiForm::OverbrengenBitBtnClick));
    connect(ZoekenOmschrBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { findWith<TZoekenOmschrijvingCatalogiForm>(); }));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { findWith<TZoekenBarcodeCatalogiForm>(); }));
    connect(ZoekenTekstBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { findWith<TZoekenTekstCatalogiForm>(); }));
    connect(ZoekenLeverBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { findWith<TZoekenLeverancierCatalogiForm>(); }));
    // After the base's delete (which speaks for itself) the focus goes back to the key.
    for (QPushButton *b : {VerwijderenBitBtn, BestellenBitBtn, InBestellingBitBtn})
        connect(b, &QPushButton::clicked, this, [this] { ZoekEditLev->setFocus(Qt::OtherFocusReason); });
}

// LookUp must be constructible from the database and offer Geselecteerd, GekozenArtikelNr and
// GekozenLevKey. These are read after the modal form has closed, while lookUp still owns it.
// findKey takes the article number first and the supplier second, the reverse of the search edits:
// supplier AB with article 123 is sought as {123, AB}.
template <class LookUp> void TOnderhoudCatalogiForm::findWith()
{
    auto lookUp = ModalForms::create<LookUp>(CatalogiTable->database());
    ModalForms::show(lookUp.get());
    // Done before the choice is tested, so the focus also returns here when nothing was chosen.
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
    // The search edits follow the row found.
    if (lookUp->Geselecteerd)
        CatalogiTable->findKey({lookUp->GekozenArtikelNr.trimmed(), lookUp->GekozenLevKey.trimmed()});
}

// Copies the description to another article in three steps that can each end it: choosing the
// article, finding its row and confirming. Nothing is put in edit mode until all three have
// succeeded.
void TOnderhoudCatalogiForm::OverbrengenBitBtnClick()
{
    auto lookUp = ModalForms::create<TZoekenTekstCatalogiForm>(CatalogiExtraTable->database());
    ModalForms::show(lookUp.get());
    if (!lookUp->Geselecteerd)
        return;
    const QString code = lookUp->GekozenArtikelNr.trimmed();
    const QString levKey = lookUp->GekozenLevKey.trimmed();
    if (!CatalogiExtraTable->findKey({code, levKey}))
        return;
    // Names the target as supplier/article, for example AB/123, the order in which the search
    // edits show the key.
    if (!Prompts::yesNo(QStringLiteral("Wilt U de omschrijving van ") + levKey + QLatin1Char('/') + code +
                        QStringLiteral(" aanpassen?")))
        return;
    CatalogiExtraTable->edit();
    // Takes the text on screen, not the stored value of the current record.
    CatalogiExtraTable->field(QStringLiteral("Omschrijving")).setValue(OmschrijvingDBEdit->text());
    // A refused post is cancelled first, so the table is out of edit mode before the message
    // appears and can be used for a next copy. Only DatabaseError is handled here; other
    // exceptions travel on to the caller.
    try {
        CatalogiExtraTable->post();
    } catch (const DatabaseError &error) {
        CatalogiExtraTable->cancel();
        Prompts::error(error.message());
    }
}

// Returning false holds back the post; the focus then waits in the description, the one field this
// check requires.
bool TOnderhoudCatalogiForm::mayPost()
{
    if (OmschrijvingDBEdit->text().isEmpty()) {
        Prompts::information(QStringLiteral("U moet een omschrijving invullen!"));
        OmschrijvingDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void TOnderhoudCatalogiForm::stateEntered(State state, bool viaChange)
{
    const bool browsing = state == State::Browsing;
    // A look-up moves the main table to another row, so it is offered only while no row is being
    // inserted or changed.
    for (QPushButton *b : {ZoekenOmschrBitBtn, ZoekenBarcodeBitBtn, ZoekenTekstBitBtn, ZoekenLeverBitBtn,
                           BestellenBitBtn, InBestellingBitBtn})
        b->setEnabled(browsing);
    // A plain new row starts with both prices at 0. An insert that came through a change skips
    // this, so prices already in the row are kept.
    if (state == State::Inserting && !viaChange)
        for (const char *price : {"VerkoopPrijs", "InkoopPrijs"})
            CatalogiTable->field(QString::fromLatin1(price)).setValue(0);
}

// Showing and activating both lead to activated, which may therefore run twice on opening;
// repeating it changes nothing further.
void TOnderhoudCatalogiForm::showEvent(QShowEvent *event)
{
    MaintenanceForm::showEvent(event);
    activated();
}

void TOnderhoudCatalogiForm::changeEvent(QEvent *event)
{
    MaintenanceForm::changeEvent(event);
    // Qt sends ActivationChange when the window loses activation as well as when it gains it;
    // isActiveWindow keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

void TOnderhoudCatalogiForm::activated()
{
    // While a row is being typed the form stays as it is: a message or look-up that closed
    // hands it back to the user, who goes on typing.
    if (state() != State::Browsing)
        return;
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
    ClearRememberedArticleSearch();
}
