#pragma once

#include "cashoffice/PeriodCashReportForm.h"

#include <QDate>

class DateEdit;
class QToolButton;

// "Kassa dagrapport": one day of every till, its "Kontant" the cash all drawers should hold.
class TAfdrukkenRapportenForm : public PeriodCashReportForm
{
    Q_OBJECT
public:
    TAfdrukkenRapportenForm();

    DateEdit *DagDatumMaskEdit;
    QToolButton *DagDatumDateTimePicker; // the date's calendar

protected:
    std::optional<CashPeriod::Period> chosenPeriod() override;

private:
    QDate m_reportDate; // the last date the field held
};

extern TAfdrukkenRapportenForm *AfdrukkenRapportenForm;
