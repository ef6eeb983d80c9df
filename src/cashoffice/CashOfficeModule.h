#pragma once

// Declares the till's back office: the till parameters with the till buttons, and the receipt
// texts of the till and of the repair ticket. Safe to call more than once.
namespace CashOfficeModule
{
void declare();
} // namespace CashOfficeModule

class Database;

// The demo shop's day on till 2, the shop's second workstation: today's session still open with
// two settled receipts and cash taken out, so the cash-up of that till and the day to year
// reports have something to show. Needs the till's demo rows (the staff's till passwords).
void fillCashOfficeDemo(Database &db);
