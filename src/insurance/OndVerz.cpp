/*
 * Builds the insurer maintenance form on MaintenanceForm and adds what is particular to insurers:
 * the address label, the forms for an insurer's own tables and the limits of the dealer edition.
 * The constructor makes the edits and buttons, hands them to the base through Settings, and the
 * base then calls back into the overrides here. The current record of VerzekerTable is the shared
 * state: its Nummer decides which insurer's rows are opened or deleted.
 */
#include "insurance/OndVerz.h"

#include "insurance/InlPrem.h"
#include "insurance/InsuranceModule.h"
#include "insurance/OndDek.h"
#include "insurance/OndPrem.h"
#include "insurance/OndRis1.h"
#include "insurance/OndRis2.h"
#include "insurance/ZknVerz.h"
#include "masterdata/AddressLabel.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TOnderhoudVerzekeraarsForm::TOnderhoudVerzekeraarsForm()
    : TOnderhoudVerzekeraarsForm(*RovenaDataModule->RovenaDataBase)
{
}

// The table gets this form as its parent and so is destroyed with it; the database is only pointed
// to and must outlive the form.
TOnderhoudVerzekeraarsForm::TOnderhoudVerzekeraarsForm(Database &database)
    : VerzekerTable(new Table(database, QStringLiteral("VERZEKER"), this)), database_(&database)
{
    using FormWidgets::button;
    present("OnderhoudVerzekeraarsForm", QStringLiteral("Onderhoud verzekeraars"), 27);

    FormRows rows(GegevensPanel, &binder());
    NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), QStringLiteral("Naam"), QStringLiteral("Naam"), 3);
    StraatDBEdit =
        rows.field(FormRows::text("StraatDBEdit"), QStringLiteral("Adres"), QStringLiteral("Straat"), 3);
    HsnrDBEdit = rows.beside().field(FormRows::text("HsnrDBEdit"), {}, QStringLiteral("Hsnr"), 1);
    PostcodeDBEdit = rows.field(FormRows::text("PostcodeDBEdit"), QStringLiteral("Pc/Plaats"),
                                QStringLiteral("Postcode"), 1);
    PlaatsDBEdit = rows.beside().field(FormRows::text("PlaatsDBEdit"), {}, QStringLiteral("Plaats"), 3);
    TelefoonDBEdit = rows.field(FormRows::text("TelefoonDBEdit"), QStringLiteral("Telefoon/Fax"),
                                QStringLiteral("Telefoon"), 2);
    FaxDBEdit = rows.beside().field(FormRows::text("FaxDBEdit"), {}, QStringLiteral("Fax"), 2);
    RelatienummerDBEdit = rows.field(FormRows::text("RelatienummerDBEdit"), QStringLiteral("Relatienr."),
                                     QStringLiteral("Relatienummer"));
    CertKostenDBEdit = rows.field(FormRows::amount("CertKostenDBEdit"), QStringLiteral("Certificaatkosten"),
                                  QStringLiteral("CertKosten"));
    CertOmschrDBEdit = rows.field(FormRows::text("CertOmschrDBEdit", 25), QStringLiteral("Omschrijving"),
                                  QStringLiteral("CertOmschr"), 3);

    AdreslabelBitBtn = button("AdreslabelBitBtn", QStringLiteral("Adres label"), ZoekPanel);
    ZoekPanel->layout()->addWidget(AdreslabelBitBtn);
    // Without a main menu there is no printer setting to ask, so the button is hidden then too.
    AdreslabelBitBtn->setVisible(Hoofdmenu && Hoofdmenu->DymoLabelPrinter);
    connect(AdreslabelBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVerzekeraarsForm::AdreslabelBitBtnClick));

    // The current insurer's tables, below the panel.
    auto *tables = FormWidgets::named(new QWidget(this), "TabellenPanel");
    auto *tableButtons = new QHBoxLayout(tables);
    DekkingBitBtn = button("DekkingBitBtn", QStringLiteral("&Dekking"), tables);
    Risicogebied1BitBtn = button("Risicogebied1BitBtn", QStringLiteral("&Risicogebied1"), tables);
    Risicogebied2BitBtn = button("Risicogebied2BitBtn", QStringLiteral("&Risicogebied2"), tables);
    PremieBitBtn = button("PremieBitBtn", QStringLiteral("&Premie"), tables);
    InlezenBitBtn = button("InlezenBitBtn", QStringLiteral("&Inlezen"), tables);
    for (QPushButton *b :
         {DekkingBitBtn, Risicogebied1BitBtn, Risicogebied2BitBtn, PremieBitBtn, InlezenBitBtn})
        tableButtons->addWidget(b);
    tableButtons->addStretch();
    // The cast is unchecked: the form's layout must be a QVBoxLayout, and index 2 counts on the
    // widgets present() has already put in it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, tables);
    connect(DekkingBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openForInsurer<TOnderhoudDekkingForm>(); }));
    connect(Risicogebied1BitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openForInsurer<TOnderhoudRisico1Form>(); }));
    connect(Risicogebied2BitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openForInsurer<TOnderhoudRisico2Form>(); }));
    connect(PremieBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openForInsurer<TOnderhoudPremieForm>(); }));
    connect(InlezenBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { openForInsurer<TInlezenPremiesForm>(); }));

    Settings settings;
    settings.nameEdit = NaamDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is nog geen verzekeraar ingevoerd");
    // These five open a form for the number of the current record, so they are listed as usable in
    // browse only.
    settings.browseOnlyWidgets = {DekkingBitBtn, Risicogebied1BitBtn, Risicogebied2BitBtn, PremieBitBtn,
                                  InlezenBitBtn};
    // Comes after the widgets and settings are complete, since setUp receives both; the table is
    // refreshed last.
    setUp(*VerzekerTable, settings);
    VerzekerTable->refresh();
}

