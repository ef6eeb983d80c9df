#pragma once

#include "platform/report/ReportSelectionDialog.h"
#include "reports/Specimens.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Overzicht specificaties": the bikes in stock as an A4 list, as sheet labels or as one label
// each on the label printer; by default only those not printed before, which printing marks.
class TAfdrukkenSpecificatiesForm : public ReportSelectionDialog
{
    Q_OBJECT
public:
    TAfdrukkenSpecificatiesForm();

    QGroupBox *SelectieGroupBox;
    QRadioButton *AllesRadioButton, *SelectieRadioButton;
    QLineEdit *LevKeyEdit, *ArtNrVanEdit, *ArtNrTotEdit;
    QGroupBox *OptiesGroupBox;
    QCheckBox *NieuweCheckBox;
    QGroupBox *PapierGroupBox;
    QRadioButton *A4PapierRadioButton, *EtikettenRadioButton, *DymolabelRadioButton;
    QPushButton *SluitenBitBtn;

    SpecimenSelection specimenSelection() const;

    void SelectieRadioButtonClick();
    void AllesRadioButtonClick();

protected:
    // The opening: the fields with their lists and first choices.
    void FormCreate();
    std::unique_ptr<Report> createReport() override;
    // A run on the printer marks the specimens it printed, when only new ones were asked for.
    void afterOutput() override;

private:
    void setSelectionEnabled(bool enabled);
    void printDymoLabels(const SpecimenSelection &selection);

    QList<QWidget *> m_selectionFields;
};
