#pragma once

struct TillContext;
class Database;

// Settling a receipt at the till, the one way both faces take.
namespace TillCheckout
{

// In one transaction: every line that pays an invoice adds its total to the invoice's payment row
// (with the receipt's first payment kind), every line with an article code and no invoice books its
// stock, and the header takes the payments of the till's fields, the change and "Afgerekend". Any
// failure (also a receipt no longer open) throws and leaves every table as it was.
void settle(Database &db, int bonnummer, const TillContext &payments);

} // namespace TillCheckout
