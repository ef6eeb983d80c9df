#pragma once

// Declares the management reports and the posting of invoices to the bookkeeping: their menu
// items and the table of the postings' runs. Safe to call more than once.
namespace ReportsModule
{
void declare();
} // namespace ReportsModule
