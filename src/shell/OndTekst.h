#pragma once

#include "platform/ui/MaintenanceForm.h"

class QLineEdit;
class Table;

// "Factuurteksten": the ready-made closing texts of invoices, on the maintenance pattern. "&Nieuw"
// proposes the highest number + 1.
class TOnderhoudTekstenForm : public MaintenanceForm
{
    Q_OBJECT
public:
    explicit TOnderhoudTekstenForm(QWidget *parent = nullptr);

    Table *TekstTable;
    QLineEdit *TekstDBEdit;

protected:
    std::optional<QString> lookUpKey() override;
};
