/*
 * Maintains the suppliers in LEVERAN and composes their address labels. Most edits are bound to
 * columns, but the price calculation combo is not: showPriceCalculation fills it from MargeBer and
 * mayPost writes it back. The inherited state decides when that happens, so that browsing shows
 * the stored choice and an edit in progress is left alone. Before a save mayPost also checks the
 * supplier key through keyTakenMessage, which duplicateKeyMessage uses again when a save meets a
 * duplicate.
 */
#include "masterdata/OndLev.h"

#include "masterdata/AddressLabel.h"
#include "masterdata/Lookups.h"
#include "masterdata/ZknLev.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// These texts are the items of PrijsBerComboBox and also what showPriceCalculation selects and
// mayPost compares with. Use the constants in all of these places, or a choice would be stored
// under the wrong letter.
const QString Inkoop = QStringLiteral("Inkoop naar verkoop");
const QString Verkoop = QStringLiteral("Verkoop naar inkoop");

// The combo has no parent yet; the caller hands it to row() and then binds it to its column.
QComboBox *jaNee(const char *name)
{
    auto *combo = FormWidgets::named(new QComboBox, name);
    combo->addItems({QStringLiteral("J"), QStringLiteral("N")});
    return combo;
}

QString trimmed(const QLineEdit *edit)
{
    return edit->text().trimmed();
}
} // namespace

TOnderhoudLeverancierForm::TOnderhoudLeverancierForm()
    : TOnderhoudLeverancierForm(*RovenaDataModule->RovenaDataBase)
{
}

