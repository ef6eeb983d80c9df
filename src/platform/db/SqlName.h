#pragma once

#include "platform/db/Database.h"

#include <QString>

// A table or column name quoted for the engine, in the short form the statements are written with:
// q("Kassahfd"). Names are the program's own, never the user's.
inline QString q(const QString &name)
{
    return Database::quoteIdentifier(name);
}
inline QString q(const char *name)
{
    return Database::quoteIdentifier(QString::fromLatin1(name));
}
