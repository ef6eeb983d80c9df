#include "till/TillCheckout.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "sales/DocumentRows.h"
#include "sales/SalesTables.h"
#include "stock/StockMutations.h"
#include "till/ReceiptStore.h"
#include "till/TillContext.h"
#include "till/TillTables.h"

#include <cmath>

namespace
{

void payInvoice(Database &db, int factuurNr, const QDate &datum, double totaal, const QString &kind)
{
    const FieldValues key{{QStringLiteral("FactuurNr"), factuurNr}};
    const QList<SqlRow> paid =
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(q("Bedrag"), Database::quoteIdentifier(SalesTables::Payments), q("FactuurNr")),
                  {factuurNr});
    const double bedrag = (paid.isEmpty() ? 0.0 : paid.first()[0].toDouble()) + totaal;
    const FieldValues payment{{QStringLiteral("Datum"), datum},
                              {QStringLiteral("Bedrag"), bedrag},
                              {QStringLiteral("Betaalwijze"), kind}};
    if (paid.isEmpty()) {
        FieldValues row = key;
        row += payment;
        DocumentRows::insert(db, SalesTables::Payments, row);
    } else
        DocumentRows::update(db, SalesTables::Payments, payment, key);
}

} // namespace

namespace TillCheckout
{

void settle(Database &db, int bonnummer, const TillContext &till)
{
    Transaction transaction(db);
    // Locked before its lines are read: no line another workstation adds meanwhile escapes the stock
    // and the payments, and a receipt settled or deleted there first is refused.
    ReceiptStore::lockOpen(db, bonnummer,
                           QStringLiteral("Bon %1 is niet meer open en wordt niet afgerekend."));
    const FieldDef datum = FieldDef::date(QStringLiteral("Datum"));
    const FieldDef tijd = FieldDef::time(QStringLiteral("Tijd"));
    const QList<SqlRow> lines = db.select(
        QStringLiteral(
            "SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18, %19 "
            "FROM %20 WHERE %21 = ? ORDER BY %1")
            .arg(q("Bonregel"), q("Datum"), q("Tijd"), q("ArtikelCode"), q("LevKey"), q("KassaNr"),
                 q("Bediende"), q("Omschrijving"), q("Aantal"))
            .arg(q("Prijs"), q("Totaal"), q("BtwCode"), q("BtwBedr"), q("Inkoopprijs"), q("HfdGroep"),
                 q("Groep"), q("Subgroep"), q("FactuurNr"))
            .arg(q("FactuurVolgNr"), Database::quoteIdentifier(TillTables::Lines), q("Bonnummer")),
        {bonnummer});
    for (const SqlRow &row : lines) {
        const QDate lineDate = Database::fromDb(datum, row[1]).toDate();
        const int factuurNr = row[17].toInt();
        if (factuurNr != 0) {
            payInvoice(db, factuurNr, lineDate, row[10].toDouble(), till.GekozenBetaalwijze1);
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
        StockMutations::bookTillLine(db, line);
    }
    DocumentRows::update(db, TillTables::Headers,
                         {{QStringLiteral("Betaalwijze1"), till.GekozenBetaalwijze1},
                          {QStringLiteral("BedrBetw1"), till.GekozenBedrag1.toDouble()},
                          {QStringLiteral("Betaalwijze2"), till.GekozenBetaalwijze2},
                          {QStringLiteral("BedrBetw2"), till.GekozenBedrag2.toDouble()},
                          {QStringLiteral("Betaalwijze3"), till.GekozenBetaalwijze3},
                          {QStringLiteral("BedrBetw3"), till.GekozenBedrag3.toDouble()},
                          {QStringLiteral("Wisselgeld"), till.WisselgeldBedrag.toDouble()},
                          {QStringLiteral("Status"), ReceiptStatus::Afgerekend}},
                         {{QStringLiteral("Bonnummer"), bonnummer}});
    transaction.commit();
}

} // namespace TillCheckout
