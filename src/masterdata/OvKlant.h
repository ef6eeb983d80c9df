#pragma once

#include "masterdata/onwklan.h"
#include "platform/report/ReportSelectionDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Overzicht klanten": the customers of a number and postcode range, ordered by number, name or
// postcode, printed or previewed as TKlantenOverzichtQuickReport.
class TKlantenOverzichtForm : public ReportSelectionDialog
{
    Q_OBJECT
public:
    TKlantenOverzichtForm();

    QLineEdit *KlantVanEdit;
    QLineEdit *KlantTotEdit;
    QLineEdit *PostcodeVanEdit;
    QLineEdit *PostcodeTotEdit;
    QGroupBox *VolgordeRadioGroup;
    QRadioButton *NummerRadioButton;
    QRadioButton *NaamRadioButton;
    QRadioButton *PostcodeRadioButton;
    QPushButton *SluitenBitBtn;

    // What the choices on screen select; nothing (after the message) when a number bound is not a
    // whole number.
    std::optional<CustomerListSelection> selection();

protected:
    std::unique_ptr<Report> createReport() override;
};
