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
// Money put into or taken out of the drawer outside a sale; rows are only inserted.
inline const QString CashMovements = QStringLiteral("InUitKas");

// Safe to call more than once.
void declare();
} // namespace TillTables
