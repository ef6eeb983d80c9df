#pragma once

#include "reports/OnwInkTw.h"
#include "reports/SalesReportForm.h"

class QCheckBox;
class QComboBox;

// "Inkoop overzicht tweewielers": the period, group, order and "Alleen open bestellingen" of
// TInkoopOverzichtTweeWielersQuickReport; prints or previews it.
class TAfdrukkenInkoopOverzichtTweewielersForm : public SalesReportForm
{
    Q_OBJECT
public:
    TAfdrukkenInkoopOverzichtTweewielersForm();

    QComboBox *VolgordeComboBox;
    QCheckBox *AlleenOpenCheckBox;

    PurchaseOverviewSelection overviewSelection() const;

protected:
    // The opening: the fields with their lists and first choices.
    void FormCreate();
    std::unique_ptr<Report> createReport() override;
};
