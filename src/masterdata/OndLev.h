#pragma once

#include "platform/ui/MaintenanceForm.h"

class AmountEdit;
class Database;
class QComboBox;
class QLineEdit;
class QPushButton;
class Table;

// "Leveranciers": the suppliers, on the maintenance pattern; "&Wijzigen" changes the supplier whose
// number is typed. The supplier key (LevKey) is required and no two suppliers share one, whatever
// the case. "Adres label" prints the supplier's address on the label printer.
class TOnderhoudLeverancierForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudLeverancierForm(); // on the shared data module's connection
    explicit TOnderhoudLeverancierForm(Database &database);

    Table *LeverancierTable;
    QLineEdit *NaamDBEdit, *LevKeyDBEdit, *ContactDBEdit;
    QLineEdit *PostStraatDBEdit, *PostHsnrDBEdit, *PostPcDBEdit;
    QLineEdit *BezoekStraatDBEdit, *BezoekHsnrDBEdit, *BezoekPcDBEdit;
    QLineEdit *PlaatsDBEdit, *TelefoonDBEdit, *FaxDBEdit, *EMailDBEdit, *WebsiteDBEdit;
    QLineEdit *BankGironrDBEdit, *DebiteurennrDBEdit;
    AmountEdit *MargePercDBEdit;
    QComboBox *PrijsBerComboBox; // not bound: MargeBer "I" or "V"
    QComboBox *InkBtwSoortDBComboBox, *VerkBtwSoortDBComboBox;
    QPushButton *AdreslabelBitBtn;

    void AdreslabelBitBtnClick();
    // The address as the label prints it, from the edits on screen.
    QString labelAddress() const;

protected:
    std::optional<QString> lookUpKey() override;
    void stateEntered(State state, bool viaChange) override;
    bool mayPost() override;
    QString duplicateKeyMessage() override;

private:
    void showPriceCalculation();
    // Why the key typed may not be stored: another supplier has it (ignoring case); else empty.
    QString keyTakenMessage() const;

    Database *database_;
};
