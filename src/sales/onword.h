#pragma once

#include "sales/InvoiceReport.h"

// The shop's invoice layout on A4: order confirmation, invoice or credit invoice, with the
// company block, the customer's address and the free area above the lines where the layout
// record puts them, a logo, carried totals between pages and the totals at the bottom of the
// last page.
class TFaktuurQuickReport : public InvoiceReport
{
public:
    TFaktuurQuickReport(Database &db, InvoiceData data);

private:
    void buildPageHeader();
    void buildLines();
    void buildTotals();
    void startPrint();
    // The logo on this copy: a picture was read, and this is the first copy or later ones show it too.
    bool logoShown(const ReportElement &logo) const;
};

