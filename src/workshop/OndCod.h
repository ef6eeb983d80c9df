#pragma once

#include "platform/ui/MaintenanceForm.h"

class AmountEdit;
class Database;
class DigitsEdit;
class QComboBox;
class QLineEdit;
class Table;

// "Codering werkzaamheden": the work codes on the maintenance pattern. A code is a standard job
// with its description, average time, an optional fixed price, its VAT code and the subgroup it is
// booked under. "&Wijzigen" changes the code typed; a code not in the table starts a new one.
class TOnderhoudCoderingForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudCoderingForm(); // on the shared data module's connection
    explicit TOnderhoudCoderingForm(Database &database);

    Table *CoderingTable;
    QComboBox *SubgroepDBLookupComboBox; // subgroup names shown, numbers stored
    QLineEdit *GroepEdit;                // the group of the chosen subgroup, read only
    QLineEdit *OmschrijvingDBEdit;
    DigitsEdit *TijdDBEdit;
    AmountEdit *TariefDBEdit;
    QComboBox *BtwKodeDBComboBox;

protected:
    std::optional<QString> lookUpKey() override;

private:
    void showGroup();

    Database *database_;
};
