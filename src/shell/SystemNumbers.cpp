/*
 * Reads, advances and conditionally overwrites the counters and the hourly rate kept in the first
 * SYSTEEM record. Direct reads and the conditional update pick that record through
 * firstRecordCondition, while taking a number is left to Database::nextNumber. Counter names pass
 * through counterColumn before they reach a statement. The overloads without a Database use the
 * data module's connection, so RovenaDataModule must exist before they are called.
 */
#include "shell/SystemNumbers.h"
#include "shell/HourlyRate.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

#include <QStringList>
#include <cmath>

namespace
{

Database &moduleDatabase()
{
    return *RovenaDataModule->RovenaDataBase;
}

const QString &tableName()
{
    static const QString name = QStringLiteral("SYSTEEM");
    return name;
}

// Only the three counters may be named: the field becomes part of the statement.
QString counterColumn(const QString &counterField)
{
    // Case is ignored, but the constant's own spelling is returned: "klantnr" gives the quoted
    // KlantNr. An unknown name throws before a statement is built.
    for (const QString &known : {SystemCounters::Invoice, SystemCounters::Order, SystemCounters::Customer}) {
        if (known.compare(counterField, Qt::CaseInsensitive) == 0)
            return Database::quoteIdentifier(known);
    }
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(counterField));
}

// The statement's condition for the first record, in the order every reader uses.
QString firstRecordCondition()
{
    const QString key = Database::quoteIdentifier(hiddenKeyName());
    const QString t = Database::quoteIdentifier(tableName());
    return QStringLiteral("%1 = (SELECT %1 FROM %2 ORDER BY %1 LIMIT 1)").arg(key, t);
}

} // namespace

int takeNextNumber(Database &db, const QString &counterField)
{
    // Called only for its exception; the returned column is not needed, as nextNumber gets the
    // plain field name.
    counterColumn(counterField);
    return static_cast<int>(db.nextNumber(tableName(), counterField));
}

int takeNextNumber(const QString &counterField)
{
    return takeNextNumber(moduleDatabase(), counterField);
}

int takeInvoiceNumber()
{
    return takeNextNumber(SystemCounters::Invoice);
}

int takeOrderNumber()
{
    return takeNextNumber(SystemCounters::Order);
}

int takeCustomerNumber()
{
    return takeNextNumber(SystemCounters::Customer);
}

double systemHourlyRate(Database &db)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(Database::quoteIdentifier(QStringLiteral("Uurtarief")),
                           Database::quoteIdentifier(tableName()), firstRecordCondition()));
    return rows.isEmpty() ? 0.0 : rows.first().value(0).toDouble();
}

double wholeHourlyRate(Database &db)
{
    // Cents first, so that a stored 44,5 that reads as 44,4999... is still a half.
    const double rate = std::round(systemHourlyRate(db) * 100.0) / 100.0;
    // Halves go to the even neighbour: 44.5 gives below 44 and rest 0.5, and since 44 is even the
    // result is 44; 45.5 gives 46. 44.51 has a rest above 0.5 and becomes 45.
    const double below = std::floor(rate);
    const double rest = rate - below;
    if (rest > 0.5)
        return below + 1;
    if (rest < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

double systemHourlyRate()
{
    return systemHourlyRate(moduleDatabase());
}

std::optional<int> currentCounter(Database &db, const QString &counterField)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(counterColumn(counterField), Database::quoteIdentifier(tableName()),
                           firstRecordCondition()));
    // An empty counter stays distinct from 0, so the result can be passed on as the expected value
    // of setCounterIfUnchanged.
    if (rows.isEmpty() || rows.first().value(0).isNull())
        return std::nullopt;
    return static_cast<int>(rows.first().value(0).toLongLong());
}

bool setCounterIfUnchanged(Database &db, const QString &counterField, std::optional<int> expected,
                           int newValue)
{
    const QString c = counterColumn(counterField);
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 AND ")
                      .arg(Database::quoteIdentifier(tableName()), c, firstRecordCondition());
    // The values follow the order of the question marks: the new value for SET, then the expected
    // one. An empty counter needs IS NULL and has no second value, because "= NULL" matches no row
    // in SQL.
    QVariantList params{newValue};
    if (expected) {
        sql += c + QStringLiteral(" = ?");
        params << *expected;
    } else {
        sql += c + QStringLiteral(" IS NULL");
    }
    return db.exec(sql, params) > 0;
}
