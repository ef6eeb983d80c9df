/*
 * Books changes of part stock and keeps the journal in step with them. Part lines, their reversals
 * and their changes all end in bookPartLineRow, which, like bookTillLine, has changeStock find the
 * article and move its stock, then has appendRow write the row under the key changeStock handed
 * back. Without a key no row is written. correctStock goes its own way: it sets the stock to a
 * count instead of adding to it, and reads the old stock under a lock. Quantities in the journal
 * are signed as the stock moves, so goods sold are negative.
 */
#include "stock/StockMutations.h"

#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"

#include <QStringList>
#include <algorithm>
#include <QVariantList>
#include <cmath>
#include <optional>

namespace
{

const QString Artikel = QStringLiteral("ARTIKEL");
const QString Vomut = QStringLiteral("VoMut");

// Turns a table that was not declared into a DatabaseError, so callers can use the reference
// without a check.
const TableDef &definition(Database &db, const QString &table)
{
    const TableDef *def = db.tableDef(table);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    return *def;
}

using StockMutations::ArticleKey;

// Adds change to the stock of the article when its stock is kept; its key as stored, or nothing.
// The article is the one of exactly that key; ignoringCase, when there is none, the first in key
// order whose key matches ignoring case (a key typed in another case). The primary key finds the
// first, so only a key that names no article as stored costs a scan.
std::optional<ArticleKey> changeStock(Database &db, const QString &code, const QString &levKey, int change,
                                      bool ignoringCase)
{
    // The rows are read by position below: 0 is Code, 1 LevKey, 2 VoorraadMuteren. Both lookups
    // share this start so that the positions hold for either.
    const QString columns = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE ")
                                .arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey")),
                                     q(QStringLiteral("VoorraadMuteren")), q(Artikel));
    QList<SqlRow> rows = db.select(
        columns +
            QStringLiteral("%1 = ? AND %2 = ?").arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey"))),
        {code, levKey});
    // Column and parameter are both folded, as a folded key would not match a stored one in
    // capitals or the other way round. The ORDER BY makes the choice the same each time when
    // several stored keys differ only in case.
    if (rows.isEmpty() && ignoringCase)
        rows = db.select(columns + QStringLiteral("%1 = ? AND %2 = ? ORDER BY %3, %4 LIMIT 1")
                                       .arg(db.foldSql(q(QStringLiteral("Code"))),
                                            db.foldSql(q(QStringLiteral("LevKey"))),
                                            q(QStringLiteral("Code")), q(QStringLiteral("LevKey"))),
                         {DbValue::fold(code), DbValue::fold(levKey)});
    // An empty VoorraadMuteren reads as 0 and so counts as not kept.
    if (rows.isEmpty() || rows.first().value(2).toInt() != 1)
        return std::nullopt;
    // From here on the key as stored is used, not the one typed. The update adds to the column in
    // SQL instead of writing a sum worked out here, so a change booked in between is not lost.
    // COALESCE takes an empty stock as 0, since NULL plus a number stays NULL: empty with change
    // -2 becomes -2.
    const ArticleKey article{rows.first().value(0).toString(), rows.first().value(1).toString()};
    // Another workstation may have stopped keeping its stock since.
    const int changed =
        db.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ? WHERE %3 = ? AND %4 = ? AND %5 = 1")
                    .arg(q(Artikel), q(QStringLiteral("Voorraad")), q(QStringLiteral("Code")),
                         q(QStringLiteral("LevKey")), q(QStringLiteral("VoorraadMuteren"))),
                {change, article.code, article.levKey});
    // The update repeats the VoorraadMuteren condition, so no row changed means no stock moved,
    // and the caller must not write a journal row either.
    if (changed == 0)
        return std::nullopt;
    return article;
}

// The one insert of a booking.
void appendRow(Database &db, const FieldValues &values)
{
    // The table definition is needed for each value: it confirms that the field exists and tells
    // toDb which field the value is converted for.
    const TableDef &def = definition(db, Vomut);
    // Columns, marks and params grow together, one entry per field, so the nth mark belongs to the
    // nth column. Fields left out of values are not named in the insert.
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[name, value] : values) {
        const FieldDef *field = def.field(name);
        if (!field)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        columns << q(field->name);
        marks << QStringLiteral("?");
        params << db.toDb(*field, value);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(q(Vomut), columns.join(u", "), marks.join(u", ")),
            params);
}

