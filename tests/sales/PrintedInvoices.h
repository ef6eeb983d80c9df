#pragma once

#include "platform/report/Report.h"
#include "sales/InvoicePrint.h"

#include <memory>
#include <vector>

// Stands in for the invoice printer for its lifetime and keeps every document sent to it.
class PrintedInvoices
{
public:
    PrintedInvoices()
    {
        InvoicePrint::setPrinter([this](const ReportDocument &document) {
            documents.push_back(std::make_shared<ReportDocument>(document));
            return Result::success();
        });
    }
    ~PrintedInvoices() { InvoicePrint::setPrinter({}); }
    PrintedInvoices(const PrintedInvoices &) = delete;
    PrintedInvoices &operator=(const PrintedInvoices &) = delete;

    std::vector<std::shared_ptr<ReportDocument>> documents;
};
