#pragma once

#include "platform/core/Money.h"
#include "platform/db/DbError.h"

struct TillContext;
class Database;

// Settling a receipt at the till, the one way both faces take.
namespace TillCheckout
{

// A settlement refused because the receipt's lines no longer add up to the total the payments were
// made for: another workstation of the till changed it after the checkout showed it. Nothing is
// written.
class TotalChanged : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// A settlement refused because an invoice the receipt pays was deleted or credited meanwhile, or was
// paid by another road so that the receipt would pay more than is still open. Nothing is written;
// the message names the invoice and asks the cashier to remove or correct its lines.
class InvoiceChanged : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// In one transaction: the receipt's header is locked and its lines must still add up to total (the
// total the payments were made for), else TotalChanged. Then every line that pays an invoice adds its
// total to the invoice's payment row (with the receipt's first payment kind; under the invoice header's
// lock, and only while the invoice is there, not credited and still owes what the receipt pays, else
// InvoiceChanged), every line with an article code and no invoice books its stock, and the header
// takes its totals, the payments of the till's fields, the change and "Afgerekend". The rows several
// settlements share are locked in key order, the invoices' headers by number and then the articles by code
// and supplier key, and a settlement the server breaks off for a conflict runs once more. Any failure (also a
// receipt no longer open) throws and leaves every table as it was. When the answer of the commit is lost, the
// receipt is looked up on a new connection: settled, this returns as if the answer had come;
// otherwise ConnectionLost says that it was not settled, or that it cannot be told yet.
void settle(Database &db, int bonnummer, const TillContext &payments, Money total);

} // namespace TillCheckout
