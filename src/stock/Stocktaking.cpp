/*
 * Declares the count tables and the menu forms of stocktaking, and fills demo counts. Two-wheelers
 * and parts share one code path: a StockCount::Kind names the tables, fields and sizes, and the
 * demo loops over both kinds.
 */
#include "stock/Stocktaking.h"

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"
#include "shell/MenuForms.h"
#include "stock/StockCount.h"
#include "stock/VoOndOpn.h"
#include "stock/VoOndOv.h"
#include "stock/VoTweOpn.h"
#include "stock/VoTweOv.h"
#include "stock/bupmknvo.h"
#include "stock/bupopnvo.h"

void declareStocktaking()
{
    TableDefs::add(StockCount::countTable(StockCount::twoWheelers()));
    TableDefs::add(StockCount::countTable(StockCount::parts()));
    registerMenuForm<TVoorraadTweewielersOpnemenForm>(QStringLiteral("Opnemen2"));
    registerMenuForm<TVoorraadTweewielersOverzichtForm>(QStringLiteral("Overzicht2"));
    registerMenuForm<TVoorraadOnderdelenOpnemenForm>(QStringLiteral("Opnemen1"));
    registerMenuForm<TVoorraadOnderdelenOverzichtForm>(QStringLiteral("Overzicht1"));
    registerMenuForm<TBackupMakenVoorraadOnderdelenForm>(QStringLiteral("Backupvoorraadopnamemaken1"));
    registerMenuForm<TBackupOphalenVoorraadOnderdelenForm>(QStringLiteral("Backupvoorraadopnameophalen1"));
}

void fillStocktakingDemo(Database &db)
{
    for (const StockCount::Kind *kind : {&StockCount::twoWheelers(), &StockCount::parts()}) {
        const QString counts = Database::quoteIdentifier(kind->countTable);
        // Counts already present are left alone, so a second call adds nothing to that kind.
        if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(counts)).toInt() > 0)
            continue;
        // Sorted by key, so the same three articles are taken each time. The stock is the sixth
        // column, read as value 5 below.
        const QList<SqlRow> articles = db.select(
            QStringLiteral("SELECT %1, \"LevKey\", \"Barcode\", %2, %3, %4 FROM %5 ORDER BY %1, \"LevKey\"")
                .arg(Database::quoteIdentifier(kind->codeField), Database::quoteIdentifier(kind->typeField),
                     Database::quoteIdentifier(kind->subGroupField),
                     Database::quoteIdentifier(kind->stockField),
                     Database::quoteIdentifier(kind->articleTable)));
        // One transaction per kind: a partly filled table would be passed over by the check above
        // on the next call.
        Transaction transaction(db);
        for (qsizetype i = 0; i < articles.size() && i < 3; ++i) {
            const SqlRow &a = articles[i];
            // Stocks of 4, 2 and 7 give counts of 4, 2 and 6; a third article with stock 0 stays
            // at 0. With fewer than three articles none is counted short.
            const int stock = a.value(5).toInt();
            // The last one counted one short, never below none.
            const int counted = i == 2 ? qMax(0, stock - 1) : stock;
            // Barcode and description are cut to the sizes the kind gives for the count table, as
            // the article's own text may be longer.
            db.exec(
                QStringLiteral("INSERT INTO %1 (%2, \"LevKey\", \"Barcode\", \"Omschryving\", \"SubGroep\", "
                               "\"Voorraad\") VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(counts, Database::quoteIdentifier(kind->codeField)),
                {a.value(0), a.value(1), a.value(2).toString().left(kind->barcodeSize),
                 a.value(3).toString().left(kind->descriptionSize), a.value(4), counted});
        }
        transaction.commit();
    }
}
