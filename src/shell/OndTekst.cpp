/*
 * Maintains the invoice texts, each a number with one line of text. The constructor builds the
 * single field and hands the table and its settings to the maintenance base, which then calls back
 * through lookUpKey() when a record has to be searched for.
 */
#include "shell/OndTekst.h"

#include "platform/ui/FormRows.h"
#include "platform/ui/ModalForms.h"
#include "shell/ZknTekst.h"
#include "shell/ZomDatM.h"

#include <QLineEdit>

TOnderhoudTekstenForm::TOnderhoudTekstenForm(QWidget *parent)
    : MaintenanceForm(parent), TekstTable(RovenaDataModule->TekstTable(this))
{
    present("OnderhoudTekstenForm", QStringLiteral("Factuurteksten"), 34);

    FormRows rows(GegevensPanel, &binder());
    TekstDBEdit = rows.field(FormRows::text("TekstDBEdit"), QStringLiteral("Tekst"), QStringLiteral("Tekst"));

    Settings settings;
    settings.nameField = QStringLiteral("Tekst");
    // The edit must exist by now, so the field is built before the settings.
    settings.nameEdit = TekstDBEdit;
    settings.emptyKeyMessage = QStringLiteral("U moet een nummer invullen!");
    settings.duplicateKeyMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");
    settings.changeRule = ChangeRule::TypedKey;
    settings.noKeyMessage = QStringLiteral("Er is geen Tekst ingevoerd");
    settings.proposeNextKey = true;
    setUp(*TekstTable, settings);
    TekstTable->refresh();
}

std::optional<QString> TOnderhoudTekstenForm::lookUpKey()
{
    auto lookUp = ModalForms::create<TZoekenTekstenForm>();
    ModalForms::show(lookUp.get());
    // No choice gives no key; a chosen number 12 goes back as the text "12".
    if (!lookUp->Geselecteerd)
        return std::nullopt;
    return QString::number(lookUp->GekozenNummer);
}
