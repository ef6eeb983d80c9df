#pragma once

#include "platform/db/Database.h"

#include <QString>

// The connection settings of an alias of the engine settings, without opening anything: what a
// start-up step needs before the database opens. Throws DatabaseError for an unknown alias.
ConnectionSettings aliasSettings(const QString &alias = QStringLiteral("Rovena"));
