#pragma once

// Declares the till's back office: the till parameters with the till buttons, and the receipt
// texts of the till and of the repair ticket. Safe to call more than once.
namespace CashOfficeModule
{
void declare();
} // namespace CashOfficeModule
