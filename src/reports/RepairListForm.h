#pragma once

#include "reports/RepairLists.h"
#include "sales/PeriodReportDialog.h"

class QComboBox;
class QToolButton;

// The selection form of a workshop list: the period, each end with its calendar, the order and the
// output. Entering a date selects its text; leaving it completes a missing year and refuses a text
// that is no date ("Ongeldige waarde voor dit veld.", the focus stays).
class RepairListForm : public PeriodReportDialog
{
    Q_OBJECT
public:
    QToolButton *PeriodeVanafDateTimePicker;
    QToolButton *PeriodeTotEnMetDateTimePicker;
    QComboBox *VolgordeComboBox;

    // The choices on the form.
    virtual RepairListSelection listSelection() const;

protected:
    // orders: the two items of "Volgorde", the second by mechanic.
    RepairListForm(const char *objectName, const QString &caption, int helpTopic, RepairList kind,
                   const QStringList &orders);
    bool eventFilter(QObject *watched, QEvent *event) override;
    std::unique_ptr<Report> createReport() override;
    virtual std::unique_ptr<Report> makeReport(Database &db, const RepairListSelection &selection) = 0;

private:
    RepairList m_kind;
};
