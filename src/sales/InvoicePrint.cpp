/*
 * Hands a sales document to the replacement printer when one is set, otherwise to the platform's
 * own print function; the replacement is process-wide state.
 */
#include "sales/InvoicePrint.h"

#include "platform/report/ReportOutput.h"

namespace
{
InvoicePrint::Printer &printer()
{
    static InvoicePrint::Printer current;
    return current;
}
} // namespace

namespace InvoicePrint
{

void setPrinter(Printer replacement)
{
    printer() = std::move(replacement);
}

Result print(const ReportDocument &document)
{
    if (printer())
        return printer()(document);
    return printReportDocument(document);
}

} // namespace InvoicePrint