// Prices and totals pass through this one rounding before they are stored, and bookPartLineChange
// also uses it before it compares two totals.
double cents(double amount)
{
    return Money::round(amount);
}

// One part-line row for a change of quantity and total (negative for a sale), with the stock
// moved by the same quantity.
bool bookPartLineRow(Database &db, const StockMutations::PartLine &line, int quantity, double total,
                     const QDateTime &now)
{
    // A line without an article number, such as one with only text, ends here before the database
    // is touched.
    const QString code = line.artikelCode.trimmed();
    if (code.isEmpty())
        return false;
    // Holds the stock update and the journal insert together: if the insert throws, the commit
    // below is not reached.
    Transaction transaction(db);
    const std::optional<ArticleKey> article = changeStock(db, code, line.levKey.trimmed(), quantity, true);
    // Leaving without a commit loses nothing, as changeStock changed no row when it returns no
    // key.
    if (!article)
        return false;
    // The document number goes into both KassaBonNr and FactuurNr; rekeyDocument finds the rows by
    // the two being equal to the order number, so they must stay the same here. Quantity and total
    // carry the sign of the movement, while Prijs stays as the line has it. The time is built from
    // hour and minute alone, which drops the seconds.
    appendRow(db, {{QStringLiteral("Datum"), now.date()},
                   {QStringLiteral("Tijd"), QTime(now.time().hour(), now.time().minute())},
                   {QStringLiteral("ArtikelCode"), article->code},
                   {QStringLiteral("LevKey"), article->levKey},
                   {QStringLiteral("Soort"), StockMutations::PartLineKind},
                   {QStringLiteral("KassaBonNr"), line.documentNumber},
                   {QStringLiteral("KassaBonRegel"), line.lineNumber},
                   {QStringLiteral("KassaNr"), 0},
                   {QStringLiteral("Bediende"), 0},
                   {QStringLiteral("Omschrijving"), line.omschrijving},
                   {QStringLiteral("Aantal"), quantity},
                   {QStringLiteral("Prijs"), cents(line.unitPrice)},
                   {QStringLiteral("Totaal"), cents(total)},
                   {QStringLiteral("BtwCode"), line.btwCode},
                   {QStringLiteral("BtwBedr"), 0},
                   {QStringLiteral("InkoopPrijs"), 0},
                   {QStringLiteral("HfdGroep"), line.hoofdGroep},
                   {QStringLiteral("Groep"), line.groep},
                   {QStringLiteral("SubGroep"), line.subGroep},
                   {QStringLiteral("FactuurNr"), line.documentNumber},
                   {QStringLiteral("FactuurVolgNr"), line.lineNumber}});
    transaction.commit();
    return true;
}

// Compares keys the way bookPartLineRow looks them up, trimmed and folded. A line changed from
// "ab1 " to "AB1" is thus still the same article and gives one difference row, not a reversal and
// a new sale.
bool sameArticle(const StockMutations::PartLine &a, const StockMutations::PartLine &b)
{
    return DbValue::fold(a.artikelCode.trimmed()) == DbValue::fold(b.artikelCode.trimmed()) &&
           DbValue::fold(a.levKey.trimmed()) == DbValue::fold(b.levKey.trimmed());
}

} // namespace

bool StockMutations::bookPartLine(Database &db, const PartLine &line, const QDateTime &now)
{
    // A line of 3 pieces for 30.00 goes in as -3 and -30.00. reversePartLine passes the same
    // figures unnegated, so a booking and its reversal add up to 0 in both stock and journal.
    return bookPartLineRow(db, line, -line.quantity, -line.lineTotal, now);
}

bool StockMutations::reversePartLine(Database &db, const PartLine &line, const QDateTime &now)
{
    return bookPartLineRow(db, line, line.quantity, line.lineTotal, now);
}

