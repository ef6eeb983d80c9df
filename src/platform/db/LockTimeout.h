#pragma once

#include "platform/db/DbError.h"

// A lock another workstation holds was waited for until the wait ran out (PostgreSQL 55P03, SQLite's
// busy): a workstation hung or cut off in the middle of a write. The caller's transaction is undone.
// The engine's own text is English and may name a table: it stays in engineText(), for the log, and
// the message says in Dutch what happened and what to do.
class LockTimeout : public DatabaseError
{
public:
    static inline const QString Message =
        QStringLiteral("Een andere werkplek houdt deze gegevens bezet. Er is niets opgeslagen; probeer het over "
                       "een ogenblik opnieuw.");
    explicit LockTimeout(const QString &engineText = {}, const QString &nativeCode = {})
        : DatabaseError(Message, nativeCode), m_engineText(engineText)
    {
    }
    QString engineText() const { return m_engineText; }

private:
    QString m_engineText;
};
