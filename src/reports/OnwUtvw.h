#pragma once

#include "reports/RepairLists.h"

// "Nog uit te voeren werkzaamheden": the open repair orders planned in the period, each with its
// labour lines beneath ("-" and the description).
class TOverzichtUitteVoerenWerkzaamhedenQuickReport : public RepairListReport
{
public:
    TOverzichtUitteVoerenWerkzaamhedenQuickReport(Database &db, const RepairListSelection &selection);

private:
    void layOut();
};
