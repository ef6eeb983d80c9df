/*
 * Draws numbers from a counter until one has no row in the six document tables. The check and the
 * later write of the document are separate steps, so a caller that must keep a number free between
 * them takes lockDocumentNumbers first, in the same transaction.
 */
#include "sales/SalesNumbers.h"

#include "platform/db/Database.h"
#include "sales/SalesTables.h"
#include "shell/SystemNumbers.h"

namespace SalesNumbers
{

const QStringList &documentTables()
{
    static const QStringList tables{SalesTables::Header,          SalesTables::Bookings,
                                    SalesTables::TwoWheelerLines, SalesTables::PartLines,
                                    SalesTables::LabourLines,     SalesTables::Payments};
    return tables;
}

QString carrierTable(Database &db, int number)
{
    for (const QString &table : documentTables()) {
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                .arg(Database::quoteIdentifier(table),
                                     Database::quoteIdentifier(SalesTables::numberField(table)));
        if (!db.select(sql, {number}).isEmpty())
            return table;
    }
    return {};
}

bool isCarried(Database &db, int number)
{
    return !carrierTable(db, number).isEmpty();
}

int takeDocumentNumber(Database &db, const QString &counterField)
{
    // If the counter gives 7 and then 8 while a payment row stands under 7, 7 is dropped and 8
    // returned. The loop has no upper bound.
    for (;;) {
        const int number = takeNextNumber(db, counterField);
        if (!isCarried(db, number))
            return number;
    }
}

int takeOrderNumber(Database &db)
{
    return takeDocumentNumber(db, SystemCounters::Order);
}

int takeInvoiceNumber(Database &db)
{
    return takeDocumentNumber(db, SystemCounters::Invoice);
}

void lockDocumentNumbers(Database &db)
{
    if (!db.isPostgres())
        return;
    // A transaction-scoped advisory lock: released by the commit or rollback, whatever happens.
    static constexpr qint64 DocumentNumbersLock = 0x526f76656e61; // an arbitrary key of this program
    // Waits until the lock is granted; the transaction that holds it gets it again at once.
    db.select(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {DocumentNumbersLock});
}

} // namespace SalesNumbers
