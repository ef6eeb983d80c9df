#pragma once

#include "sales/OnwInr.h"
#include "sales/PeriodReportDialog.h"

class QComboBox;

// "Inruiloverzicht": the period and order of TInruilOverzichtQuickReport; prints or previews it.
class TAfdrukkenInruilOverzichtForm : public PeriodReportDialog
{
    Q_OBJECT
public:
    TAfdrukkenInruilOverzichtForm();

    QComboBox *VolgordeComboBox;

    TradeInOverviewSelection selection() const;

protected:
    std::unique_ptr<Report> createReport() override;
};
