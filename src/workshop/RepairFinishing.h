#pragma once

#include "sales/SalesDocuments.h"

#include <QDate>
#include <QString>

// The writes of finishing a repair order in the workshop document dialog, without any user
// interface, ahead of any printing.
namespace RepairFinishing
{

struct Finish {
    int orderNumber = 0;
    bool invoiceNow = false; // "Nota": take an invoice number and re-key the order onto it
    QDate datum;             // Factuurdatum
    QDate afleverdatum;      // Reparatiedatum
    QString reparatieNr;     // at most 6 characters; a longer one is refused, never cut
    SalesDocuments::Loaded loaded; // the order (or note) as the repair form loaded it
};

inline const QString RepairNumberTooLongMessage =
    QStringLiteral("Het reparatienummer mag ten hoogste 6 tekens hebben.");

// One transaction: the invoice number (when invoicing now), the header's Datum, Afleverdatum and
// ReparatieNr, and the re-keying of the whole order onto the invoice number with Status 1. Returns
// the invoice number taken, 0 when none. Any failure raises (DatabaseError, with the message for
// the user) and nothing is kept: no number used, the order still an order under its number. An
// order finished elsewhere since the form loaded it is refused first
// (SalesDocuments::FinishedElsewhere).
int commit(Database &db, const Finish &finish);

} // namespace RepairFinishing
