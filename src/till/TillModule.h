#pragma once

class Database;

// Declares the till's tables and its forms: the keyboard till behind the main-menu item of the
// cash mutations. Safe to call more than once.
namespace TillModule
{
void declare();
} // namespace TillModule

// The demo shop's till rows: buttons, till passwords of the demo staff and a closed session of
// yesterday with its receipts. Needs the master data's demo rows.
void fillTillDemo(Database &db);
