#pragma once

#include "platform/core/Result.h"

#include <functional>

struct ReportDocument;

// Where the after-sale documents go when they are printed: printReportDocument, on the printer and
// bin of the document's print function, unless a test puts a recorder in its place.
namespace AfterSalePrint
{

using Printer = std::function<Result(const ReportDocument &)>;

Result print(const ReportDocument &document);
// Prints the document copies times, one job each; a missing printer is told once, a failing print
// is shown and stops the copies. afterFirstCopy runs once the first copy went to the printer.
// Returns the copies that went to the printer.
int printCopies(const ReportDocument &document, int copies, const std::function<void()> &afterFirstCopy = {});
// Replaces the printer; an empty one puts printReportDocument back. Returns the one it replaced.
Printer setPrinter(Printer printer);

} // namespace AfterSalePrint
