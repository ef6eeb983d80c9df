#pragma once

class Database;

// Declares the stock tables (two-wheeler articles and bikes, open order lines, the wholesalers'
// catalogues, parts stock and its mutation journal) and puts their forms behind the main-menu
// items. Safe to call more than once.
namespace StockModule
{
void declare();
} // namespace StockModule

// The demo shop's stock rows; needs the master data's demo rows.
void fillStockDemo(Database &db);
