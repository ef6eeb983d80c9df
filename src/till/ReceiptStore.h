#pragma once

#include "platform/core/Money.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

class Database;

// The statuses of a receipt header, stored as these texts. Every status but Open is final.
namespace ReceiptStatus
{
inline const QString Open = QStringLiteral("Open");
inline const QString Afgerekend = QStringLiteral("Afgerekend");
inline const QString NulBon = QStringLiteral("NulBon");
inline const QString Verwijderd = QStringLiteral("Verwijderd");
inline const QString Vervallen = QStringLiteral("Vervallen");
} // namespace ReceiptStatus

// The moment a receipt is captured at: its header and every line after it take this date and time
// until the next capture.
struct ReceiptMoment {
    QDate datum;
    QTime tijd; // to the second

    QString datumText() const; // "dd-mm-yyyy"
    QString tijdText() const;  // "hh:mm:ss"
};
ReceiptMoment VastleggenDatumTijd(const QDateTime &now);

// Who rings the receipt up, where.
struct ReceiptOwner {
    int kassaNr = 0;
    int bediende = 0;
};

// The VAT rates high (code 1) and low (code 2); code 0 carries none.
struct VatRates {
    double btw1 = 0;
    double btw2 = 0;
    // The VAT contained in the line total, rounded to cents, with the total's sign.
    Money vatOf(int btwCode, Money totaal) const;
};

// One receipt line as a source gives it; the store adds number, moment, owner and VAT.
struct ReceiptLine {
    QString artikelCode, levKey, omschrijving;
    int aantal = 1;
    Money prijs, totaal, korting;
    int btwCode = 1;
    Money inkoopprijs;
    QString barcode;
    int hfdGroep = 0, groep = 0, subgroep = 0;
    int klant = 0, factuurNr = 0, factuurVolgNr = 0, specificatieNr = 0;
};

struct ReceiptTotals {
    Money total, basisNul, basisLaag, basisHoog, btwLaag, btwHoog, korting, inkoop;
    int lines = 0;
};

// The receipts of every till: plain functions on a Database, every value bound. Each call that
// writes is one transaction of its own (or a part of the caller's), run once more when the server
// breaks it off for a conflict (Database::runTransaction).
namespace ReceiptStore
{

// A write refused because its receipt is no longer "Open": another workstation of the till settled,
// deleted or lapsed it meanwhile. Nothing of the write stays.
class NotOpen : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// A correction or deletion of a line that is no longer on the receipt: another workstation of the
// till deleted it meanwhile. Nothing is written.
class LineGone : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// Inside the caller's transaction: locks the header of receipt bonnummer until the commit and throws
// NotOpen with the message when it is no longer "Open" (%1 in the message is the number). A writer
// that has passed it cannot be overtaken by another workstation's settlement or deletion.
void lockOpen(Database &db, int bonnummer, const QString &refusal);

// Creates the header of a new receipt and returns its number: the highest number of all tills and
// statuses + 1, taken inside the write transaction while every other till waits, so no number is
// given twice. noSale makes a "NulBon" header, else an "Open" one.
int AanmakenLeegHoofd(Database &db, const ReceiptMoment &moment, const ReceiptOwner &owner, bool noSale = false);

struct AddedLine {
    int bonnummer = 0;
    int bonregel = 0;
    ReceiptTotals totals; // as written with the line
};
// Adds the line to receipt bonnummer, or, when bonnummer is 0, to a new receipt made in the same
// transaction, and recomputes the totals: the header, the line and the totals commit together. A
// receipt no longer open takes nothing (NotOpen).
AddedLine addLine(Database &db, int bonnummer, const ReceiptMoment &moment, const ReceiptOwner &owner,
                  const ReceiptLine &line, const VatRates &rates);

// Adds the lines in order, as addLine does one: all of them and the totals commit together.
AddedLine addLines(Database &db, int bonnummer, const ReceiptMoment &moment, const ReceiptOwner &owner,
                   const QList<ReceiptLine> &lines, const VatRates &rates);

// The lines of a write whose check must see what the other workstations committed: called inside the
// write's transaction, after the receipt's lock and before anything is written, so it may lock rows of
// its own and throw to refuse the write. It may be called twice (the write runs once more after a
// conflict).
using LineSource = std::function<QList<ReceiptLine>(Database &)>;
// As addLines, with the lines the source gives. When it gives none nothing is written and no receipt
// made: the result's bonregel is then 0.
AddedLine addLines(Database &db, int bonnummer, const ReceiptMoment &moment, const ReceiptOwner &owner,
                   const LineSource &source, const VatRates &rates);

// Gives the line a new quantity and unit price: its total is price x quantity, its VAT follows;
// the totals are recomputed in the same transaction. Refused (NotOpen) when the receipt is no longer
// open, as are deleteReceipt and deleteLine; refused (LineGone) when the line is no longer on it, as
// is deleteLine.
void correctLine(Database &db, int bonnummer, int bonregel, int aantal, Money prijs, const VatRates &rates);

// Deletes the receipt: "Verwijderd" with "*******" as its first payment kind; lines and totals stay.
void deleteReceipt(Database &db, int bonnummer);

// Deletes the line and recomputes the totals in one transaction. Deleting the last line lapses the
// receipt: "Vervallen", "*******" as its first payment kind and every total 0. True when the receipt
// lapsed.
bool deleteLine(Database &db, int bonnummer, int bonregel);

// The receipt's totals computed from its lines as they are committed; reads only. The header's totals
// are written by the writes above (and the settlement) under the receipt's lock, so a receipt that
// reached a final status keeps them, and two workstations recomputing at once cannot cross.
ReceiptTotals TotalenBerekenen(Database &db, int bonnummer);
// Inside a write's transaction, after lockOpen: the totals into the receipt's header.
void writeTotals(Database &db, int bonnummer, const ReceiptTotals &totals);

// The open receipts of a till in number order, of one cashier or (bediende 0) of all.
QList<int> openReceipts(Database &db, int kassaNr, int bediende = 0);
// The date of the first open receipt of the till (in number order) not dated today, if any.
QDate firstOpenOfAnotherDay(Database &db, int kassaNr, const QDate &today);

} // namespace ReceiptStore