void StockMutations::lockArticles(Database &db, QList<ArticleKey> keys)
{
    if (!db.isPostgres())
        return;
    // std::unique drops only neighbours that are equal, so the sort is needed for the duplicates
    // as well as for the lock order.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // The result is not used; the select is there for the lock that forUpdate adds. A key that
    // matches no row locks nothing and is no error.
    for (const ArticleKey &key : keys)
        db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?")
                          .arg(q(Artikel), q(QStringLiteral("Code")), q(QStringLiteral("LevKey"))) +
                      db.forUpdate(),
                  {key.code, key.levKey});
}

int StockMutations::bookPartLineChange(Database &db, const PartLine &before, const PartLine &after,
                                       const QDateTime &now)
{
    // Spans both bookings of a change of article, so the old article is not given back without the
    // new one being sold.
    Transaction transaction(db);
    int rows = 0;
    if (!sameArticle(before, after)) {
        // Two articles: taken in key order, not the old one first.
        lockArticles(db, {{before.artikelCode.trimmed(), before.levKey.trimmed()},
                          {after.artikelCode.trimmed(), after.levKey.trimmed()}});
        // Each booking counts only if it wrote a row, so the result here is 0, 1 or 2: changing
        // from an article whose stock is kept to one whose stock is not gives 1.
        rows += reversePartLine(db, before, now) ? 1 : 0;
        rows += bookPartLine(db, after, now) ? 1 : 0;
    } else {
        // From 2 pieces for 20.00 to 5 for 50.00 the difference is 3 and 30.00, booked as -3 and
        // -30.00. Back from 5 to 2 it is booked as +3 and +30.00.
        const int quantity = after.quantity - before.quantity;
        // Both totals are rounded before they are subtracted, because the journal holds rounded
        // amounts. Two totals that differ only below the rounding then give exactly 0 and no row.
        const double total = cents(after.lineTotal) - cents(before.lineTotal);
        // A change of price alone still gets a row: the quantity is 0 and leaves the stock as it
        // was, but the total is corrected.
        if (quantity != 0 || total != 0)
            rows += bookPartLineRow(db, after, -quantity, -total, now) ? 1 : 0;
    }
    transaction.commit();
    return rows;
}

bool StockMutations::bookTillLine(Database &db, const TillLine &line)
{
    // Lines that pay an invoice at the till sold nothing from stock here.
    if (line.artikelCode.isEmpty() || line.factuurNr != 0)
        return false;
    Transaction transaction(db);
    // The stock moves in whole pieces, so the till's quantity is rounded to the nearest one,
    // halves away from zero. A negative quantity, as -1, turns into +1 and adds to the stock.
    const int sold = static_cast<int>(std::llround(line.aantal));
    const std::optional<ArticleKey> article = changeStock(db, line.artikelCode, line.levKey, -sold, false);
    if (!article)
        return false;
    // Date and time come from the receipt line, not from the clock. Unlike on a part line,
    // KassaBonNr and FactuurNr are separate here, and FactuurNr is 0, as other lines were turned
    // away above.
    appendRow(db, {{QStringLiteral("Datum"), line.datum},
                   {QStringLiteral("Tijd"), line.tijd},
                   {QStringLiteral("ArtikelCode"), article->code},
                   {QStringLiteral("LevKey"), article->levKey},
                   {QStringLiteral("Soort"), TillKind},
                   {QStringLiteral("KassaBonNr"), line.bonNummer},
                   {QStringLiteral("KassaBonRegel"), line.bonRegel},
                   {QStringLiteral("KassaNr"), line.kassaNr},
                   {QStringLiteral("Bediende"), line.bediende},
                   {QStringLiteral("Omschrijving"), line.omschrijving},
                   {QStringLiteral("Aantal"), -line.aantal},
                   {QStringLiteral("Prijs"), cents(line.prijs)},
                   {QStringLiteral("Totaal"), -cents(line.totaal)},
                   {QStringLiteral("BtwCode"), line.btwCode},
                   {QStringLiteral("BtwBedr"), -cents(line.btwBedr)},
                   {QStringLiteral("InkoopPrijs"), cents(line.inkoopprijs)},
                   {QStringLiteral("HfdGroep"), line.hfdGroep},
                   {QStringLiteral("Groep"), line.groep},
                   {QStringLiteral("SubGroep"), line.subgroep},
                   {QStringLiteral("FactuurNr"), line.factuurNr},
                   {QStringLiteral("FactuurVolgNr"), line.factuurVolgNr}});
    transaction.commit();
    return true;
}

