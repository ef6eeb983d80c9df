/*
 * Offers a year, preset to the current one, and turns it into the yearly report's period; when
 * checkedYear() yields nothing, there is no period.
 */
#include "cashoffice/AfdJRapp.h"

TAfdrukkenJaarRapportForm *AfdrukkenJaarRapportForm = nullptr;

TAfdrukkenJaarRapportForm::TAfdrukkenJaarRapportForm()
    : PeriodCashReportForm("AfdrukkenJaarRapportForm", QStringLiteral("Kassa jaarrapport"))
{
    addYear(CashReportText::now().date().year());
}

std::optional<CashPeriod::Period> TAfdrukkenJaarRapportForm::chosenPeriod()
{
    const std::optional<int> year = checkedYear();
    if (!year)
        return std::nullopt;
    return CashPeriod::year(*year);
}
