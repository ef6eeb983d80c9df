#pragma once

#include "platform/ui/FormEvents.h"
#include "reports/SalesLineFilter.h"
#include "sales/PeriodReportDialog.h"

class Database;
class GroupChoiceBoxes;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// Enables or disables the combo boxes of the form whose "Tag" property is below 1. The sales
// report forms give every combo box Tag 1 but the ones that stay disabled.
void ComboBoxenUitschakelen(QWidget *form, bool enable);

// What the selection forms of the sales reports share: the period, the output list "Uitvoer", the
// kinds of sale in "Opties" (each form shows some and ticks some at first) and, where a form asks
// for them, the group, subgroup, brand and type fields. selection() reads them all.
class SalesReportForm : public FormEvents<PeriodReportDialog>
{
    Q_OBJECT
public:
    using enum SalesReportSelection::Kind;
    static constexpr int AllKinds = SalesReportSelection::AllKinds;

    QGroupBox *OptiesGroupBox;
    QCheckBox *ParticulierCheckBox = nullptr;
    QCheckBox *DoorleveringCheckBox = nullptr;
    QCheckBox *NieuwCheckBox = nullptr;
    QCheckBox *GebruiktCheckBox = nullptr;
    QCheckBox *GebruiktIngenomenCheckBox = nullptr;
    QComboBox *GroepComboBox = nullptr;
    QComboBox *SubGroepComboBox = nullptr;
    QComboBox *MerkComboBox = nullptr;
    QLineEdit *TypeEdit = nullptr;

    // The choices on the form; a kind the form does not show counts as ticked.
    SalesReportSelection selection() const;

    void SubGroepComboBoxVullen();

protected:
    struct Kinds {
        int shown = AllKinds;
        int ticked = AllKinds & ~GebruiktIngenomen;
    };
    SalesReportForm(const char *objectName, const QString &caption, int helpTopic, Kinds kinds,
                    QString badDateMessage = QStringLiteral("Ongeldige Waarde!"));

    // A check box at the end of "Opties".
    QCheckBox *addOption(const char *objectName, const QString &caption, bool checked);
    // A drop-down list among the fields, with Tag 1 (ComboBoxenUitschakelen leaves it alone).
    QComboBox *addComboBox(const char *objectName, const QString &caption);
    // "Groep" (the groups of one main group: 1 the two-wheelers), and "SubGroep" when asked,
    // listing the first group's subgroups at first.
    void addGroupFields(int hoofdgroep, bool withSubgroups);
    // "Merk" (the brands in number order) and "Type".
    void addBrandAndTypeFields();

    // Both period ends are dates; otherwise the form's bad-date message.
    bool selectionIsValid();

    // Closing: the group and subgroup tables of the lists are closed.
    void FormClose(QCloseEvent *event) override;

private:
    QString m_badDateMessage;
    int m_shownKinds;
    GroupChoiceBoxes *m_groups = nullptr;
    bool m_withSubgroups = false;
};
