#pragma once

#include "platform/ui/MaintenanceForm.h"

class Database;
class DigitsEdit;
class QComboBox;
class QGroupBox;
class QLineEdit;
class Table;

// "Subgroepen": the subgroups with their group, on the maintenance pattern. Where the shop keeps
// ledger accounts per subgroup (the table GrbRek exists), the subgroup's row there is saved and
// deleted together with it. "&Wijzigen" changes the subgroup whose number is typed.
class TOnderhoudSubGroepenForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudSubGroepenForm(); // on the shared data module's connection
    explicit TOnderhoudSubGroepenForm(Database &database);

    Table *SubGroepenTable;
    QLineEdit *NaamDBEdit;
    QComboBox *GroepenDBLookupComboBox; // group names shown, numbers stored
    QLineEdit *HfdGroepDBEdit;          // the main group of the chosen group, read only
    QGroupBox *GrootboekGroupBox;
    DigitsEdit *RekNrOmzetEdit, *RekNrInkoopEdit, *RekNrVoorraadEdit, *RekNrBtwEdit;

    // The shop keeps ledger accounts per subgroup.
    bool ledgerAccountsInUse() const { return ledgerInUse_; }

protected:
    std::optional<QString> lookUpKey() override;
    void stateEntered(State state, bool viaChange) override;
    bool mayPost() override;
    bool beforePost() override;
    bool beforeDelete() override;

private:
    void showMainGroup();
    void showLedgerAccounts();
    QList<DigitsEdit *> ledgerEdits() const;

    Database *database_;
    bool ledgerInUse_ = false;
};
