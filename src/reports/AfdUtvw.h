#pragma once

#include "reports/RepairListForm.h"

// "Overzicht nog uit te voeren werkzaamheden": the open repair orders planned from today to today
// at first, by date and time or by mechanic; prints or previews
// TOverzichtUitteVoerenWerkzaamhedenQuickReport.
class TAfdrukkenUitteVoerenWerkzaamhedenForm : public RepairListForm
{
    Q_OBJECT
public:
    TAfdrukkenUitteVoerenWerkzaamhedenForm();

protected:
    std::unique_ptr<Report> makeReport(Database &db, const RepairListSelection &selection) override;
};
