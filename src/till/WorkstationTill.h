#pragma once

#include <QString>
#include <optional>

// The till number of this workstation: [KASSA] KASSANUMMER of the workstation's own file
// C:\Rovena\Kassa.ini. Two workstations set to one number work as one till.
namespace WorkstationTill
{
inline const QString File = QStringLiteral("C:\\Rovena\\Kassa.ini");

// 1 when the file, the key or its value is missing or empty; nothing when the value is not a
// whole number.
std::optional<int> number();
// The message for a value that is no whole number.
QString invalidMessage();
} // namespace WorkstationTill