int StockMutations::correctStock(Database &db, const QString &code, const QString &levKey, int count,
                                 const QDateTime &now)
{
    // Declared outside the lambda so that its value outlives it; it stays 0 when the key names no
    // article.
    int change = 0;
    db.runTransaction([&] {
        // The stock is read under the article's lock: a sale booked meanwhile at another workstation would
        // otherwise be overwritten by the count while the journal row still counted from before it.
        const QList<SqlRow> rows = db.select(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ? AND %9 = ?")
                    .arg(q(QStringLiteral("Voorraad")), q(QStringLiteral("Omschryving")), q(QStringLiteral("VerkPrys")),
                         q(QStringLiteral("Btw")), q(QStringLiteral("Groep")), q(QStringLiteral("SubGroep")), q(Artikel),
                         q(QStringLiteral("Code")), q(QStringLiteral("LevKey"))) +
                db.forUpdate(),
            {code, levKey});
        if (rows.isEmpty())
            return;
        // The main group is not in the article's own columns used here, so it is looked up through
        // the subgroup and appended. The positions are then 0 to 5 as selected and 6 for the main
        // group.
        SqlRow article = rows.first();
        article.append(db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(q(QStringLiteral("Hoofdgroepnr")), q(QStringLiteral("SUBGROEP")),
                                               q(QStringLiteral("Subgroepnr"))),
                                      {article.value(5)}));
        // With 7 in stock and 5 counted the change is -2; with more counted than recorded it is
        // positive. An empty stock counts as 0.
        change = count - article.value(0).toInt();
        // Runs even when the change is 0, so an empty stock counted as 0 becomes a real 0 without
        // a journal row.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                    .arg(q(Artikel), q(QStringLiteral("Voorraad")), q(QStringLiteral("Code")), q(QStringLiteral("LevKey"))),
                {count, code, levKey});
        if (change != 0) {
            // The price is rounded before it is multiplied, so that Totaal agrees with the Prijs
            // stored beside it: -2 at 12.50 gives -25.00.
            const double price = cents(article.value(2).toDouble());
            appendRow(db, {{QStringLiteral("Datum"), now.date()},
                           {QStringLiteral("Tijd"), QTime(now.time().hour(), now.time().minute())},
                           {QStringLiteral("ArtikelCode"), code},
                           {QStringLiteral("LevKey"), levKey},
                           {QStringLiteral("Soort"), StocktakingKind},
                           {QStringLiteral("KassaBonNr"), 0},
                           {QStringLiteral("KassaBonRegel"), 0},
                           {QStringLiteral("KassaNr"), 0},
                           {QStringLiteral("Bediende"), 0},
                           {QStringLiteral("Omschrijving"), article.value(1).toString()},
                           {QStringLiteral("Aantal"), change},
                           {QStringLiteral("Prijs"), price},
                           {QStringLiteral("Totaal"), cents(change * price)},
                           {QStringLiteral("BtwCode"), article.value(3).toInt()},
                           {QStringLiteral("BtwBedr"), 0},
                           {QStringLiteral("InkoopPrijs"), 0},
                           {QStringLiteral("HfdGroep"), article.value(6).toInt()},
                           {QStringLiteral("Groep"), article.value(4).toInt()},
                           {QStringLiteral("SubGroep"), article.value(5).toInt()},
                           {QStringLiteral("FactuurNr"), 0},
                           {QStringLiteral("FactuurVolgNr"), 0}});
        }
    });
    return change;
}

void StockMutations::rekeyDocument(Database &db, int orderNumber, int invoiceNumber)
{
    // %2 and %3 each stand both in SET and in WHERE, so the parameters follow the order of the
    // question marks: the invoice number twice, the kind, the order number twice. The kind keeps
    // out a till row whose receipt happens to have the same number. Rows already moved to another
    // number no longer match.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %3 = ? AND %2 = ?")
                .arg(q(Vomut), q(QStringLiteral("KassaBonNr")), q(QStringLiteral("FactuurNr")),
                     q(QStringLiteral("Soort"))),
            {invoiceNumber, invoiceNumber, PartLineKind, orderNumber, orderNumber});
}
