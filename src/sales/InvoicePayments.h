#pragma once

#include "platform/core/Money.h"
#include "sales/SalesDocuments.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// What was paid on an invoice (its one BETAAL row) and the back office's road to change it, without
// any user interface. An invoice is paid once: while its lines stand on an open till receipt the till
// is paying it, and the back office neither books a payment on it nor credits it.
namespace InvoicePayments
{

struct Stored {
    Money paid;
    QString kind;
    bool stored = false; // a BETAAL row exists
};
// The invoice's payment row as stored; locked: under its row lock, inside the caller's transaction.
Stored stored(Database &db, int invoice, bool locked = false);

// The open till receipt that holds lines of the invoice (the till's F3), the first by number; none
// when no open receipt holds it.
struct TillReceipt {
    int kassaNr = 0;
    int bonnummer = 0;
};
std::optional<TillReceipt> openTillReceipt(Database &db, int invoice);

// The refusal of a step on an invoice that stands on an open till receipt: names the till and the
// receipt; refused says what the step did not do.
QString onTillReceiptMessage(int invoice, const TillReceipt &receipt, const QString &refused);

// Refused because the invoice stands on an open till receipt; nothing was written.
class OnTillReceipt : public SalesDocuments::DocumentRefused
{
public:
    using DocumentRefused::DocumentRefused;
};
// Throws OnTillReceipt (with the text for refused) when the invoice stands on an open till receipt.
void refuseOnTillReceipt(Database &db, int invoice, const QString &refused);
inline const QString PaymentRefused = QStringLiteral("Er is niets opgeslagen");
inline const QString CreditRefused = QStringLiteral("De factuur kan nu niet worden gecrediteerd");

// "Invoeren betalingen"'s save: replaces the total paid on the invoice by amount (kind, dated today),
// in one transaction under the invoice header's lock, and only while the stored payment is still the
// shown one: false, nothing written, when it changed meanwhile. OnTillReceipt when the invoice stands
// on an open till receipt. A conflict the server reports runs it once more. When the answer of the
// commit is lost, a new connection looks whether the row was written: written, this returns true;
// otherwise ConnectionLost says it was not, or cannot be told yet.
bool replaceTotal(Database &db, int invoice, const Stored &shown, Money amount, const QString &kind,
                  const QDate &today = QDate::currentDate());

} // namespace InvoicePayments
