#pragma once

#include "cashoffice/PeriodCashReportForm.h"

// "Kassa weekrapport": Monday to Sunday of an ISO week.
class TAfdrukkenWeekRapportForm : public PeriodCashReportForm
{
    Q_OBJECT
public:
    TAfdrukkenWeekRapportForm();

    DigitsEdit *WeeknrEdit;
    QWidget *WeekSpinButton;

protected:
    std::optional<CashPeriod::Period> chosenPeriod() override;
};

extern TAfdrukkenWeekRapportForm *AfdrukkenWeekRapportForm;