// No main menu counts as the ordinary edition, with adding and deleting left alone.
bool TOnderhoudVerzekeraarsForm::dealerEdition() const
{
    return Hoofdmenu && Hoofdmenu->VerzekeraarsEditie;
}

// Returns the chosen number as text, the form in which a key is typed; nothing when the search
// form closes without a selection.
std::optional<QString> TOnderhoudVerzekeraarsForm::lookUpKey()
{
    auto lookUp = ModalForms::create<TZoekenVerzekeraarForm>(*database_);
    ModalForms::show(lookUp.get());
    if (!lookUp->Geselecteerd)
        return std::nullopt;
    return QString::number(lookUp->GekozenVerzekeraar);
}

// The state makes no difference: in the dealer edition each call switches both buttons off again,
// and in the ordinary edition nothing is touched here.
void TOnderhoudVerzekeraarsForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(state);
    Q_UNUSED(viaChange);
    if (dealerEdition()) {
        InvoegenBitBtn->setEnabled(false);
        VerwijderenBitBtn->setEnabled(false);
    }
}

// Example for the dealer edition: insurer 3 is shown and 8 is typed. When findKey finds no 8, the
// edit is set back to 3 and the base changes insurer 3; left at 8, the base would start a new
// insurer. An empty table or an empty edit goes to the base as it is.
void TOnderhoudVerzekeraarsForm::WijzigenBitBtnClick()
{
    // The dealer edition adds no insurer: a number that names none changes the insurer shown,
    // under its own number, so its tables stay with it.
    if (dealerEdition() && !VerzekerTable->isEmpty() && !ZoekEdit->text().isEmpty() &&
        !VerzekerTable->findKey({ZoekEdit->text()}))
        ZoekEdit->setText(VerzekerTable->field(QStringLiteral("Nummer")).asString());
    MaintenanceForm::WijzigenBitBtnClick();
}

// The number is read while the insurer's record is still current, as it is the only link to the
// detail rows. Going through InsurerTables::All means a detail table added to that list is cleared
// here too. This override does not veto a deletion.
bool TOnderhoudVerzekeraarsForm::beforeDelete()
{
    const int insurer = VerzekerTable->field(QStringLiteral("Nummer")).asInteger();
    for (const InsurerTables::Detail &detail : InsurerTables::All)
        InsurerTables::deleteRows(*database_, detail, insurer);
    return true;
}

// Form needs a constructor taking a Database and an insurer number. The number is read at the
// click, so the form opened belongs to the record current at that moment.
template <class Form> void TOnderhoudVerzekeraarsForm::openForInsurer()
{
    if (VerzekerTable->isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    auto form =
        ModalForms::create<Form>(*database_, VerzekerTable->field(QStringLiteral("Nummer")).asInteger());
    ModalForms::show(form.get());
}

// Gives three lines parted by a carriage return, for example "Naam", "Dorpsstraat 12" and "1234AB
// Zwolle" with two blanks before the town. The name loses only its leading blanks, the other parts
// both ends. Empty edits leave their separators, so there are still three lines.
QString TOnderhoudVerzekeraarsForm::labelAddress() const
{
    const QChar cr(13);
    QString name = NaamDBEdit->text();
    while (!name.isEmpty() && name.front().isSpace())
        name.remove(0, 1);
    return name + cr + StraatDBEdit->text().trimmed() + QLatin1Char(' ') + HsnrDBEdit->text().trimmed() + cr +
           PostcodeDBEdit->text().trimmed() + QStringLiteral("  ") + PlaatsDBEdit->text().trimmed();
}

void TOnderhoudVerzekeraarsForm::AdreslabelBitBtnClick()
{
    printAddressLabelFrom(*AdreslabelBitBtn, labelAddress());
}
