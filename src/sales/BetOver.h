#pragma once

#include "sales/OnwBet.h"
#include "sales/PeriodReportDialog.h"

class QCheckBox;

// "Betalingsoverzicht": the period and "alleen openstaande facturen" of
// TBetalingsOverzichtQuickReport; prints or previews it.
class TBetalingsOverzichtForm : public PeriodReportDialog
{
    Q_OBJECT
public:
    TBetalingsOverzichtForm();

    QCheckBox *KeuzeCheckBox;

    PaymentOverviewSelection selection() const;

protected:
    std::unique_ptr<Report> createReport() override;
};
