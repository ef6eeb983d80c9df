#pragma once

#include "platform/db/DbError.h"

#include <functional>
#include <optional>

class Database;

// The connection to the database server was lost (the server restarted or went away: libpq's
// connection gone bad, SQLSTATE class 08, 57P01-57P03). The transaction that was running is gone
// with it; the next statement on the same Database opens a new connection. The engine's text is
// English: it stays in engineText(), for the log.
//
// NotSaved: the loss came before anything was committed, so nothing of the step was saved.
// Unknown: the loss came while a COMMIT was under way, so the server may have saved it or not; a
// writer whose double would cost money looks on the new connection and says which it is.
class ConnectionLost : public DatabaseError
{
public:
    enum class Outcome { NotSaved, Unknown };

    static QString messageFor(Outcome outcome)
    {
        return outcome == Outcome::NotSaved
                   ? QStringLiteral("De verbinding met de databaseserver is verbroken. Er is niets opgeslagen; "
                                    "probeer het opnieuw zodra de server weer bereikbaar is.")
                   : QStringLiteral("De verbinding met de databaseserver is verbroken terwijl werd opgeslagen. "
                                    "Het is niet zeker of het is opgeslagen; kijk het na voordat u het opnieuw "
                                    "probeert.");
    }

    explicit ConnectionLost(Outcome outcome, const QString &engineText = {}, const QString &nativeCode = {})
        : ConnectionLost(outcome, messageFor(outcome), engineText, nativeCode)
    {
    }
    // The same loss in the words of the step it broke off (which receipt, which invoice).
    static ConnectionLost told(const ConnectionLost &loss, Outcome outcome, const QString &message)
    {
        return ConnectionLost(outcome, message, loss.engineText(), loss.nativeCode());
    }
    Outcome outcome() const { return m_outcome; }
    QString engineText() const { return m_engineText; }

private:
    ConnectionLost(Outcome outcome, const QString &message, const QString &engineText,
                   const QString &nativeCode)
        : DatabaseError(message, nativeCode), m_outcome(outcome), m_engineText(engineText)
    {
    }
    Outcome m_outcome;
    QString m_engineText;
};

// After a commit whose answer was lost (ConnectionLost::Outcome::Unknown), outside a transaction:
// whether the step's work is in the tables, as isThere reads it on a new connection; nothing when
// the server cannot be reached yet.
std::optional<bool> lookAfterLostCommit(Database &db, const std::function<bool()> &isThere);

// Runs a write whose double would cost money. When the answer of its commit is lost, isThere looks
// on a new connection whether it was saved: saved, this returns as if the answer had come; not
// saved, ConnectionLost NotSaved; while the server cannot be reached, ConnectionLost Unknown told
// as `unknown`, in the step's own words.
void writeFindingOutLostCommit(Database &db, const std::function<void()> &write,
                               const std::function<bool()> &isThere, const QString &unknown);
