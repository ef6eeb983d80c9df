#pragma once

#include <QList>
#include <QString>

class Database;

// Who may work the till: every staff row, identified by its Nummer and checked against that
// person's own stored password hash.
namespace CashierAuth
{
struct Staff {
    int nummer = 0;
    QString naam;
};
// Every staff row in staff-number order.
QList<Staff> staff(Database &db);

// Whether typed is the password of staff member nummer. A row without a stored hash, or a number
// without a row, never matches. The typed text is wiped, never logged.
bool verify(Database &db, int nummer, QString &typed);

inline const QString WrongEntry = QStringLiteral("Foutieve ingave; opnieuw aanmelden a.u.b.!");
} // namespace CashierAuth
