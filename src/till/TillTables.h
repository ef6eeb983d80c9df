#pragma once

#include <QString>

// The till's tables: the receipt headers and lines, the till sessions and the till buttons. The
// till declares them as their first reader; the cash office writes the buttons and closes the
// sessions. Money fields hold euros rounded to cents; arithmetic on them goes through Money.
namespace TillTables
{
inline const QString Headers = QStringLiteral("Kassahfd");
inline const QString Lines = QStringLiteral("Kassargl");
inline const QString Sessions = QStringLiteral("KasSaldo");
inline const QString Buttons = QStringLiteral("KassaGrp");

// Safe to call more than once.
void declare();
} // namespace TillTables
