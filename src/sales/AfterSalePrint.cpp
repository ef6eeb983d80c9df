/*
 * Sends finished documents to a replaceable print function. printCopies() goes through print()
 * too, so a printer set with setPrinter() receives its copies as well.
 */
#include "sales/AfterSalePrint.h"

#include "platform/report/ReportOutput.h"
#include "platform/ui/ShowResult.h"

namespace AfterSalePrint
{

namespace
{
Printer &current()
{
    static Printer printer;
    return printer;
}
} // namespace

Result print(const ReportDocument &document)
{
    if (current())
        return current()(document);
    return printReportDocument(document);
}

int printCopies(const ReportDocument &document, int copies, const std::function<void()> &afterFirstCopy)
{
    for (int copy = 0; copy < copies; ++copy) {
        const Result printed = print(document);
        // A failure is shown at whichever copy it occurs; the message of a successful print only
        // at the first.
        if (!printed.ok || (copy == 0 && !printed.message.isEmpty()))
            showResult(printed);
        // Counting from 0, copy equals the number already printed: a failure at the third gives 2.
        if (!printed.ok)
            return copy;
        if (copy == 0 && afterFirstCopy)
            afterFirstCopy();
    }
    return copies;
}

Printer setPrinter(Printer printer)
{
    Printer previous = std::move(current());
    current() = std::move(printer);
    return previous;
}

} // namespace AfterSalePrint
