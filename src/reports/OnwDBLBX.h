#pragma once

#include "reports/PostingOverview.h"

// "Doorboeking naar LBX": the overview of the invoice lines posted to the Lbx import tables.
class TDoorboekingLBXOverzichtQuickReport : public PostingOverviewReport
{
public:
    TDoorboekingLBXOverzichtQuickReport(const QVector<InvoicePosting::Line> &lines, const QDate &upTo, bool trial);
};
