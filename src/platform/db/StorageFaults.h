#pragma once

#include "platform/db/DbError.h"
#include "platform/sys/FaultText.h"

#include <QDir>

// The disk under the database has no room left (SQLite's SQLITE_FULL, or a write the system refused
// for room; PostgreSQL 53100). The statement and the caller's transaction are undone, so nothing of
// the step was saved; the database stays whole. folder: the SQLite data folder, empty for the server.
class DiskFull : public DatabaseError
{
public:
    static QString messageFor(const QString &folder)
    {
        return FaultText::sentence(FaultText::diskFullReason(
            folder.isEmpty() ? QStringLiteral("de databaseserver")
                             : QStringLiteral("de gegevensmap %1").arg(QDir::toNativeSeparators(folder))));
    }
    explicit DiskFull(const QString &folder, const QString &nativeCode = {})
        : DatabaseError(messageFor(folder), nativeCode)
    {
    }
};

// The engine found its own file or pages damaged (SQLite's SQLITE_CORRUPT and SQLITE_NOTADB,
// PostgreSQL XX001 and XX002). Nothing of the step was saved; going on needs a backup or a check.
class DamagedDatabase : public DatabaseError
{
public:
    static QString messageFor(const QString &folder)
    {
        return QStringLiteral(
                   "De database %1 is beschadigd; er is niets opgeslagen. Zet de laatste reservekopie terug "
                   "of laat de database nakijken.")
            .arg(folder.isEmpty()
                     ? QStringLiteral("op de databaseserver")
                     : QStringLiteral("in de gegevensmap %1").arg(QDir::toNativeSeparators(folder)));
    }
    explicit DamagedDatabase(const QString &folder, const QString &nativeCode = {})
        : DatabaseError(messageFor(folder), nativeCode)
    {
    }
};
