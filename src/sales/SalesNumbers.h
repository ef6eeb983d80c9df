#pragma once

#include <QString>
#include <QStringList>

class Database;

// Order and invoice numbers share the document-number keys of the six sales tables while they
// come from two counters of SYSTEEM (OrderNr, FactuurNr). Every sales and repair document takes
// its number here: a number that a row of the six tables already carries is passed over (the
// counter moves past it), so a new order never opens an invoice's rows and an invoice number never
// lands on an open order's.
namespace SalesNumbers
{
// The six tables in the order a collision is reported.
const QStringList &documentTables();

// The first of documentTables() with a row under number; empty when none carries it.
QString carrierTable(Database &db, int number);
bool isCarried(Database &db, int number);

// counterField: SystemCounters::Order or SystemCounters::Invoice. The counter is stored at once,
// before the document is written; a number taken is used up.
int takeDocumentNumber(Database &db, const QString &counterField);
int takeOrderNumber(Database &db);
int takeInvoiceNumber(Database &db);

// Inside a write transaction: waits for every other workstation's check-and-write of document
// numbers (a first line, a re-keying, a credit copy) to commit, so a number checked free stays
// free until this transaction commits. SQLite's write transactions are serialised already.
void lockDocumentNumbers(Database &db);
} // namespace SalesNumbers
