#pragma once

#include "platform/ui/MaintenanceForm.h"

#include <array>

class AmountEdit;
class QCheckBox;

// What the service and warranty card layout windows share: the layouts of SERVICE limited to
// their kind's numbers, the name, header and footer texts, "Bedrijfsgegevens afdrukken" and four
// month fields; the service window adds the delivery service and four turns with their prices.
// "&Wijzigen" changes the layout whose number is typed, an unknown number starts a new one under
// it. A save stores every flag as "J" or "N"; in the service window empty months as 0 and empty
// prices as 0,00, in the warranty window an empty term as empty.
class CardLayoutForm : public MaintenanceForm
{
    Q_OBJECT
public:
    ~CardLayoutForm() override;

    Table *ServiceTable;
    QLineEdit *NaamEdit, *KoptekstEdit, *VoettekstEdit;
    QCheckBox *BedrijfsgegevensCheckBox;
    std::array<DigitsEdit *, 4> AantalEdits{}; // Aantal2Edit-Aantal5Edit
    // The service window's rows: the delivery service and the four turns, with their prices.
    std::array<QCheckBox *, 5> BeurtCheckBoxes{};
    std::array<AmountEdit *, 5> PrysEdits{};

protected:
    enum class Kind { Service, Warranty };
    CardLayoutForm(Kind kind, const char *objectName, const QString &caption, int helpTopic);

    bool mayPost() override;
    void stateEntered(State state, bool viaChange) override;

private:
    void addServiceRows(class FormRows &rows);
    void addWarrantyRows(class FormRows &rows);
    QList<QCheckBox *> checkBoxes() const;

    Kind m_kind;
};
