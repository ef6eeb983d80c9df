#pragma once

#include "reports/LineSalesOverview.h"

// "Afdrukken verkoopoverzicht onderdelen": the period, group, subgroup, "Particulier" and "Doorlevering" of
// TVerkoopOverzichtOnderdelenQuickReport.
class TAfdrukkenverkoopoverzichtOnderdelenForm : public SoldLinesOverviewForm
{
    Q_OBJECT
public:
    TAfdrukkenverkoopoverzichtOnderdelenForm();

protected:
    std::unique_ptr<Report> makeReport(Database &db, const SalesReportSelection &selection) override;
};
