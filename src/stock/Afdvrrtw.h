/*
 * Declares a report selection dialog whose public widgets hold what the user chooses. selection()
 * is const and returns those choices as one TwoWheelerStockSelection, while createReport()
 * overrides a hook of ReportSelectionDialog and hands over the report by unique_ptr, so the caller
 * owns it.
 */
#pragma once

#include "platform/report/ReportSelectionDialog.h"
#include "stock/OnwVrrtw.h"

class GroupChoiceBoxes;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Voorraad tweewielers": chooses the group, subgroup, brand, type, order and options of
// TVoorraadTweewielersQuickReport and prints or previews it.
class TAfdrukkenVoorraadTweewielersForm : public ReportSelectionDialog
{
    Q_OBJECT
public:
    TAfdrukkenVoorraadTweewielersForm();

    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    QComboBox *MerkComboBox;
    QLineEdit *TypeEdit;
    QComboBox *VolgordeComboBox;
    QCheckBox *InkoopprijsCheckBox;
    QCheckBox *NieuwCheckBox;
    QCheckBox *GebruiktCheckBox;
    QCheckBox *AlleenVoorraadCheckBox;
    QCheckBox *SpecificatiesCheckBox;
    QPushButton *SluitenBitBtn;

    void SubGroepComboBoxVullen();
    TwoWheelerStockSelection selection() const;

protected:
    std::unique_ptr<Report> createReport() override;

private:
    GroupChoiceBoxes *m_groups;
};
