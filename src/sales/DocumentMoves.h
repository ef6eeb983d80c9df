#pragma once

#include "platform/core/Result.h"
#include "sales/SalesDocuments.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// The operations that move or copy a whole sales document, each as one transaction: it happens
// completely or not at all.
namespace DocumentMoves
{

// Each operation locks the document's header first (SalesDocuments::lockLoaded), then the document
// numbers, the counters and stock: one order for every workstation, so none waits for another in
// a circle.
//
// Re-keying an invoiced order from its order number to its invoice number: header (Nummer, and
// Status 1), booking rows, the three line tables, the payment row and the document's stock
// mutations. When a row of the six tables already carries the invoice number nothing moves and
// the result fails with the notice for the first table found holding it ("Keyfout bij schrijven
// factuur.db", ...); the caller keeps the order open. Any other failure rolls back and raises
// with the engine's message. Refused (SalesDocuments::DocumentRefused, nothing moved) unless the
// order number is an open order (a header with Status 0) that is not posted. Runs inside the
// caller's transaction when there is one.
Result rekeyToInvoice(Database &db, int orderNumber, int invoiceNumber);
// The notice for a collision in one of the six tables.
QString collisionNotice(const QString &table);

inline const QString NoHeaderMessage = QStringLiteral("Er zijn geen regels ingevoerd");
inline const QString AlreadyInvoicedMessage = QStringLiteral("Deze order is al gefactureerd.");
inline const QString AlreadyCreditedMessage =
    QStringLiteral("Van deze factuur is al een creditfactuur gemaakt.");
inline const QString CreditOfCreditMessage =
    QStringLiteral("Een creditfactuur kan niet worden gecrediteerd.");
inline const QString NoInvoiceMessage = QStringLiteral("Er is geen factuur geselecteerd");
inline const QString InvoiceDeleteMessage =
    QStringLiteral("Een factuur kan niet worden verwijderd; maak een creditfactuur.");

// Makes the credit invoice of an invoice and returns its number (a new invoice number): every row
// of the invoice copied under that number with every amount negated, the booking rows not posted
// ("N"), the two-wheeler lines without insurance, service or warranty, the header dated today
// and naming the invoice it credits in GecrediteerdeFactuur. Two-wheeler stock follows the
// lines' ArtikelSoort and undoes what the sale booked: a sold bike's article gets Aantal + 1
// (made again with Aantal 1 when it is gone) and its specimen comes back with Afdruk "N" (under
// the next free specimen number when its own is taken); a trade-in's specimen is removed when still
// there, and then its article gets Aantal - 1. Part stock stays as it is. Refused (SalesDocuments::
// DocumentRefused, nothing written, no number taken) for an unknown number or an open order, for
// an invoice credited before, for a credit invoice, for an invoice that stands on an open till
// receipt (InvoicePayments::OnTillReceipt), and for an invoice whose traded-in bike another
// document has sold on (SoldTradeInCreditMessage); any other failure rolls everything back and
// raises with the engine's message.
// Why an invoice cannot be credited, asked before the user is: a credit invoice
// (CreditOfCreditMessage), one credited before (AlreadyCreditedMessage) or one on an open till
// receipt; empty when it can.
QString creditRefusal(Database &db, int invoiceNumber);

// The payment row is copied negated too, unless it is Left (a repair credit copies none).
enum class Payment { Copied, Left };
int makeCreditInvoice(Database &db, int invoiceNumber, const QDate &today = QDate::currentDate(),
                      Payment payment = Payment::Copied);
inline const QString SoldTradeInCreditMessage =
    QStringLiteral("De ingeruilde tweewieler is al verkocht; de factuur kan niet worden gecrediteerd.");
// A trade-in's bike is known by the number and frame number its line stored: another bike under that
// number (the trade-in sold, another booked in) counts as gone, and is never taken out in its place.

inline const QString RestoreFailedMessage =
    QStringLiteral("Keyfout bij het terugboeken van de voorraad specific.db");
inline const QString SoldTradeInMessage =
    QStringLiteral("De ingeruilde tweewieler is al verkocht; de order kan niet worden verwijderd.");

// Deletes an open order whole: two-wheeler lines in key order put back what they took from stock
// (a sold bike's specimen back with Afdruk "N", for a new label, and its article's Aantal + 1, the
// article made again with Aantal 1 when it is gone; a trade-in's specimen removed and then its
// article's Aantal - 1), then every line, booking row, the header and the payment row go. A specimen number taken meanwhile moves on to the next free one; any other failure to
// put a bike back raises DocumentRefused(RestoreFailedMessage) and nothing is deleted, so no bike
// is lost. A trade-in whose bike has been sold on another document meanwhile refuses the delete
// (SoldTradeInMessage): taking it out of stock would undo a sale. Every part line gives back
// what it took from stock (PartLineStock::returnDocumentParts). Refused for a
// posted document and for an invoice; the form's order as it loaded it (SalesDocuments::Loaded),
// else FinishedElsewhere.
void deleteOrder(Database &db, int orderNumber, const SalesDocuments::Loaded &loaded = {},
                 const QDate &today = QDate::currentDate());

} // namespace DocumentMoves
