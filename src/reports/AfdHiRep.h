#pragma once

#include "reports/RepairListForm.h"

class QCheckBox;

// "Historisch overzicht reparatie ": the repair notes delivered in the period, by date or by
// mechanic, with the part lines when asked; prints or previews
// THistorischOverzichtReparatiesQuickReport.
class TAfdrukkenHistorischeReparatiesForm : public RepairListForm
{
    Q_OBJECT
public:
    TAfdrukkenHistorischeReparatiesForm();

    QCheckBox *OnderdelenCheckBox;

    RepairListSelection listSelection() const override;

protected:
    std::unique_ptr<Report> makeReport(Database &db, const RepairListSelection &selection) override;
};
