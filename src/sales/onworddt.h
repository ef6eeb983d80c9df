#pragma once

#include "sales/InvoiceReport.h"

// The plain invoice layout of one shop: no company block, logo, telephone, page numbers or
// carried totals; the euro sign always as text; the totals once, at the bottom of the last page.
class TFaktuurDanTrikQuickReport : public InvoiceReport
{
public:
    TFaktuurDanTrikQuickReport(Database &db, InvoiceData data);

protected:
    bool usesAddressBand() const override { return false; }
    bool usesEuroPicture() const override { return false; }
};
