/*
 * Sets up the shared form for overviews of sold lines so that it covers parts, and supplies the
 * parts report for the selection it is given.
 */
#include "reports/AfdvrkOn.h"

#include "reports/OnwVrkOn.h"

TAfdrukkenverkoopoverzichtOnderdelenForm::TAfdrukkenverkoopoverzichtOnderdelenForm()
    : SoldLinesOverviewForm("AfdrukkenverkoopoverzichtOnderdelenForm",
                            QStringLiteral("Afdrukken verkoopoverzicht onderdelen"), SoldLines::Parts)
{
}

std::unique_ptr<Report>
TAfdrukkenverkoopoverzichtOnderdelenForm::makeReport(Database &db, const SalesReportSelection &selection)
{
    return std::make_unique<TVerkoopOverzichtOnderdelenQuickReport>(db, selection);
}