TOnderhoudLeverancierForm::TOnderhoudLeverancierForm(Database &database)
    : LeverancierTable(new Table(database, QStringLiteral("LEVERAN"), this)), database_(&database)
{
    using FormWidgets::named;
    present("OnderhoudLeverancierForm", QStringLiteral("Leveranciers"), 25);
    FormRows rows(GegevensPanel, &binder());
    NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), QStringLiteral("Naam/Sleutel"), QStringLiteral("Naam"), 4);
    LevKeyDBEdit = rows.beside().field(FormRows::text("LevKeyDBEdit"), {}, QStringLiteral("LevKey"), 1);
    // Typing gives capitals, but keyTakenMessage still folds the case of both sides, so a stored
    // key in small letters is found too.
    FormWidgets::keepUpperCase(LevKeyDBEdit);
    ContactDBEdit = rows.field(FormRows::text("ContactDBEdit"), QStringLiteral("Contactpersoon"),
                               QStringLiteral("Contact"));

    auto *post = named(new QGroupBox(QStringLiteral("Postadres")), "PostadresGroupBox");
    FormRows postRows(post, &binder());
    PostStraatDBEdit = postRows.field(FormRows::text("PostStraatDBEdit"), QStringLiteral("Straat/Huisnr."),
                                      QStringLiteral("Post_straat"), 3);
    PostHsnrDBEdit = postRows.beside().field(FormRows::text("PostHsnrDBEdit"), {}, QStringLiteral("Post_hsnr"), 1);
    PostPcDBEdit = postRows.field(FormRows::text("PostPcDBEdit"), QStringLiteral("Postcode"), QStringLiteral("Post_pc"));
    rows.row(QString(), post);
    auto *visit = named(new QGroupBox(QStringLiteral("Bezoekadres")), "BezoekadresGroupBox");
    FormRows visitRows(visit, &binder());
    BezoekStraatDBEdit = visitRows.field(FormRows::text("BezoekStraatDBEdit"), QStringLiteral("Straat/Huisnr."),
                                         QStringLiteral("Bezoek_straat"), 3);
    BezoekHsnrDBEdit =
        visitRows.beside().field(FormRows::text("BezoekHsnrDBEdit"), {}, QStringLiteral("Bezoek_hsnr"), 1);
    BezoekPcDBEdit =
        visitRows.field(FormRows::text("BezoekPcDBEdit"), QStringLiteral("Postcode"), QStringLiteral("Bezoek_pc"));
    rows.row(QString(), visit);

    PlaatsDBEdit = rows.field(FormRows::text("PlaatsDBEdit"), QStringLiteral("Plaats"), QStringLiteral("Plaats"));
    TelefoonDBEdit =
        rows.field(FormRows::text("TelefoonDBEdit"), QStringLiteral("Telefoonnr."), QStringLiteral("Telefoon"));
    FaxDBEdit = rows.field(FormRows::text("FaxDBEdit"), QStringLiteral("Faxnr."), QStringLiteral("Fax"));
    EMailDBEdit = rows.field(FormRows::text("EMailDBEdit"), QStringLiteral("E-mail adres"), QStringLiteral("EMail"));
    WebsiteDBEdit = rows.field(FormRows::text("WebsiteDBEdit"), QStringLiteral("Web-site"), QStringLiteral("Website"));
    BankGironrDBEdit = rows.field(FormRows::text("BankGironrDBEdit"), QStringLiteral("(Post)Bankrek."),
                                  QStringLiteral("Bank/gironr"));
    DebiteurennrDBEdit = rows.field(FormRows::text("DebiteurennrDBEdit"), QStringLiteral("Debiteurnr."),
                                    QStringLiteral("Debiteurennr"));

    auto *catalogue = named(new QGroupBox(QStringLiteral("Parameters tbv catalogus inlezen")), "ParametersGroupBox");
    FormRows catalogueRows(catalogue, &binder());
    MargePercDBEdit = catalogueRows.field(FormRows::amount("MargePercDBEdit"), QStringLiteral("Marge"),
                                          QStringLiteral("MargePerc"));
    MargePercDBEdit->setMaxLength(12);
    catalogueRows.beside().row(QString(), new QLabel(QStringLiteral("%")));
    // This combo is deliberately given no bind() call: its items are sentences, while MargeBer
    // holds a single letter.
    PrijsBerComboBox = named(new QComboBox, "PrijsBerComboBox");
    PrijsBerComboBox->addItems({Inkoop, Verkoop});
    catalogueRows.row(QStringLiteral("Prijs berekenen"), PrijsBerComboBox);
    InkBtwSoortDBComboBox = jaNee("InkBtwSoortDBComboBox");
    catalogueRows.row(QStringLiteral("Ink.prijs excl. Btw"), InkBtwSoortDBComboBox);
    binder().bind(InkBtwSoortDBComboBox, QStringLiteral("InkBtwSoort"));
    VerkBtwSoortDBComboBox = jaNee("VerkBtwSoortDBComboBox");
    catalogueRows.row(QStringLiteral("Verk.prijs incl. Btw"), VerkBtwSoortDBComboBox);
    binder().bind(VerkBtwSoortDBComboBox, QStringLiteral("VerkBtwSoort"));
    rows.row(QString(), catalogue);
    // The panel is made scrollable once all its rows are in place.
    scrollInPlace(GegevensPanel);

    AdreslabelBitBtn = FormWidgets::button("AdreslabelBitBtn", QStringLiteral("Adres label"), ZoekPanel);
    ZoekPanel->layout()->addWidget(AdreslabelBitBtn);
    // Hoofdmenu is tested before its member is read, so the form can also be built without a main
    // menu. The setting is read once, here, so a later change shows only in a newly opened form.
    AdreslabelBitBtn->setVisible(Hoofdmenu && Hoofdmenu->DymoLabelPrinter);
    connect(AdreslabelBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudLeverancierForm::AdreslabelBitBtnClick));

    Settings settings;
    settings.nameEdit = NaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met het door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is geen leverancier ingevoerd");
    setUp(*LeverancierTable, settings);
    // A record change during an insert or change must not overwrite the choice the user has just
    // made, hence the test for Browsing.
    connect(LeverancierTable, &Dataset::recordChanged, this, guardedSlot([this] {
                if (state() == State::Browsing)
                    showPriceCalculation();
            }));
    LeverancierTable->refresh();
    // Called directly as well, so that the combo is right from the start even if the refresh
    // signalled no record change.
    showPriceCalculation();
}

std::optional<QString> TOnderhoudLeverancierForm::lookUpKey()
{
    return lookUpNumber<TZoekenLeverancierForm>(*database_);
}

// Translates MargeBer into the combo: "I" selects the purchase-to-sale text and "V" the
// sale-to-purchase text. Any other value, or no record at all, leaves the combo without a choice.
void TOnderhoudLeverancierForm::showPriceCalculation()
{
    // Cleared first, so that the choice of the previous record cannot linger when this one has
    // none.
    PrijsBerComboBox->setCurrentIndex(-1);
    if (!LeverancierTable->isActive() || LeverancierTable->isEmpty())
        return;
    const QString margeBer = LeverancierTable->field(QStringLiteral("MargeBer")).asString();
    if (margeBer == QLatin1String("I"))
        PrijsBerComboBox->setCurrentText(Inkoop);
    else if (margeBer == QLatin1String("V"))
        PrijsBerComboBox->setCurrentText(Verkoop);
}

