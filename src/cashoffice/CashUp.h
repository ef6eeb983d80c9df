#pragma once

#include "cashoffice/CashReportText.h"
#include "platform/core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <optional>

class Database;

// The cash-up's reading of the till's tables: which session it closes, what blocks it, and what
// the drawer should hold. Plain functions on a Database, every value bound.
namespace CashUp
{

struct Session {
    QDate datum;
    Money startSaldo;
};
// The till's open session; with several (an earlier day never cashed up), the oldest.
std::optional<Session> openSession(Database &db, int kassaNr);

struct OpenReceipt {
    int bonnummer = 0;
    QDate datum;
    Money totBedrag;
};
// The till's open receipts of any date, in number order.
QList<OpenReceipt> openReceipts(Database &db, int kassaNr);
// Marks the receipts "Verwijderd" as the till's own deletion does, all in one transaction.
void removeReceipts(Database &db, const QList<OpenReceipt> &receipts);

// What the drawer should hold at the end of the session's day: the start balance, plus the cash
// taken on the till's settled receipts of that date (each "Kontant" slot) less their change, plus
// what was put in and less what was taken out that day. Other in/out kinds count nothing.
Money computedBalance(Database &db, int kassaNr, const Session &session);

// The cash-up report's figures as the second step shows them.
struct Report {
    QDate datum;      // the session's
    QString bediende; // the cashier's name
    QString kassaNr;  // as shown
    Money geteld, computer;
    QString verschilLabel; // "Over", "Tekort" or "Verschil"
    QString opmerking;
    Money eindSaldo;
};
// The report's text, from the logo to the last empty line.
QByteArray reportText(const Report &report, const CashReportText::Settings &settings, const QDateTime &now);

} // namespace CashUp
