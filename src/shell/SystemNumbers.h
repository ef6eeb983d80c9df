#pragma once

#include <QString>
#include <optional>

class Database;

// The document counters of SYSTEEM.DB: FactuurNr (sales and repair invoices and credit notes),
// OrderNr (sales and repair orders) and KlantNr (customers). A counter holds the last number given
// out. Taking a number adds 1 and stores it in one atomic step on the database, before the document
// that carries it is written, so two workstations never get the same number; the SYSTEEM record is
// created when it is missing (the first number is then 1). A number taken is used up: an abandoned
// document leaves a gap.
namespace SystemCounters
{
inline const QString Invoice = QStringLiteral("FactuurNr");
inline const QString Order = QStringLiteral("OrderNr");
inline const QString Customer = QStringLiteral("KlantNr");
} // namespace SystemCounters

// On the data module's connection. Throw DatabaseError when the database fails.
int takeNextNumber(const QString &counterField);
int takeInvoiceNumber();
int takeOrderNumber();
int takeCustomerNumber();
int takeNextNumber(Database &db, const QString &counterField);

// The workshop's hourly rate (Uurtarief of the SYSTEEM record); 0 when there is no record.
double systemHourlyRate();
double systemHourlyRate(Database &db);

// The value a counter holds now; nothing when there is no SYSTEEM record or the counter is empty.
std::optional<int> currentCounter(Database &db, const QString &counterField);

// Sets a counter to newValue only when it still holds expected (nothing = empty), in one step.
// False when another workstation changed it meanwhile (took a number): nothing is then written.
bool setCounterIfUnchanged(Database &db, const QString &counterField, std::optional<int> expected,
                           int newValue);
