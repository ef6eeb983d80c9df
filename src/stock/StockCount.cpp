/*
 * Compares counted stock with recorded stock and, for parts, makes the count the new stock. A Kind
 * supplies the table and field names, so the same code builds the list for two-wheelers and parts.
 * buildList joins articles to counts in memory through a normalised key and writes the result to a
 * scratch table; applyPartsList later reads that list back, checks it against the counts as they
 * are then, corrects the stock and empties the counts. The last two functions read out and put
 * back the parts counts as plain rows.
 */
#include "stock/StockCount.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"
#include "stock/StockMutations.h"

#include <QDateTime>
#include <QHash>

namespace StockCount
{

namespace
{

// The key under which a count and an article meet: both parts trimmed and folded, so " ab1" and
// "AB1" are equal. The separator character keeps the parts from running together; without it code
// "AB" with "C" would equal code "A" with "BC".
QString matchKey(const QVariant &code, const QVariant &levKey)
{
    return DbValue::fold(code.toString().trimmed()) + QChar(0x1f) +
           DbValue::fold(levKey.toString().trimmed());
}

const QString LevKey = QStringLiteral("LevKey");

// Every count by its article's match key. The first count in key order wins where two differ only
// in case, as the counting form finds it.
QHash<QString, int> countsByArticle(Database &db, const Kind &kind)
{
    QHash<QString, int> counts;
    for (const SqlRow &row : db.select(
             QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1, %2")
                 .arg(q(kind.codeField), q(LevKey), q(QStringLiteral("Voorraad")), q(kind.countTable)))) {
        const QString key = matchKey(row.value(0), row.value(1));
        // QHash::insert would overwrite an earlier value, so the check is what lets the first
        // count win.
        if (!counts.contains(key))
            counts.insert(key, row.value(2).toInt());
    }
    return counts;
}

} // namespace

const Kind &twoWheelers()
{
    // Filled by position in the order of Kind's fields. Seven strings stand in a row, so two
    // swapped names would still compile and only show up in the SQL. The last two numbers are the
    // barcode and description widths.
    static const Kind kind{QStringLiteral("2WIELERS"),
                           QStringLiteral("ArtikelNr"),
                           QStringLiteral("Type"),
                           QStringLiteral("SubGroepNr"),
                           QStringLiteral("Aantal"),
                           QStringLiteral("2WielVO"),
                           QStringLiteral("TempVTO"),
                           25,
                           25};
    return kind;
}

const Kind &parts()
{
    static const Kind kind{QStringLiteral("ARTIKEL"),
                           QStringLiteral("Code"),
                           QStringLiteral("Omschryving"),
                           QStringLiteral("SubGroep"),
                           QStringLiteral("Voorraad"),
                           QStringLiteral("ARTVO"),
                           QStringLiteral("TempVOO"),
                           15,
                           40};
    return kind;
}

// Only the code field's name and two widths differ per kind; LevKey and Voorraad are named alike
// in both, which countsByArticle relies on.
TableDef countTable(const Kind &kind)
{
    TableDef def;
    def.name = kind.countTable;
    def.fields = {FieldDef::text(kind.codeField, 15),
                  FieldDef::text(LevKey, 3),
                  FieldDef::text(QStringLiteral("Barcode"), kind.barcodeSize),
                  FieldDef::text(QStringLiteral("Omschryving"), kind.descriptionSize),
                  FieldDef::shortInt(QStringLiteral("SubGroep")),
                  FieldDef::integer(QStringLiteral("Voorraad"))};
    def.primaryKey = {kind.codeField, LevKey};
    return def;
}

// The column names are the same for both kinds, and the description is 40 wide, enough for the 25
// of two-wheelers as well as the 40 of parts.
TableDef scratchTable(const Kind &kind)
{
    TableDef def;
    def.name = kind.scratchTable;
    def.fields = {
        FieldDef::text(QStringLiteral("Code"), 15),        FieldDef::text(LevKey, 3),
        FieldDef::text(QStringLiteral("Omschryving"), 40), FieldDef::integer(QStringLiteral("Opname")),
        FieldDef::integer(QStringLiteral("Voorraad")),     FieldDef::integer(QStringLiteral("Verschil"))};
    def.primaryKey = {QStringLiteral("Code"), LevKey};
    return def;
}

void dropList(Database &db, const Kind &kind)
{
    db.dropScratchTable(kind.scratchTable);
}

// The counts are loaded into a hash once, so each article costs a lookup instead of a query. The
// list starts from the articles: a count that matches none of them gets no row.
void buildList(Database &db, const Kind &kind)
{
    const QHash<QString, int> counts = countsByArticle(db, kind);
    db.createScratchTable(scratchTable(kind));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (\"Code\", \"LevKey\", \"Omschryving\", \"Opname\", \"Voorraad\", "
                       "\"Verschil\") VALUES (?, ?, ?, ?, ?, ?)")
            .arg(q(kind.scratchTable));
    db.runTransaction([&] {
        for (const SqlRow &row : db.select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %1, %2")
                                               .arg(q(kind.codeField), q(LevKey), q(kind.typeField),
                                                    q(kind.stockField), q(kind.articleTable)))) {
            // An article without a count is taken as counted at 0: with 10 in stock it gets
            // Verschil -10, while a count of 7 gives -3.
            const int opname = counts.value(matchKey(row.value(0), row.value(1)), 0);
            const int voorraad = row.value(3).toInt();
            // The description is cut to the scratch column's 40 characters.
            db.exec(insert, {row.value(0), row.value(1), row.value(2).toString().left(40), opname, voorraad,
                             opname - voorraad});
        }
    });
}

