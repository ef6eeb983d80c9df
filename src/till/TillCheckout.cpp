#include "till/TillCheckout.h"

#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/InvoicePayments.h"
#include "sales/SalesTables.h"
#include "stock/StockMutations.h"
#include "till/ReceiptStore.h"
#include "till/TillContext.h"
#include "till/TillTables.h"

#include <QMap>
#include <algorithm>
#include <tuple>

namespace
{

struct InvoicePayment {
    QDate datum; // of the receipt's last line that pays the invoice
    Money bedrag;
};

// Adds the amount to the invoice's payment row as it stands when written, never a value read
// before: another till or the back office may pay the same invoice at the same moment. The
// invoice's header is locked first, so a second till paying it waits and finds the row the first
// one inserted.
void payInvoice(Database &db, int factuurNr, const InvoicePayment &payment, const QString &kind)
{
    const std::optional<QVariant> status = DocumentLock::lockHeader(db, SalesTables::Header, QStringLiteral("Nummer"),
                                                                    factuurNr, QStringLiteral("Status"));
    // The receipt took what was open when the invoice came onto it; under the header's lock the
    // invoice must still be there and still owe it (the back office may have credited it, or a
    // payment reached it by another road meanwhile).
    const QString settleAgain = QStringLiteral(" Er is niets afgerekend; verwijder of corrigeer de regels van deze "
                                               "factuur (F11) en reken opnieuw af.");
    if (!status || status->toInt() <= 0)
        throw TillCheckout::InvoiceChanged(QStringLiteral("Factuur %1 bestaat niet meer.").arg(factuurNr) +
                                           settleAgain);
    if (RowWriter::exists(db, SalesTables::Header, {{QStringLiteral("GecrediteerdeFactuur"), factuurNr}}))
        throw TillCheckout::InvoiceChanged(QStringLiteral("Factuur %1 is intussen gecrediteerd.").arg(factuurNr) +
                                           settleAgain);
    const Money bedrag = Money::fromDouble(
        db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(q("Bedrag"), q(SalesTables::Header), q("Nummer")),
                       {factuurNr})
            .toDouble());
    const Money open = bedrag - InvoicePayments::stored(db, factuurNr, true).paid;
    if (open >= Money() ? payment.bedrag > open : payment.bedrag < open)
        throw TillCheckout::InvoiceChanged(
            QStringLiteral("Op factuur %1 is intussen betaald: nog te voldoen is %2, deze bon betaalt %3.")
                .arg(factuurNr)
                .arg(open.toString(true), payment.bedrag.toString(true)) +
            settleAgain);
    const QVariant datum = db.toDb(FieldDef::date(QStringLiteral("Datum")), payment.datum);
    const int updated =
        db.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?, %3 = ?, %4 = ? WHERE %5 = ?")
                    .arg(q(SalesTables::Payments), q("Bedrag"), q("Datum"), q("Betaalwijze"), q("FactuurNr")),
                {payment.bedrag.toDouble(), datum, kind, factuurNr});
    if (updated == 0)
        RowWriter::insert(db, SalesTables::Payments,
                          {{QStringLiteral("FactuurNr"), factuurNr},
                           {QStringLiteral("Datum"), payment.datum},
                           {QStringLiteral("Bedrag"), payment.bedrag.toDouble()},
                           {QStringLiteral("Betaalwijze"), kind}});
}

QList<SqlRow> receiptLines(Database &db, int bonnummer)
{
    return db.select(
        QStringLiteral(
            "SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18, %19 "
            "FROM %20 WHERE %21 = ? ORDER BY %1")
            .arg(q("Bonregel"), q("Datum"), q("Tijd"), q("ArtikelCode"), q("LevKey"), q("KassaNr"),
                 q("Bediende"), q("Omschrijving"), q("Aantal"))
            .arg(q("Prijs"), q("Totaal"), q("BtwCode"), q("BtwBedr"), q("Inkoopprijs"), q("HfdGroep"),
                 q("Groep"), q("Subgroep"), q("FactuurNr"))
            .arg(q("FactuurVolgNr"), Database::quoteIdentifier(TillTables::Lines), q("Bonnummer")),
        {bonnummer});
}

} // namespace

