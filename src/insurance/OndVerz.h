#pragma once

#include "platform/ui/MaintenanceForm.h"

class AmountEdit;
class Database;
class QLineEdit;
class QPushButton;
class Table;

// "Onderhoud verzekeraars": the insurers on the maintenance pattern. "&Wijzigen" changes the
// insurer whose number is typed; an unknown number starts a new insurer with it. The buttons below
// the panel open the current insurer's coverages, risk regions, premium bands and their import.
//
// In the dealer edition the shop works with the one insurer it was made for: it neither adds nor
// deletes insurers, and "&Wijzigen" with a number that names none changes the insurer shown.
// Deleting an insurer deletes its coverages, regions and bands with it, so a later insurer under
// that number does not inherit them.
class TOnderhoudVerzekeraarsForm : public MaintenanceForm
{
    Q_OBJECT
public:
    TOnderhoudVerzekeraarsForm(); // on the shared data module's connection
    explicit TOnderhoudVerzekeraarsForm(Database &database);

    Table *VerzekerTable;
    QLineEdit *NaamDBEdit, *StraatDBEdit, *HsnrDBEdit, *PostcodeDBEdit, *PlaatsDBEdit;
    QLineEdit *TelefoonDBEdit, *FaxDBEdit, *RelatienummerDBEdit, *CertOmschrDBEdit;
    AmountEdit *CertKostenDBEdit;
    QPushButton *AdreslabelBitBtn;
    QPushButton *DekkingBitBtn, *Risicogebied1BitBtn, *Risicogebied2BitBtn, *PremieBitBtn, *InlezenBitBtn;

    void WijzigenBitBtnClick() override;
    void AdreslabelBitBtnClick();
    // The address as the label prints it, from the edits on screen.
    QString labelAddress() const;

protected:
    std::optional<QString> lookUpKey() override;
    void stateEntered(State state, bool viaChange) override;
    bool beforeDelete() override;

private:
    // Opens the form of the current insurer's rows; an empty table has no insurer to open it for.
    template <class Form> void openForInsurer();
    bool dealerEdition() const;

    Database *database_;
};