// Works from the rows stored in the scratch table, not from a new comparison, so what is applied
// is what was shown.
int applyPartsList(Database &db)
{
    const Kind &kind = parts();
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT \"Code\", \"LevKey\", \"Opname\" FROM %1 ORDER BY \"Code\", \"LevKey\"")
            .arg(q(kind.scratchTable)));
    // The list lives in the connection and is applied only after it was shown, which was never
    // empty: an empty one went with a lost connection to the server, and applying it would empty
    // every count without correcting any stock.
    if (rows.isEmpty())
        throw DatabaseError(QStringLiteral("Het overzicht is verloren gegaan doordat de verbinding met de "
                                           "databaseserver werd verbroken; maak het overzicht opnieuw."));
    db.runTransaction([&] {
        // The list as printed is what the user agreed to. A count entered or changed since, on another
        // workstation, would be emptied without being applied: then nothing changes. No count can come
        // in between the check and the emptying (SQLite's transaction already holds the write lock).
        if (db.isPostgres())
            db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(q(kind.countTable)));
        const QHash<QString, int> counts = countsByArticle(db, kind);
        // All rows are compared before the first stock is changed. A missing count reads as 0, as
        // in buildList, so a count deleted since is noticed as well: listed as 5, it now gives 0
        // and the throw ends the transaction. A new count of 0 for an uncounted article makes no
        // difference and passes.
        for (const SqlRow &row : rows)
            if (counts.value(matchKey(row.value(0), row.value(1)), 0) != row.value(2).toInt())
                throw DatabaseError(
                    QStringLiteral("De opname van artikel %1/%2 is gewijzigd nadat het overzicht "
                                   "is gemaakt; maak het overzicht opnieuw.")
                        .arg(row.value(1).toString().trimmed(), row.value(0).toString().trimmed()));
        // Taken once, so all corrections of this run carry the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        // The count itself is passed on, not Verschil, so the result does not depend on the stock
        // as it stood when the list was built.
        for (const SqlRow &row : rows)
            StockMutations::correctStock(db, row.value(0).toString(), row.value(1).toString(), row.value(2).toInt(), now);
        // In the same transaction as the corrections: stock and counts change together or not at
        // all.
        db.exec(QStringLiteral("DELETE FROM %1").arg(q(kind.countTable)));
    });
    return int(rows.size());
}

// Barcode, Omschryving and SubGroep stay QVariants so that null survives a round trip through
// replacePartsCounts; a plain int would turn an absent subgroup into 0. Voorraad does become a
// plain int, so a null there reads as 0.
QList<Row> readPartsCounts(Database &db)
{
    QList<Row> rows;
    for (const SqlRow &r :
         db.select(QStringLiteral("SELECT \"Code\", \"LevKey\", \"Barcode\", \"Omschryving\", "
                                  "\"SubGroep\", \"Voorraad\" FROM \"ARTVO\" ORDER BY \"Code\", "
                                  "\"LevKey\"")))
        rows << Row{r.value(0).toString(),
                    r.value(1).toString(),
                    r.value(2),
                    r.value(3),
                    r.value(4).isNull() ? QVariant() : QVariant(r.value(4).toInt()),
                    r.value(5).toInt()};
    return rows;
}

// Deleting and inserting share one transaction, so a row that fails, such as a second one with the
// same key, does not cost the existing counts. An empty list leaves the table empty.
void replacePartsCounts(Database &db, const QList<Row> &rows)
{
    const QString insert =
        QStringLiteral("INSERT INTO \"ARTVO\" (\"Code\", \"LevKey\", \"Barcode\", \"Omschryving\", "
                       "\"SubGroep\", \"Voorraad\") VALUES (?, ?, ?, ?, ?, ?)");
    db.runTransaction([&] {
        db.exec(QStringLiteral("DELETE FROM \"ARTVO\""));
        for (const Row &row : rows)
            db.exec(insert, {row.code, row.levKey, row.barcode, row.omschryving, row.subGroep, row.voorraad});
    });
}

} // namespace StockCount
