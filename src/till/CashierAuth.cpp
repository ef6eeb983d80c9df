/*
 * Lists the staff and checks a typed password against the hash stored for one staff number.
 */
#include "till/CashierAuth.h"

#include "platform/db/Database.h"
#include "shell/Passwords.h"

namespace CashierAuth
{

QList<Staff> staff(Database &db)
{
    QList<Staff> rows;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Nummer\", \"Naam\" FROM \"PERSONL\" ORDER BY \"Nummer\"")))
        rows.append({row[0].toInt(), row[1].toString()});
    return rows;
}

bool verify(Database &db, int nummer, QString &typed)
{
    QString stored;
    try {
        stored = db.selectValue(QStringLiteral("SELECT \"Paswoord\" FROM \"PERSONL\" WHERE \"Nummer\" = ?"),
                                {nummer})
                     .toString();
    } catch (...) {
        // The password sits in the caller's own string, so it is wiped before the exception goes
        // on; a failed query would otherwise leave it there.
        Passwords::wipe(typed);
        throw;
    }
    // An unknown number checks against nothing, as slowly as a wrong password.
    const bool matches = Passwords::verify(stored, typed);
    Passwords::wipe(typed);
    return matches;
}

} // namespace CashierAuth
