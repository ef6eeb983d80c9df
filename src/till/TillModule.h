#pragma once

class Database;
class QString;

// Declares the till's tables and its forms: the keyboard till behind the main-menu item of the
// cash mutations. Safe to call more than once.
namespace TillModule
{
void declare();
// The main window's choice of till face ([KASSA] TOUCH "JA"); the settings file when no main window runs.
bool touchFace();
} // namespace TillModule

// The demo shop's till rows: buttons, till passwords of the demo staff, a closed session of
// yesterday with its receipts and cash in/out rows, an unpriced article and an open receipt of
// today. Needs the master data's and the stock's demo rows.
void fillTillDemo(Database &db);

// The demo's receipt printer, for the till's display and receipts: a raw job folder in the data
// folder, named as the receipt printer unless this user's settings name one already.
void writeTillDemoPrinter(const QString &dataFolder);
