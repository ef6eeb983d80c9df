#pragma once

#include "platform/report/Report.h"
#include "sales/AfterSalePrint.h"

#include <vector>

// Stands in for the printer of the after-sale documents (cards, purchase declarations) for its
// lifetime and keeps every document sent to it, one per copy.
class PrintedAfterSale
{
public:
    PrintedAfterSale()
    {
        m_previous = AfterSalePrint::setPrinter([this](const ReportDocument &document) {
            documents.push_back(document);
            return Result::success();
        });
    }
    ~PrintedAfterSale() { AfterSalePrint::setPrinter(m_previous); }
    PrintedAfterSale(const PrintedAfterSale &) = delete;
    PrintedAfterSale &operator=(const PrintedAfterSale &) = delete;

    std::vector<ReportDocument> documents;

private:
    AfterSalePrint::Printer m_previous;
};
