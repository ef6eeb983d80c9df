#pragma once

#include "reports/LineSalesOverview.h"

// "Afdrukken verkoopoverzicht werkzaamheden": the period, group, subgroup, "Particulier" and "Doorlevering"
// of TVerkoopOverzichtWerkzaamhedenQuickReport.
class TAfdrukkenverkoopoverzichtwerkzaamhedenForm : public SoldLinesOverviewForm
{
    Q_OBJECT
public:
    TAfdrukkenverkoopoverzichtwerkzaamhedenForm();

protected:
    std::unique_ptr<Report> makeReport(Database &db, const SalesReportSelection &selection) override;
};
