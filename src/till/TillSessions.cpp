/*
 * Keeps each till's day as one row keyed by date and till, and moves that row between Open and
 * Gesloten. A start first calls check, which looks for an open row; when it finds none, proposal
 * supplies a start balance and open writes the row. The cash-up later calls close, which fills in
 * the counted figures. The functions hold no state between calls: the row's Status is what one
 * leaves for the next to find.
 */
#include "till/TillSessions.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "till/TillTables.h"

namespace
{

// Converts a date for a hand-written SELECT through the same field definition that check uses to
// read the column back, so both sides agree on the stored form.
QVariant dateParam(Database &db, const QDate &date)
{
    return db.toDb(FieldDef::date(QStringLiteral("Datum")), date);
}

} // namespace

namespace TillSessions
{

StartCheck check(Database &db, int kassaNr, const QDate &today)
{
    // Ascending date with LIMIT 1 yields the oldest open row. With 3 March and 5 March both open
    // on 5 March, the 3rd is returned and today's own open session is not reported as Ready.
    const auto rows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %1 LIMIT 1")
                                    .arg(q(QStringLiteral("Datum")), q(TillTables::Sessions),
                                         q(QStringLiteral("Status")), q(QStringLiteral("KassaNr"))),
                                {Open, kassaNr});
    // Empty covers a till without rows as well as one whose rows are all closed, today's included;
    // open copes with both.
    if (rows.isEmpty())
        return {StartCheck::Kind::NeedsOpening, {}};
    const QDate datum = Database::fromDb(FieldDef::date(QStringLiteral("Datum")), rows.first()[0]).toDate();
    if (datum != today)
        return {StartCheck::Kind::EarlierDayOpen, datum};
    return {StartCheck::Kind::Ready, datum};
}

Money proposal(Database &db, int kassaNr, const QDate &today)
{
    const QVariant todays = db.selectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
            .arg(q(QStringLiteral("StartSaldo")), q(TillTables::Sessions), q(QStringLiteral("Datum")),
                 q(QStringLiteral("KassaNr"))),
        {dateParam(db, today), kassaNr});
    // Validity tells whether a value was found, not whether it is above zero: a stored start
    // balance of 0 is proposed as 0 and does not fall through to the older session.
    if (todays.isValid())
        return Money::fromDouble(todays.toDouble());
    // Status is not part of the condition. If the latest session is still open, its end balance is
    // the 0 that open wrote, so 0 is proposed.
    const auto latest = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 DESC LIMIT 1")
                                      .arg(q(QStringLiteral("EindSaldo")), q(TillTables::Sessions),
                                           q(QStringLiteral("KassaNr")), q(QStringLiteral("Datum"))),
                                  {kassaNr});
    return latest.isEmpty() ? Money() : Money::fromDouble(latest.first()[0].toDouble());
}

void open(Database &db, int kassaNr, const QDate &today, int bediendeStart, Money startSaldo)
{
    // Kept apart from the values because the update needs it as its condition, while the insert
    // needs both joined into one full row.
    const FieldValues key{{QStringLiteral("Datum"), today}, {QStringLiteral("KassaNr"), kassaNr}};
    const FieldValues values{{QStringLiteral("Status"), Open},
                             {QStringLiteral("BediendeStart"), bediendeStart},
                             {QStringLiteral("BediendeTelling"), 0},
                             {QStringLiteral("StartSaldo"), startSaldo.toDouble()},
                             {QStringLiteral("GeteldSaldo"), 0.0},
                             {QStringLiteral("ComputerSaldo"), 0.0},
                             {QStringLiteral("Verschil"), 0.0},
                             {QStringLiteral("EindSaldo"), 0.0},
                             {QStringLiteral("Reden"), QString()}};
    db.runTransaction([&] {
        // The update goes first so that a day closed earlier is opened again in its own row; only
        // a count of 0 leads to an insert.
        if (RowWriter::update(db, TillTables::Sessions, values, key) == 0) {
            // Another workstation of the till may insert the day's row at the same moment: its row then
            // stands and takes these values, as an update would have.
            try {
                // The inner transaction belongs to the insert alone. On a key violation it is
                // destroyed uncommitted before the handler runs, and the update then works within
                // the outer one.
                Transaction row(db);
                RowWriter::insert(db, TillTables::Sessions, key + values);
                row.commit();
            } catch (const KeyViolation &) {
                RowWriter::update(db, TillTables::Sessions, values, key);
            }
        }
    });
}

bool close(Database &db, int kassaNr, const QDate &datum, const Closing &closing)
{
    // The difference is counted minus computed, subtracted as Money before the conversion: 248.50
    // counted against 250.00 computed stores -1.50, so a shortage is negative.
    const FieldValues values{
        {QStringLiteral("Status"), Gesloten},
        {QStringLiteral("BediendeTelling"), closing.bediendeTelling},
        {QStringLiteral("GeteldSaldo"), closing.geteldSaldo.toDouble()},
        {QStringLiteral("ComputerSaldo"), closing.computerSaldo.toDouble()},
        {QStringLiteral("Verschil"), (closing.geteldSaldo - closing.computerSaldo).toDouble()},
        {QStringLiteral("Reden"), closing.reden},
        {QStringLiteral("EindSaldo"), closing.eindSaldo.toDouble()}};
    // Status belongs to the condition, so a second cash-up of the same session matches no row,
    // gets false and leaves the first one's figures standing.
    const FieldValues key{{QStringLiteral("Datum"), datum},
                          {QStringLiteral("KassaNr"), kassaNr},
                          {QStringLiteral("Status"), Open}};
    return RowWriter::update(db, TillTables::Sessions, values, key) == 1;
}

} // namespace TillSessions
