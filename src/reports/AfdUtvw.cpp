/*
 * Sets up the shared repair list form for job lists, offering two sort orders and a period that
 * starts as today only, and supplies the report built from the selection it is given.
 */
#include "reports/AfdUtvw.h"

#include "platform/ui/DateEdit.h"
#include "reports/OnwUtvw.h"
#include "reports/SalesReportForm.h"

TAfdrukkenUitteVoerenWerkzaamhedenForm::TAfdrukkenUitteVoerenWerkzaamhedenForm()
    : RepairListForm("AfdrukkenUitteVoerenWerkzaamhedenForm",
                     QStringLiteral("Overzicht nog uit te voeren werkzaamheden"), 6, RepairList::Jobs,
                     {QStringLiteral("Datum/Tijd"), QStringLiteral("Monteur/Datum/Tijd")})
{
    PeriodeVanafMaskEdit->setDate(QDate::currentDate());
    PeriodeTotEnMetMaskEdit->setDate(QDate::currentDate());
    ComboBoxenUitschakelen(this, false);
}

std::unique_ptr<Report>
TAfdrukkenUitteVoerenWerkzaamhedenForm::makeReport(Database &db, const RepairListSelection &selection)
{
    return std::make_unique<TOverzichtUitteVoerenWerkzaamhedenQuickReport>(db, selection);
}
