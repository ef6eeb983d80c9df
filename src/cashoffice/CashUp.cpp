/*
 * Reads the till's tables for closing a drawer and lays out the resulting report. The Session that
 * openSession returns gives computedBalance its start amount and its date, while openReceipts
 * lists the unsettled receipts that removeReceipts can delete. reportText works only from the
 * figures handed to it and does not touch the database. No state is kept between calls.
 */
#include "cashoffice/CashUp.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "till/PaymentKinds.h"
#include "till/ReceiptStore.h"
#include "till/TillSessions.h"
#include "till/TillTables.h"

namespace
{

// Converts through a date field definition, so the bound value has the form the database layer
// uses for date columns; dateOf is the way back.
QVariant dateParam(Database &db, const QDate &date)
{
    return db.toDb(FieldDef::date(QStringLiteral("Datum")), date);
}

QDate dateOf(const QVariant &value)
{
    return Database::fromDb(FieldDef::date(QStringLiteral("Datum")), value).toDate();
}

// A NULL column, such as a payment slot left empty, counts as a default Money.
Money money(const QVariant &value)
{
    return value.isNull() ? Money() : Money::fromDouble(value.toDouble());
}

} // namespace

namespace CashUp
{

std::optional<Session> openSession(Database &db, int kassaNr)
{
    const auto rows =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? ORDER BY %1 LIMIT 1")
                      .arg(q("Datum"), q("StartSaldo"), Database::quoteIdentifier(TillTables::Sessions),
                           q("Status"), q("KassaNr")),
                  {TillSessions::Open, kassaNr});
    // No open session is a result of its own, so the caller can tell it from a session that starts
    // at 0.00.
    if (rows.isEmpty())
        return std::nullopt;
    return Session{dateOf(rows.first()[0]), money(rows.first()[1])};
}

QList<OpenReceipt> openReceipts(Database &db, int kassaNr)
{
    QList<OpenReceipt> receipts;
    const auto rows =
        db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? ORDER BY %1")
                      .arg(q("Bonnummer"), q("Datum"), q("TotBedrag"),
                           Database::quoteIdentifier(TillTables::Headers), q("Status"), q("KassaNr")),
                  {ReceiptStatus::Open, kassaNr});
    for (const SqlRow &row : rows)
        receipts.append({row[0].toInt(), dateOf(row[1]), money(row[2])});
    return receipts;
}

void removeReceipts(Database &db, const QList<OpenReceipt> &receipts)
{
    db.runTransaction([&] {
        for (const OpenReceipt &receipt : receipts)
            ReceiptStore::deleteReceipt(db, receipt.bonnummer);
    });
}

Money computedBalance(Database &db, int kassaNr, const Session &session)
{
    Money balance = session.startSaldo;
    const QVariant datum = dateParam(db, session.datum);
    // The first arg call fills %1 to %9 and the second the places left, %10 and %11. The
    // conditions thus read Datum, KassaNr, Status, the order in which the values are bound below.
    db.forEachRow(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 = ? AND %10 = ? AND %11 = ?")
            .arg(q("Betaalwijze1"), q("BedrBetw1"), q("Betaalwijze2"), q("BedrBetw2"), q("Betaalwijze3"),
                 q("BedrBetw3"), q("Wisselgeld"), Database::quoteIdentifier(TillTables::Headers), q("Datum"))
            .arg(q("KassaNr"), q("Status")),
        {datum, kassaNr, ReceiptStatus::Afgerekend}, [&](const SqlRow &row) {
            // Kind and amount sit side by side: slot 0 is columns 0 and 1, slot 2 is columns 4 and
            // 5, and the change follows in column 6.
            for (int slot = 0; slot < 3; ++slot)
                if (row[2 * slot].toString() == PaymentKinds::Kontant)
                    balance += money(row[2 * slot + 1]);
            // Slots hold what was handed over, so change comes off once a receipt, outside the
            // loop: 50.00 in cash with 7.50 change adds 42.50.
            balance -= money(row[6]);
        });
    db.forEachRow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
                      .arg(q("InUit"), q("Bedrag"), Database::quoteIdentifier(TillTables::CashMovements),
                           q("Datum"), q("KassaNr")),
                  {datum, kassaNr}, [&](const SqlRow &row) {
                      const QString inUit = row[0].toString();
                      if (inUit == QLatin1String("In"))
                          balance += money(row[1]);
                      else if (inUit == QLatin1String("Uit"))
                          balance -= money(row[1]);
                  });
    return balance;
}

QByteArray reportText(const Report &report, const CashReportText::Settings &settings, const QDateTime &now)
{
    using namespace CashReportText;
    constexpr int LabelWidth = 28;
    constexpr int AmountWidth = 10;
    Builder text(settings);
    // Returns the row by value, so it does not depend on the temporary that columns() hands out.
    const auto amountRow = [&](const QString &label, Money amount) {
        return text.columns().left(label, LabelWidth).right(amountA(amount.toDouble()), AmountWidth);
    };
    text.heading();
    text.rule(QLatin1Char('='));
    text.line(QStringLiteral("  Kasopmaakrapport van datum: ") + DutchFormat::date(report.datum));
    text.rule(QLatin1Char('='));
    text.line(QStringLiteral("Bediende    : ") + report.bediende);
    text.line(QStringLiteral("Kassanummer : ") + report.kassaNr);
    text.rule(QLatin1Char('-'));
    text.row(amountRow(QStringLiteral("Geteld kasgeld"), report.geteld));
    text.row(amountRow(QStringLiteral("Volgens computer"), report.computer));
    // Puts the dashes under the amount column: 28 blanks, 10 dashes and 4 blanks make the 42
    // characters of a line.
    text.line(QString(LabelWidth, QLatin1Char(' ')) + QString(AmountWidth, QLatin1Char('-')) +
              QStringLiteral("    "));
    // The difference is worked out here but its label comes from the caller, who must choose it by
    // the same sign: 95.00 counted against 100.00 computed gives -5.00.
    text.row(amountRow(report.verschilLabel, report.geteld - report.computer), true);
    if (!report.opmerking.isEmpty()) {
        text.row(text.columns().left(QStringLiteral("Opmerking:"), LabelWidth));
        text.row(text.columns().left(report.opmerking, 40), true);
    }
    text.row(amountRow(QStringLiteral("Eindsaldo"), report.eindSaldo));
    return text.ending(QStringLiteral("         Einde Kasopmaakrapport "), now).bytes();
}

} // namespace CashUp
