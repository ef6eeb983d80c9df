#pragma once

#include "reports/PostingOverview.h"

// "Doorboeking naar ADM": the overview of the invoice lines posted to the ADM file.
class TDoorboekingADMOverzichtQuickReport : public PostingOverviewReport
{
public:
    TDoorboekingADMOverzichtQuickReport(const QVector<InvoicePosting::Line> &lines, const QDate &upTo, bool trial);
};
