/*
 * Declares the yearly cash report form, which adds to its base class just the conversion of a year
 * into a period.
 */
#pragma once

#include "cashoffice/PeriodCashReportForm.h"

// "Kassa jaarrapport": 1 January to 31 December.
class TAfdrukkenJaarRapportForm : public PeriodCashReportForm
{
    Q_OBJECT
public:
    TAfdrukkenJaarRapportForm();

protected:
    std::optional<CashPeriod::Period> chosenPeriod() override;
};

extern TAfdrukkenJaarRapportForm *AfdrukkenJaarRapportForm;
