#pragma once

#include "reports/OnwVerkTw.h"
#include "reports/SalesReportForm.h"

class QCheckBox;
class QComboBox;

// "Afdrukken verkoopoverzicht tweewielers": the period, kinds, group, subgroup, brand, type and
// order of TVerkoopOverzichtTweeWielersQuickReport; prints or previews it.
class TAfdrukkenverkoopoverzichttweewielerForm : public SalesReportForm
{
    Q_OBJECT
public:
    TAfdrukkenverkoopoverzichttweewielerForm();

    QComboBox *RaiComboBox;
    QComboBox *VolgordeComboBox;
    QCheckBox *KlantGegevensCheckBox;

    TwoWheelerSalesOverviewSelection overviewSelection() const;

protected:
    // The opening: the fields with their lists and first choices.
    void FormCreate();
    std::unique_ptr<Report> createReport() override;
};
