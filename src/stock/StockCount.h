#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Database;
struct TableDef;

// The stocktaking's counts and the overview's list, with no widgets: which tables a kind of article
// is counted in, the list of count, stock and difference per article, and the parts correction.
//
// A count belongs to the article the counting forms find for it, ignoring case and the blanks
// around the key, so the list and the correction match counts the same way.
namespace StockCount
{

// Where one kind of article and its counts live.
struct Kind {
    QString articleTable; // "2WIELERS" or "ARTIKEL"
    QString codeField;    // the article number's field, in the article and the count table
    QString typeField;    // what the count copies as its Omschryving
    QString subGroupField;
    QString stockField;
    QString countTable;   // "2WielVO" or "ARTVO"
    QString scratchTable; // the overview's list: "TempVTO" or "TempVOO"
    int barcodeSize;      // the count's Barcode width
    int descriptionSize;  // the count's and the list's Omschryving width
};
const Kind &twoWheelers();
const Kind &parts();

TableDef countTable(const Kind &kind);
TableDef scratchTable(const Kind &kind);

// The overview's list as a scratch table of this connection, made afresh: a row per article in key
// order with Code, LevKey, Omschryving, Opname (its count, 0 when not counted), Voorraad (its stock)
// and Verschil (Opname - Voorraad). The caller drops it (dropList) when done.
void buildList(Database &db, const Kind &kind);
void dropList(Database &db, const Kind &kind);

// The parts correction over the list buildList made: in one transaction every article's stock
// becomes its count (0 when not counted), each change leaving its row in the stock-mutation
// journal (StockMutations::correctStock), and the counts are emptied, so a finished stocktaking is
// never applied again. Returns the number of articles set. Throws a
// DatabaseError, changing nothing, when a count differs from the list's.
int applyPartsList(Database &db);

// One row of the parts counts, as the backup keeps it.
struct Row {
    QString code;
    QString levKey;
    QVariant barcode;     // text or null
    QVariant omschryving; // text or null
    QVariant subGroep;    // whole number or null
    int voorraad = 0;
};
QList<Row> readPartsCounts(Database &db);
// Replaces every parts count by these, in one transaction.
void replacePartsCounts(Database &db, const QList<Row> &rows);

} // namespace StockCount
