#pragma once

#include "sales/OnwAfl.h"
#include "sales/PeriodReportDialog.h"

class QCheckBox;

// "Aflever overzicht": the period and the kinds of document of TAfleverOverzichtQuickReport;
// prints or previews it.
class TAfdrukkenAfleverOverzichtForm : public PeriodReportDialog
{
    Q_OBJECT
public:
    TAfdrukkenAfleverOverzichtForm();

    QCheckBox *OrdersCheckBox;
    QCheckBox *facturenCheckBox;
    QCheckBox *WerkplaatsFacturenCheckBox;

    DeliveryOverviewSelection selection() const;

protected:
    std::unique_ptr<Report> createReport() override;
};
