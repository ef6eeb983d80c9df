#pragma once

#include "platform/db/DbError.h"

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
        : DatabaseError(messageFor(outcome), nativeCode), m_outcome(outcome), m_engineText(engineText)
    {
    }
    Outcome outcome() const { return m_outcome; }
    QString engineText() const { return m_engineText; }

private:
    Outcome m_outcome;
    QString m_engineText;
};
