#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class Database;

// The one way a sale moves part stock. For an article whose stock is kept (ARTIKEL VoorraadMuteren
// 1) the article's Voorraad changes by the quantity and one row is appended to the stock-mutation
// journal VoMut (a read by key, one update, one insert) inside the caller's transaction: the sale's commit
// carries both or neither. An article whose stock is not kept, or a key that names no article,
// changes and writes nothing. Every function throws DatabaseError; the caller's transaction then
// rolls the sale back whole.
//
// A journal row carries the article's key as stored, so an article's rows stay together whatever
// case the line was typed in.
namespace StockMutations
{

// The kind of the rows of a sales order or repair note's part lines (with its trailing blank) and
// of the till's checkout.
inline const QString PartLineKind = QStringLiteral("Rep.nota ");
inline const QString TillKind = QStringLiteral("Kassa");
// The kind of the rows of the parts stocktaking's correction.
inline const QString StocktakingKind = QStringLiteral("Opname");

// A part line of a sales document or repair note as its dialog saves it.
struct PartLine {
    QString artikelCode; // the line's article number and supplier key, found trimmed, ignoring case
    QString levKey;
    int documentNumber = 0; // FACTRGL VerkoopNr: the order number while the document is an order
    int lineNumber = 0;     // FACTRGL VolgNr
    QString omschrijving;   // the line's text: quantity, "x" and description
    int quantity = 0;
    double unitPrice = 0;
    double lineTotal = 0;
    int btwCode = 0;
    // HoofdGroepNr, GroepNr and SubGroepNr of the subgroup chosen in the dialog.
    int hoofdGroep = 0;
    int groep = 0;
    int subGroep = 0;
};

// A receipt line of the till (Kassargl) at checkout.
struct TillLine {
    QDate datum;
    QTime tijd;
    QString artikelCode; // found exactly, as the till limits its table
    QString levKey;
    int bonNummer = 0;
    int bonRegel = 0;
    int kassaNr = 0;
    int bediende = 0;
    QString omschrijving;
    double aantal = 0;
    double prijs = 0;
    double totaal = 0;
    double btwCode = 0;
    double btwBedr = 0;
    double inkoopprijs = 0;
    int hfdGroep = 0;
    int groep = 0;
    int subgroep = 0;
    int factuurNr = 0; // not 0: the line pays an invoice and moves no stock
    int factuurVolgNr = 0;
};

// A new part line: Voorraad − quantity and a row with Aantal −quantity, Totaal −line total, dated
// now (Tijd to the minute). True when the article's stock is kept and the row was written.
bool bookPartLine(Database &db, const PartLine &line, const QDateTime &now = QDateTime::currentDateTime());

// A part line deleted, alone or with its order: the exact opposite of its booking (Voorraad +
// quantity, Aantal +quantity, Totaal +line total), of the same kind.
bool reversePartLine(Database &db, const PartLine &line, const QDateTime &now = QDateTime::currentDateTime());

// A part line changed from before to after: one row for the difference after − before in quantity
// and total, with the after line's text, price and groups. A line that names another article now
// books the reverse of the old article and the sale of the new one. Nothing when neither the
// quantity nor the total changed. Returns the rows written.
int bookPartLineChange(Database &db, const PartLine &before, const PartLine &after,
                       const QDateTime &now = QDateTime::currentDateTime());

// The till's checkout of one receipt line with an article code and FactuurNr 0: Voorraad −
// Aantal and a row "Kassa" with Aantal, Totaal and BtwBedr negated, the rest as the line holds it.
bool bookTillLine(Database &db, const TillLine &line);

// The parts stocktaking sets an article's stock to its count, whether its stock is kept or not:
// Voorraad := count, and, when that changed it, a row "Opname" with Aantal count − the stock before,
// the article's description, price (Totaal Aantal × price), VAT and groups, dated now. The article
// of exactly this key; returns the change (0: nothing written, also for a key that names none).
int correctStock(Database &db, const QString &code, const QString &levKey, int count,
                 const QDateTime &now = QDateTime::currentDateTime());

// An article's key as a step that books several articles locks it: code, then supplier key.
struct ArticleKey {
    QString code;
    QString levKey;
    friend bool operator<(const ArticleKey &a, const ArticleKey &b)
    {
        return a.code != b.code ? a.code < b.code : a.levKey < b.levKey;
    }
    friend bool operator==(const ArticleKey &, const ArticleKey &) = default;
};

// Inside the caller's transaction: locks the ARTIKEL rows of these keys in key order, the order in
// which every step that moves the stock of several articles takes them (a settlement books its lines
// in it), so two such steps wait for each other instead of deadlocking. A key is looked up as given;
// on SQLite the write transaction holds every row already.
void lockArticles(Database &db, QList<ArticleKey> keys);

// Re-keys the "Rep.nota " rows of one document (KassaBonNr and FactuurNr) from its order number to its
// invoice number, inside the caller's transaction. Till rows are never touched.
void rekeyDocument(Database &db, int orderNumber, int invoiceNumber);

} // namespace StockMutations
