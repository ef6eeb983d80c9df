#pragma once

#include "platform/core/Money.h"
#include "sales/SalesDocuments.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// The writes of finishing a sales document, without any user interface.
namespace SaleFinishing
{

struct Finish {
    int documentNumber = 0; // the order number, or the invoice's own in "Duplicaat" and "Credit"
    bool invoiceNow = false; // "Normaal" with "Order direct factureren": take a number and re-key
    QDate datum;
    QDate afleverdatum;
    Money paid;
    QString paymentKind;
    // What the dialog showed as paid before the user typed: a payment stored meanwhile (the till
    // paying the invoice) is then refused (PaymentChangedMessage), not overwritten. Nothing: no check.
    std::optional<Money> paidShown;
    // The document as the form loaded it: an open order, or the invoice with its Status.
    SalesDocuments::Loaded loaded;
};

// One transaction, ahead of any printing: the invoice number (when invoicing now), the payment
// row (also for 0), the header's dates and the re-keying onto the invoice number. Returns the
// invoice number taken, 0 when none. Any failure raises (DatabaseError, with the message for the
// user) and nothing is kept: no number used, no row written, the order still an order. A document
// finished elsewhere since the form loaded it is refused first (SalesDocuments::FinishedElsewhere).
// When the answer of the commit is lost, a new connection looks whether it was saved: saved, this
// returns as if the answer had come; otherwise ConnectionLost says it was not, or cannot be told yet.
int commit(Database &db, const Finish &finish);
// %1: the amount stored now.
inline const QString PaymentChangedMessage =
    QStringLiteral("Er is intussen een betaling op dit document geboekt; het betaalde bedrag is nu %1. "
                   "Controleer het bedrag en probeer het opnieuw.");
// The amount the payment row of the document holds; 0 without one.
Money storedPayment(Database &db, int documentNumber);

// Writes the customer's bank account when it differs from the stored one. A value longer than
// the field is refused (AccountTooLong), never cut.
inline const QString AccountTooLongMessage =
    QStringLiteral("Het rekeningnummer is te lang en is niet bij de klant opgeslagen.");
bool writeAccount(Database &db, int customer, const QString &account);

} // namespace SaleFinishing
