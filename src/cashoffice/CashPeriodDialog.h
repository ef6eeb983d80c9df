#pragma once

#include "sales/PeriodReportDialog.h"

#include <QDate>

class QToolButton;

// What the cash office's period forms share: the two date fields with their calendar buttons
// (PeriodeVanDateTimePicker, PeriodeTotDateTimePicker), a text that is no date refused on leaving
// with "Ongeldige waarde voor dit veld.", "Uitvoer" as a combo box, and the check of both ends
// before a run.
class CashPeriodDialog : public PeriodReportDialog
{
    Q_OBJECT
public:
    QToolButton *PeriodeVanDateTimePicker;
    QToolButton *PeriodeTotDateTimePicker;

    QDate vanaf() const;
    QDate totEnMet() const;

protected:
    CashPeriodDialog(const char *objectName, const QString &caption, int helpTopic);
    // "Datum vanaf niet goed!" or "Datum t/m niet goed!" with the focus on that field; true when
    // both ends are dates.
    bool periodChecked();
    bool eventFilter(QObject *watched, QEvent *event) override;
};
