/*
 * Sets up the shared form for overviews of sold lines so that it covers labour, and supplies the
 * labour report for the selection it is given.
 */
#include "reports/Afdvrkwz.h"

#include "reports/OnwVrkWz.h"

TAfdrukkenverkoopoverzichtwerkzaamhedenForm::TAfdrukkenverkoopoverzichtwerkzaamhedenForm()
    : SoldLinesOverviewForm("AfdrukkenverkoopoverzichtwerkzaamhedenForm",
                            QStringLiteral("Afdrukken verkoopoverzicht werkzaamheden"), SoldLines::Labour)
{
}

std::unique_ptr<Report>
TAfdrukkenverkoopoverzichtwerkzaamhedenForm::makeReport(Database &db, const SalesReportSelection &selection)
{
    return std::make_unique<TVerkoopOverzichtWerkzaamhedenQuickReport>(db, selection);
}
