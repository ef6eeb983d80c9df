#pragma once

#include "platform/db/DbError.h"
#include "till/ReceiptStore.h"

#include <QList>

class Database;

// An invoice paid at the till (F3): the receipt lines that pay it, made from its lines.
namespace TillInvoice
{

// The till does not take the invoice: it is no invoice, nothing is open on it, or it stands on an
// open receipt already. The message is the cashier's; nothing was written.
class Refused : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// Nothing is open on the invoice any more.
inline const QString PaidMessage = QStringLiteral("Factuur is al betaald!");

// The manual line's groups: those of what was paid already when none of the invoice's lines goes
// the payment's way.
struct HandGroups {
    int hoofdgroep = 2, groep = 3, subgroep = 10;
};

// A receipt write's line source (ReceiptStore::LineSource): inside its transaction, under the invoice
// header's lock, so a second till entering the same invoice waits and then finds it on this receipt.
// One line per two-wheeler, part and labour line of the invoice, and what was paid already taken off
// in the groups and VAT codes of the lines it paid for; Refused when the till does not take it.
QList<ReceiptLine> lines(Database &db, int nummer, const HandGroups &hand);

} // namespace TillInvoice
