#pragma once

class Database;

// Declares the workshop's tables (the work codes) and its forms: the work-code maintenance behind
// the main-menu items and the labour-line editor for the owners of line dialogs. Safe to call more
// than once.
namespace WorkshopModule
{
void declare();
} // namespace WorkshopModule

// The demo shop's workshop rows: the work codes and the repair orders; needs the demo rows of the
// master data, the stock and the sales.
void fillWorkshopDemo(Database &db);
// One of the demo shop's open repair orders (index from 0, repeating), with a labour and a part
// line, under a new order number, which it returns; 0 when the shop has no parts on stock.
int addDemoRepairOrder(Database &db, int index);
