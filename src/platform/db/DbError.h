#pragma once

#include <QString>
#include <stdexcept>

// Every failure of the database engine reaches callers as a DatabaseError carrying the
// engine's own message (never the connection details).
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message, const QString &nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(nativeCode)
    {
    }
    QString message() const { return m_message; }
    QString nativeCode() const { return m_nativeCode; }

private:
    QString m_message;
    QString m_nativeCode;
};

// A taken primary key or unique index value. Forms compare the text, so it is fixed.
class KeyViolation : public DatabaseError
{
public:
    explicit KeyViolation(const QString &nativeCode = {})
        : DatabaseError(QStringLiteral("Key violation."), nativeCode)
    {
    }
};

// The server broke the transaction off to let another one through: a deadlock (PostgreSQL 40P01)
// or a serialisation failure (40001). Nothing of the transaction stays; running it again may work
// (Database::runTransaction does so once). The engine's own text is English and tells a user
// nothing, so a form that shows the message says in Dutch what happened.
class TransactionConflict : public DatabaseError
{
public:
    explicit TransactionConflict(const QString &nativeCode = {})
        : DatabaseError(QStringLiteral("Een andere werkplek schreef op hetzelfde moment dezelfde gegevens. Er is "
                                       "niets opgeslagen; probeer het nogmaals."),
                        nativeCode)
    {
    }
};

// Thrown when a post-error handler chose to abort quietly: the caller's action stops,
// the record stays in its edit or insert state and no message is shown.
class OperationAborted : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};
