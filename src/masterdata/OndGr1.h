#pragma once

#include "platform/ui/MaintenanceForm.h"

class Database;
class QComboBox;
class QLineEdit;
class Table;

// "Groepen": the groups with their main group, till group and sales ledger accounts, on the
// maintenance pattern; "&Wijzigen" changes the group shown.
class TOnderhoudGroepenForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudGroepenForm(); // on the shared data module's connection
    explicit TOnderhoudGroepenForm(Database &database);

    Table *GroepenTable;
    QLineEdit *NaamDBEdit;
    QComboBox *HoofdGroepenDBLookupComboBox; // main group names shown, numbers stored
    QLineEdit *KassagroepDBEdit, *RekNieuwDBEdit, *RekInruilDBEdit, *RekGebruiktDBEdit;

protected:
    std::optional<QString> lookUpKey() override;

private:
    Database *database_;
};
