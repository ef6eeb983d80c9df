#pragma once

#include "sales/onwserv.h"

// The service card in the upper part of the page and "GARANTIEKAART" below it: the customer,
// the two-wheeler, the start date and the warranty terms of parts, frame, fork and suspension
// fork from the warranty layout named GarantieLayoutNaam. The shop block follows the service
// layout only.
class TServiceGarantieQuickReport : public TServiceQuickReport
{
public:
    TServiceGarantieQuickReport(Database &db, Table &TempTabel, const CardSale &sale);

    QString GarantieLayoutNaam;

protected:
    void fillCard(const QVariantMap &row) override;
};