// Entering Changing does nothing here: the combo keeps the choice already shown, ready to be
// altered.
void TOnderhoudLeverancierForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(viaChange);
    // Nieuw starts without a choice; back to browsing (saved or cancelled) shows the stored one.
    if (state == State::Inserting)
        PrijsBerComboBox->setCurrentIndex(-1);
    else if (state == State::Browsing)
        showPriceCalculation();
}

// Looks for another supplier with the same key. If supplier 7 has key "ABC", a supplier 12 with
// "abc" gets a message naming supplier 7, whereas saving supplier 7 again finds nothing, because
// its own number is excluded.
QString TOnderhoudLeverancierForm::keyTakenMessage() const
{
    const QString key = LeverancierTable->field(QStringLiteral("LevKey")).asString().trimmed();
    // foldSql wraps both the column and the placeholder; folding only one side would let keys that
    // differ in case pass as different. The key itself travels as a parameter and is never part of
    // the SQL text.
    const auto owners = database_->select(
        QStringLiteral("SELECT \"Nummer\", \"Naam\" FROM \"LEVERAN\" WHERE %1 = %2 AND \"Nummer\" <> ?")
            .arg(database_->foldSql(QStringLiteral("\"LevKey\"")), database_->foldSql(QStringLiteral("?"))),
        {key, LeverancierTable->field(QStringLiteral("Nummer")).value()});
    if (owners.isEmpty())
        return QString();
    // One arg() call with three texts replaces all markers in a single pass, so a key or name that
    // contains something like "%2" is shown as it is.
    return QStringLiteral("De sleutel %1 is al in gebruik bij leverancier %2 (nummer %3).")
        .arg(key, owners.first().value(1).toString().trimmed(), owners.first().value(0).toString());
}

// Checks the key first for being empty and then for being taken, and only when both pass writes
// the price calculation to the record. Each refusal shows its message, puts the focus in the key
// edit and returns false.
bool TOnderhoudLeverancierForm::mayPost()
{
    // The key is read from the record and not from the edit, so the edits must have been written
    // to the record before this runs.
    Field levKey = LeverancierTable->field(QStringLiteral("LevKey"));
    if (levKey.asString().trimmed().isEmpty()) {
        Prompts::information(QStringLiteral("U moet een sleutel invullen!"));
        LevKeyDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (const QString taken = keyTakenMessage(); !taken.isEmpty()) {
        Prompts::error(taken);
        LevKeyDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // An empty choice keeps what is stored.
    if (PrijsBerComboBox->currentIndex() >= 0)
        LeverancierTable->field(QStringLiteral("MargeBer"))
            .setValue(PrijsBerComboBox->currentText() == Inkoop ? QStringLiteral("I") : QStringLiteral("V"));
    return true;
}

// Names the supplier that holds the key if there is one; otherwise the clash is not about LevKey
// and the general message of the base class is used.
QString TOnderhoudLeverancierForm::duplicateKeyMessage()
{
    // Another workstation may have stored the key since the check before the save.
    const QString taken = keyTakenMessage();
    return taken.isEmpty() ? MaintenanceForm::duplicateKeyMessage() : taken;
}

// Builds four lines separated by carriage returns: name, contact, street with house number, and
// postcode with town. Street "Markt", number "5", postcode "1234 AB" and town "Utrecht" give
// "Markt 5" and "1234 AB  Utrecht" as the last two.
QString TOnderhoudLeverancierForm::labelAddress() const
{
    const QChar cr(13);
    // The postal street alone decides. When it is blank, street, number and postcode all come from
    // the visiting address, even if a postal postcode is filled in, so the two addresses are never
    // mixed. The town is shared by both.
    const bool post = !trimmed(PostStraatDBEdit).isEmpty();
    return labelLineStart(NaamDBEdit->text()) + cr + QStringLiteral("t.a.v. ") + trimmed(ContactDBEdit) + cr +
           trimmed(post ? PostStraatDBEdit : BezoekStraatDBEdit) + QLatin1Char(' ') +
           trimmed(post ? PostHsnrDBEdit : BezoekHsnrDBEdit) + cr + trimmed(post ? PostPcDBEdit : BezoekPcDBEdit) +
           QStringLiteral("  ") + trimmed(PlaatsDBEdit);
}

void TOnderhoudLeverancierForm::AdreslabelBitBtnClick()
{
    printAddressLabelFrom(*AdreslabelBitBtn, labelAddress());
}