namespace TillCheckout
{

namespace
{

void settleOnce(Database &db, int bonnummer, const TillContext &till, Money total)
{
    db.runTransaction([&] {
        // Locked before its lines are read: no line another workstation adds meanwhile escapes the
        // stock and the payments, and a receipt settled or deleted there first is refused.
        ReceiptStore::lockOpen(db, bonnummer,
                               QStringLiteral("Bon %1 is niet meer open en wordt niet afgerekend."));
        const ReceiptTotals totals = ReceiptStore::TotalenBerekenen(db, bonnummer);
        if (totals.total != total)
            throw TotalChanged(QStringLiteral("Bon %1 is intussen gewijzigd: het totaal is nu %2. Er is niets "
                                              "afgerekend; reken opnieuw af.")
                                   .arg(bonnummer)
                                   .arg(totals.total.toString(true)));
        const FieldDef datum = FieldDef::date(QStringLiteral("Datum"));
        const FieldDef tijd = FieldDef::time(QStringLiteral("Tijd"));
        QMap<int, InvoicePayment> invoices; // in number order
        QList<StockMutations::TillLine> stock;
        for (const SqlRow &row : receiptLines(db, bonnummer)) {
            const QDate lineDate = Database::fromDb(datum, row[1]).toDate();
            const int factuurNr = row[17].toInt();
            if (factuurNr != 0) {
                InvoicePayment &payment = invoices[factuurNr];
                payment.datum = lineDate;
                payment.bedrag += Money::fromDouble(row[10].toDouble());
                continue;
            }
            StockMutations::TillLine line;
            line.datum = lineDate;
            line.tijd = Database::fromDb(tijd, row[2]).toTime();
            line.artikelCode = row[3].toString();
            line.levKey = row[4].toString();
            line.bonNummer = bonnummer;
            line.bonRegel = row[0].toInt();
            line.kassaNr = row[5].toInt();
            line.bediende = row[6].toInt();
            line.omschrijving = row[7].toString();
            line.aantal = row[8].toDouble();
            line.prijs = row[9].toDouble();
            line.totaal = row[10].toDouble();
            line.btwCode = row[11].toDouble();
            line.btwBedr = row[12].toDouble();
            line.inkoopprijs = row[13].toDouble();
            line.hfdGroep = row[14].toInt();
            line.groep = row[15].toInt();
            line.subgroep = row[16].toInt();
            line.factuurVolgNr = row[18].toInt();
            stock << line;
        }
        // Every settlement locks the rows it shares with others in one order, the invoices by number
        // and then the articles by key, so two of them wait for each other instead of deadlocking.
        for (auto invoice = invoices.cbegin(); invoice != invoices.cend(); ++invoice)
            payInvoice(db, invoice.key(), invoice.value(), till.GekozenBetaalwijze1);
        std::stable_sort(stock.begin(), stock.end(), [](const auto &a, const auto &b) {
            return std::tie(a.artikelCode, a.levKey) < std::tie(b.artikelCode, b.levKey);
        });
        for (const StockMutations::TillLine &line : stock)
            StockMutations::bookTillLine(db, line);
        ReceiptStore::writeTotals(db, bonnummer, totals);
        RowWriter::update(db, TillTables::Headers,
                          {{QStringLiteral("Betaalwijze1"), till.GekozenBetaalwijze1},
                           {QStringLiteral("BedrBetw1"), till.GekozenBedrag1.toDouble()},
                           {QStringLiteral("Betaalwijze2"), till.GekozenBetaalwijze2},
                           {QStringLiteral("BedrBetw2"), till.GekozenBedrag2.toDouble()},
                           {QStringLiteral("Betaalwijze3"), till.GekozenBetaalwijze3},
                           {QStringLiteral("BedrBetw3"), till.GekozenBedrag3.toDouble()},
                           {QStringLiteral("Wisselgeld"), till.WisselgeldBedrag.toDouble()},
                           {QStringLiteral("Status"), ReceiptStatus::Afgerekend}},
                          {{QStringLiteral("Bonnummer"), bonnummer}});
    });
}

} // namespace

void settle(Database &db, int bonnummer, const TillContext &till, Money total)
{
    // A commit whose answer was lost is looked after: the receipt settled is done, and one that is
    // no longer open is never settled again (lockOpen).
    const auto settled = [&] {
        return RowWriter::exists(db, TillTables::Headers,
                                 {{QStringLiteral("Bonnummer"), bonnummer},
                                  {QStringLiteral("Status"), ReceiptStatus::Afgerekend}});
    };
    const QString unknown =
        QStringLiteral(
            "De verbinding met de databaseserver is verbroken terwijl bon %1 werd afgerekend. Of de "
            "bon is afgerekend, kan pas worden nagekeken als de server weer bereikbaar is; reken dan "
            "opnieuw af: een bon die al is afgerekend, wordt niet nog eens afgerekend.")
            .arg(bonnummer);
    writeFindingOutLostCommit(
        db, [&] { settleOnce(db, bonnummer, till, total); }, settled, unknown);
}

} // namespace TillCheckout
