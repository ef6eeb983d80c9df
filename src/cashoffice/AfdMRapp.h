#pragma once

#include "cashoffice/PeriodCashReportForm.h"

class QComboBox;

// "Kassa maandrapport": the first to the last day of a month.
class TAfdrukkenMaandRapportForm : public PeriodCashReportForm
{
    Q_OBJECT
public:
    TAfdrukkenMaandRapportForm();

    QComboBox *MaandComboBox;

protected:
    std::optional<CashPeriod::Period> chosenPeriod() override;
};

extern TAfdrukkenMaandRapportForm *AfdrukkenMaandRapportForm;
