#pragma once

#include "platform/report/ReportSelectionDialog.h"
#include "stock/PartsListReport.h"

class GroupChoiceBoxes;
class QComboBox;
class QFormLayout;
class QPushButton;

// The twin dialogs of the parts stock list and the parts order advice: group, subgroup, supplier
// and order; the stock list adds its options.
class PartsListDialog : public ReportSelectionDialog
{
    Q_OBJECT
public:
    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    QComboBox *LeverancierComboBox;
    QComboBox *VolgordeComboBox;
    QPushButton *SluitenBitBtn;

    void SubGroepComboBoxVullen();
    // The choices on screen; the stock list adds its options.
    virtual PartsListSelection selection() const;

protected:
    PartsListDialog(const char *objectName, const QString &caption, int helpTopic);
    QFormLayout *Fields;

private:
    GroupChoiceBoxes *m_groups;
};
