#pragma once

class Database;

// Declares the sales-document tables (headers, lines of each kind, booking rows, payments) and puts
// the sales forms behind the main-menu items. Safe to call more than once.
namespace SalesModule
{
void declare();
} // namespace SalesModule

// The demo shop's documents; needs the master data's, the customers' and the stock's demo rows.
void fillSalesDemo(Database &db);
