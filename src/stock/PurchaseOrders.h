#pragma once

#include "platform/core/Money.h"
#include "platform/db/TableDef.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Database;

// The two-wheeler purchase order lines (BESTEL) and what is built on them: the order advice and the
// deliveries. Plain functions on a Database, no widgets; the forms check what the user typed and
// show the messages.
namespace PurchaseOrders
{

// One order line as it is entered: the article's values of the moment, the quantity and the week.
struct NewLine {
    int groepNr = 0;
    QString artikelNr;
    QString levKey;
    Money inkoopprys;
    Money verkoopprys;
    int leverancierNr = 0;
    int aantal = 0;
    int leverweek = 0;
    QDate datum;
};

// The delivery week proposed for an order entered on that day, as YYWW: the last two digits of the
// ISO week-numbering year and the two-digit ISO week, so that 29-12-2025 (week 1 of 2026) gives 2601.
int proposedWeek(const QDate &today);
// A week as the change dialog shows it: one "0" in front of a text shorter than four ("0512").
QString weekText(int leverweek);
// The same four digits for a week in a grid column.
inline const QString WeekFormat = QStringLiteral("0000");

// The line for this article as stored now (its key, group, supplier and prices), or nothing when
// no article has exactly this key.
std::optional<NewLine> lineForArticle(Database &db, const QString &levKey, const QString &artikelNr);

// Appends the line open, with nothing delivered, under the highest Nummer + 1, both inside one
// transaction. When another workstation took that number meanwhile the line moves to the next one;
// a KeyViolation that persists is raised. Returns the line's Nummer.
int addLine(Database &db, const NewLine &line);

// Replaces the quantity and week of line nummer; it is open while less than Aantal has been
// delivered. False when there is no such line.
bool changeLine(Database &db, int nummer, int aantal, int leverweek);
// False when there is no such line.
bool deleteLine(Database &db, int nummer);

// The Nummer of every open line (Open beginning with "J") of the article of exactly this key, in
// number order. An article with open lines is not deleted: its delivery could never be booked.
QList<int> openLines(Database &db, const QString &artikelNr, const QString &levKey);
// The refusal naming those lines.
QString openLinesMessage(const QList<int> &lines);

// What arrived for one order line.
struct Delivery {
    int nummer = 0; // the order line
    QString levKey, artikelNr;
    int aantal = 0; // above 0
    QDate datum;    // valid
    Money inkoopprys; // per bike
    int geleverd = 0; // the line's Geleverd as the list showed it
};
enum class Booked { Done, ArticleMissing, LineChanged };
// Raises the article's Aantal (the article found ignoring case), adds placeholder bikes after its
// highest SpecNr until it has as many bikes as its new Aantal, and adds to the line's Geleverd,
// closing it once all are in: all in one transaction, so a failure midway writes nothing. A
// missing article books nothing. A line no longer open, gone or delivered on since the list was
// read (another workstation booked from its own list) books nothing either (LineChangedMessage):
// nothing is booked twice. The delivery is checked by the caller.
Booked bookDelivery(Database &db, const Delivery &delivery);
inline const QString LineChangedMessage = QStringLiteral(
    "Deze bestelregel is intussen op een andere werkplek geleverd, gewijzigd of verwijderd; er is "
    "niets geboekt. Controleer de lijst en boek zo nodig opnieuw.");

// The scratch lists, temporary tables of the connection: another workstation never sees them.
inline const QString AdviceTable = QStringLiteral("TempBsad");
inline const QString DeliveryTable = QStringLiteral("TempLev");
TableDef adviceDefinition();
enum class DeliverySort { Week, ArticleNumber };
TableDef deliveryDefinition(DeliverySort sort);

// Builds the advice anew: every article (of this brand, or of all) whose Minimum is set and whose
// stock, counting what its open lines still bring (matched by the exact key), is below it; Advies
// is the rest to order. progress(done, total) follows the articles. Returns the rows written.
int buildAdvice(Database &db, std::optional<int> merk, const std::function<void(int, int)> &progress = {});
// Builds the list of open order lines anew, in the order of the sort; returns the rows written.
int buildDeliveries(Database &db, DeliverySort sort);

// The number typed in a quantity or week edit; the message when it is no whole number.
struct WholeNumber {
    std::optional<int> value;
    QString message;
};
WholeNumber readWholeNumber(const QString &text);

} // namespace PurchaseOrders
