#pragma once

#include <QString>

// Yes/no settings hold "JA" or "NEE"; only the exact upper-case "JA" means yes (a missing key too is no).
inline bool IsJa(const QString &value)
{
    return value == QLatin1String("JA");
}
