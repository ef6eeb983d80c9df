/*
 * Edits or deletes a single bike record in a dialog over the shared data module's database. The
 * constructor builds the fields, finds the row by its three-part key, remembers how the bike
 * looked and puts the row in edit. Text, amount and date fields go through the binder, while the
 * two lock boxes are carried by hand, in at opening and out at saving. Saving posts the row inside
 * a transaction that first compares the stored bike with the remembered one; deleting hands the
 * same remembered bike to deleteBike.
 */
#include "stock/OndSpec.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "stock/LockChoice.h"
#include "stock/TwoWheelerStock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using FormWidgets::named;

// When the key finds no row the constructor returns early: the binder has no source, nothing is in
// edit and m_shown is unfilled. The caller therefore has to test NietOpenen before showing the
// dialog.
TOnderhoudSpecificatieForm::TOnderhoudSpecificatieForm(const QString &levKey, const QString &artikelNr, int specNr)
    : SpecificTable(RovenaDataModule->SpecificTable(this)), m_binder(new FieldBinder(this))
{
    setObjectName(QStringLiteral("OnderhoudSpecificatieForm"));
    setWindowTitle(QStringLiteral("Specificaties"));

    auto *panel = named(new QWidget, "GegevensPanel");
    FormRows rows(panel, m_binder);
    FrameNrDBEdit = rows.field(FormRows::text("FrameNrDBEdit"), QStringLiteral("Framenummer"), QStringLiteral("FrameNr"));
    SlotmerkComboBox = LockChoice::combo("SlotmerkComboBox");
    rows.row(QStringLiteral("Slotmerk"), SlotmerkComboBox);
    SlotTypeComboBox = LockChoice::combo("SlotTypeComboBox");
    rows.row(QStringLiteral("Slottype"), SlotTypeComboBox);
    SlotNrDBEdit = rows.field(FormRows::text("SlotNrDBEdit"), QStringLiteral("Slotnummer"), QStringLiteral("SlotNr"));
    SleutelNrDBEdit =
        rows.field(FormRows::text("SleutelNrDBEdit"), QStringLiteral("Sleutelnummer"), QStringLiteral("SleutelNr"));
    InkoopprysDBEdit =
        rows.field(FormRows::amount("InkoopprysDBEdit"), QStringLiteral("Inkoopprijs"), QStringLiteral("Inkoopprys"));
    LocatieDBEdit = rows.field(FormRows::text("LocatieDBEdit"), QStringLiteral("Locatie"), QStringLiteral("Locatie"));
    MotorNrDBEdit =
        rows.field(FormRows::text("MotorNrDBEdit"), QStringLiteral("Evt. motornummer"), QStringLiteral("MotorNr"));
    OntvangstdatumMaskEdit = rows.field(FormRows::date("OntvangstdatumMaskEdit"), QStringLiteral("Ontvangstdatum"),
                                        QStringLiteral("Datum"));
    TagIdDBEdit = rows.field(FormRows::text("TagIdDBEdit"), QStringLiteral("TAG-ID"), QStringLiteral("TagId"));
    KentekenDBEdit = rows.field(FormRows::text("KentekenDBEdit"), QStringLiteral("Kenteken"), QStringLiteral("Kenteken"));
    MeldCodeDBEdit = rows.field(FormRows::text("MeldCodeDBEdit"), QStringLiteral("Meldcode"), QStringLiteral("MeldCode"));
    DatumAfgifteMaskEdit = rows.field(FormRows::date("DatumAfgifteMaskEdit"), QStringLiteral("Datum afgifte"),
                                      QStringLiteral("DatumAfgifte"));

    OpslaanBitBtn = FormWidgets::button("OpslaanBitBtn", QStringLiteral("&Opslaan"), this);
    AnnulerenBitBtn = FormWidgets::button("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    VerwijderenBitBtn = FormWidgets::button("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {OpslaanBitBtn, AnnulerenBitBtn, VerwijderenBitBtn})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);

    // Hoofdmenu may be null, in which case the fields stay open. The text is compared exactly, so
    // a value other than NEE in capitals also leaves them open.
    if (Hoofdmenu && Hoofdmenu->VerkoopBromfietsen == QLatin1String("NEE"))
        for (QWidget *w : std::initializer_list<QWidget *>{KentekenDBEdit, MeldCodeDBEdit, DatumAfgifteMaskEdit})
            w->setEnabled(false);

    // The brands are loaded before the stored brand is put in the box below, since a box that is
    // not editable ignores a text missing from its list.
    LockChoice::fillBrands(*RovenaDataModule->RovenaDataBase, SlotmerkComboBox);

    connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TOnderhoudSpecificatieForm::OpslaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudSpecificatieForm::AnnulerenBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudSpecificatieForm::VerwijderenBitBtnClick));

    SpecificTable->open();
    // The values stand in the order of the field names, article number first, whereas the
    // constructor takes the supplier key first.
    if (!SpecificTable->locate({QStringLiteral("ArtikelNr"), QStringLiteral("LevKey"), QStringLiteral("SpecNr")},
                               {artikelNr, levKey, specNr}, LocateOptions{true, false})) {
        Prompts::information(QStringLiteral("Specificatie komt niet voor !"));
        NietOpenen = true;
        return;
    }
    // Read before the fields are bound, so that the stored frame number and date are still at hand
    // for the comparison after the user has typed others.
    m_shown = {specNr, SpecificTable->field(QStringLiteral("FrameNr")).asString(),
               SpecificTable->field(QStringLiteral("Datum")).asDate()};
    m_binder->setSource(new TableRecord(*SpecificTable, m_binder));
    SpecificTable->edit();
    // Brand, type list, type: the types depend on the brand, so the handler is called by hand
    // between the two. The signal is connected last, which keeps the loading itself from filling
    // the type list a second time.
    SlotmerkComboBox->setCurrentText(SpecificTable->field(QStringLiteral("Slotmerk")).asString());
    SlotmerkComboBoxChange();
    SlotTypeComboBox->setCurrentText(SpecificTable->field(QStringLiteral("Slottype")).asString());
    connect(SlotmerkComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TOnderhoudSpecificatieForm::SlotmerkComboBoxChange));
}

void TOnderhoudSpecificatieForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FrameNrDBEdit->setFocus(Qt::OtherFocusReason);
    FrameNrDBEdit->selectAll();
}

void TOnderhoudSpecificatieForm::SlotmerkComboBoxChange()
{
    LockChoice::fillTypes(*RovenaDataModule->RovenaDataBase, SlotTypeComboBox, SlotmerkComboBox->currentText());
}

void TOnderhoudSpecificatieForm::OpslaanBitBtnClick()
{
    // A refused field stops the save before anything is posted; the row stays in edit, so the user
    // can correct it and save again.
    const FieldBinder::Result stored = m_binder->store();
    if (!stored) {
        Prompts::error(stored.message);
        if (stored.widget)
            stored.widget->setFocus();
        return;
    }
    SpecificTable->field(QStringLiteral("Slotmerk")).setValue(SlotmerkComboBox->currentText());
    SpecificTable->field(QStringLiteral("Slottype")).setValue(SlotTypeComboBox->currentText());
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Set inside the transaction and read after it. It stays false when the article is gone as
    // well as when the bike differs, and both end in the same message.
    bool asShown = false;
    try {
        // Under the article's lock, which every writer of its bikes takes first: the bike cannot be
        // sold, or another booked in under its number, between the check and the post.
        db.runTransaction([&] {
            const std::optional<LockedBikeArticle> article =
                lockBikeArticle(db, SpecificTable->field(QStringLiteral("ArtikelNr")).asString(),
                                SpecificTable->field(QStringLiteral("LevKey")).asString(), KeyCase::AsStored);
            asShown = article && bikeIsAsShown(db, *article, m_shown);
            if (asShown)
                SpecificTable->post();
        });
    } catch (const OperationAborted &) {
        // An aborted operation ends without a message and leaves the dialog open.
        return;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return;
    }
    if (!asShown) {
        // Written onto another bike, the change would describe a bike that is not there.
        SpecificTable->cancel();
        Prompts::information(BikeChangedMessage);
        reject();
        return;
    }
    accept();
}

void TOnderhoudSpecificatieForm::AnnulerenBitBtnClick()
{
    // Drops what an earlier save that did not succeed may have put in the row.
    SpecificTable->cancel();
    reject();
}

void TOnderhoudSpecificatieForm::VerwijderenBitBtnClick()
{
    // Asked before the edit is cancelled, so that a No leaves what was typed in place.
    if (!Prompts::yesNo(QStringLiteral("Wilt U deze specificatie verwijderen ?")))
        return;
    // The pending edit goes first: the keys below are then read from the row as stored, and no
    // half-made change stays behind on a bike about to be deleted.
    SpecificTable->cancel();
    try {
        // The bike as this dialog read it: another workstation may have sold it and booked a new one
        // in under its number since. Then nothing goes, and the grid behind shows what is there.
        if (!deleteBike(*RovenaDataModule->RovenaDataBase,
                        SpecificTable->field(QStringLiteral("LevKey")).asString(),
                        SpecificTable->field(QStringLiteral("ArtikelNr")).asString(), m_shown)) {
            Prompts::information(BikeChangedMessage);
            reject();
            return;
        }
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return;
    }
    accept();
}
