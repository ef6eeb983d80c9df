#pragma once

#include "platform/ui/MaintenanceForm.h"

class Database;
class QLineEdit;
class Table;

// "Merken": the two-wheeler brands, on the maintenance pattern; "&Wijzigen" changes the brand whose
// number is typed.
class TOnderhoudMerkenForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudMerkenForm(); // on the shared data module's connection
    explicit TOnderhoudMerkenForm(Database &database);

    Table *MerkenTable;
    QLineEdit *MerkDBEdit;

protected:
    std::optional<QString> lookUpKey() override;

private:
    Database *database_;
};
