#pragma once

#include "platform/report/ReportSelectionDialog.h"

class DateEdit;
class QFormLayout;
class QPushButton;

// What the period overviews of the sales documents share: "Periode" ... "t / m", starting at the
// first and last day of this year, checked before anything runs.
class PeriodReportDialog : public ReportSelectionDialog
{
    Q_OBJECT
public:
    DateEdit *PeriodeVanafMaskEdit;
    DateEdit *PeriodeTotEnMetMaskEdit;
    QPushButton *SluitenBitBtn;

protected:
    PeriodReportDialog(const char *objectName, const QString &caption, int helpTopic);
    QFormLayout *Fields;
    // Both ends are dates; otherwise the message ("Ongeldige Waarde!") and the focus goes to the
    // failing end.
    bool periodIsValid(const QString &badDateMessage = QStringLiteral("Ongeldige Waarde!"));
};
