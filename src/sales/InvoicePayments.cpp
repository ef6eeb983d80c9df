#include "sales/InvoicePayments.h"

#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/SalesTables.h"

namespace InvoicePayments
{

Stored stored(Database &db, int invoice, bool locked)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                          .arg(q("Bedrag"), q("Betaalwijze"), q(SalesTables::Payments), q("FactuurNr")) +
                      (locked ? db.forUpdate() : QString()),
                  {invoice});
    Stored payment;
    if (!rows.isEmpty()) {
        payment.paid = Money::fromDouble(rows.first().value(0).toDouble());
        payment.kind = rows.first().value(1).toString();
        payment.stored = true;
    }
    return payment;
}

std::optional<TillReceipt> openTillReceipt(Database &db, int invoice)
{
    // The till's receipt tables, as the shared data module names them; a program without the till
    // declares none and has no receipts.
    if (!db.tableDef(QStringLiteral("Kassargl")) || !db.tableDef(QStringLiteral("Kassahfd")))
        return std::nullopt;
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT H.%1, H.%2 FROM %3 L JOIN %4 H ON H.%2 = L.%2 WHERE L.%5 = ? AND H.%6 = ? "
                       "ORDER BY H.%2 LIMIT 1")
            .arg(q("KassaNr"), q("Bonnummer"), q("Kassargl"), q("Kassahfd"), q("FactuurNr"), q("Status")),
        {invoice, QStringLiteral("Open")});
    if (rows.isEmpty())
        return std::nullopt;
    return TillReceipt{rows.first().value(0).toInt(), rows.first().value(1).toInt()};
}

QString onTillReceiptMessage(int invoice, const TillReceipt &receipt, const QString &refused)
{
    return QStringLiteral("Factuur %1 staat op de open bon %2 van kassa %3 en wordt daar betaald. %4; reken die "
                          "bon eerst af of haal de factuur ervan af.")
        .arg(invoice)
        .arg(receipt.bonnummer)
        .arg(receipt.kassaNr)
        .arg(refused);
}

void refuseOnTillReceipt(Database &db, int invoice, const QString &refused)
{
    if (const std::optional<TillReceipt> receipt = openTillReceipt(db, invoice))
        throw OnTillReceipt(onTillReceiptMessage(invoice, *receipt, refused));
}

bool replaceTotal(Database &db, int invoice, const Stored &shown, Money amount, const QString &kind,
                  const QDate &today)
{
    bool replaced = false;
    // A commit whose answer was lost is looked after: the payment row as written.
    const auto saved = [&] {
        return RowWriter::exists(db, SalesTables::Payments,
                                 {{QStringLiteral("FactuurNr"), invoice},
                                  {QStringLiteral("Datum"), today},
                                  {QStringLiteral("Bedrag"), amount.toDouble()},
                                  {QStringLiteral("Betaalwijze"), kind}});
    };
    const auto write = [&] {
        db.runTransaction([&] {
            replaced = false;
            // The invoice's header before its payment row, as the till and the finishing lock them: a
            // till paying the invoice meanwhile has then committed, and its payment is seen, not met as
            // a taken key; a till taking it onto a receipt has committed too, and is seen there.
            DocumentLock::lockHeader(db, SalesTables::Header, QStringLiteral("Nummer"), invoice,
                                     QStringLiteral("Status"));
            refuseOnTillReceipt(db, invoice, PaymentRefused);
            const Stored now = stored(db, invoice, true);
            if (now.stored != shown.stored || now.paid != shown.paid)
                return;
            if (now.stored)
                db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                            .arg(q(SalesTables::Payments), q("Datum"), q("Bedrag"), q("Betaalwijze"),
                                 q("FactuurNr")),
                        {today, amount.toDouble(), kind, invoice});
            else
                db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                            .arg(q(SalesTables::Payments), q("FactuurNr"), q("Datum"), q("Bedrag"),
                                 q("Betaalwijze")),
                        {invoice, today, amount.toDouble(), kind});
            replaced = true;
        });
    };
    writeFindingOutLostCommit(
        db, write, saved,
        QStringLiteral(
            "De verbinding met de databaseserver is verbroken terwijl de betaling op factuur %1 werd "
            "opgeslagen. Of ze is opgeslagen, kan pas worden nagekeken als de server weer bereikbaar "
            "is; kijk het betaalde bedrag dan na voordat u het opnieuw opslaat.")
            .arg(invoice));
    return replaced;
}

} // namespace InvoicePayments
