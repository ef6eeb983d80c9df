#pragma once

#include "platform/core/Money.h"

#include <QDate>

class Database;

// The till sessions: one row per date and till, opened at the till and closed by the cash-up.
namespace TillSessions
{
inline const QString Open = QStringLiteral("Open");
inline const QString Gesloten = QStringLiteral("Gesloten");

struct StartCheck {
    enum class Kind {
        Ready,          // today's session is open
        NeedsOpening,   // no open session of this till
        EarlierDayOpen, // an open session of an earlier day waits for its cash-up
    };
    Kind kind = Kind::NeedsOpening;
    QDate datum; // EarlierDayOpen: the date of that session
};

// Looks at this till's open sessions only; the oldest open one decides.
StartCheck check(Database &db, int kassaNr, const QDate &today);

// The start balance proposed for today: today's own start balance when today's session exists
// (opened again after its cash-up), else the end balance of the till's latest session, else 0.
Money proposal(Database &db, int kassaNr, const QDate &today);

// Opens today's session of the till, or opens today's row again: status "Open", the opener and the
// start balance, every cash-up figure 0 and the remark empty. One transaction.
void open(Database &db, int kassaNr, const QDate &today, int bediendeStart, Money startSaldo);

// What the cash-up writes into the session it closes.
struct Closing {
    int bediendeTelling = 0; // the staff number of who counted
    Money geteldSaldo, computerSaldo, eindSaldo;
    QString reden;
};
// Closes the till's session of that date with the cash-up's figures, in one statement that only
// touches the row while it is still "Open"; false when it is not (closed meanwhile, or missing).
bool close(Database &db, int kassaNr, const QDate &datum, const Closing &closing);
} // namespace TillSessions
