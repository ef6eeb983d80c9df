/*
 * The same overview for labour: the base class does the work, given SoldLines::Labour.
 */
#pragma once

#include "reports/LineSalesOverview.h"

class TVerkoopOverzichtWerkzaamhedenQuickReport : public SoldLinesOverviewReport
{
public:
    TVerkoopOverzichtWerkzaamhedenQuickReport(Database &db, const SalesReportSelection &selection)
        : SoldLinesOverviewReport(db, SoldLines::Labour, selection)
    {
    }
};
