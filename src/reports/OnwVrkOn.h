/*
 * Sales overview of sold parts; the base class does the work, given SoldLines::Parts.
 */
#pragma once

#include "reports/LineSalesOverview.h"

class TVerkoopOverzichtOnderdelenQuickReport : public SoldLinesOverviewReport
{
public:
    TVerkoopOverzichtOnderdelenQuickReport(Database &db, const SalesReportSelection &selection)
        : SoldLinesOverviewReport(db, SoldLines::Parts, selection)
    {
    }
};
