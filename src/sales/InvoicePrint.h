#pragma once

#include "platform/core/Result.h"

#include <functional>

struct ReportDocument;

// The one way a laid-out sales document goes to paper: the printer and bin of its print function
// (FactuurPrinter), titled as the document is. Tests put a recorder in its place.
namespace InvoicePrint
{
using Printer = std::function<Result(const ReportDocument &document)>;
// An empty printer restores the real one.
void setPrinter(Printer printer);
Result print(const ReportDocument &document);
} // namespace InvoicePrint
