#pragma once

#include "platform/db/TableDef.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class Database;

// The service and warranty card layouts of SERVICE: numbers below 50 are service layouts, 50 and
// up warranty layouts. The windows keep them; the card dialogs choose one of each by name.
namespace CardLayouts
{

inline const QString TableName = QStringLiteral("SERVICE");
inline constexpr int FirstWarrantyNumber = 50;

TableDef definition();

// A stored "J" / "N" flag: "N" or "n" is no, anything else yes.
bool isYes(const QString &flag);

struct CardLayout {
    int Nummer = 0;
    QString Naam, Kop, Voet;
    bool NAW = true;
    std::array<bool, 5> Beurt{};      // Beurt1-Beurt5: the delivery service and the four turns
    std::array<double, 5> Prys{};     // Prys1-Prys5
    std::array<QVariant, 4> Maanden;  // Maanden2-Maanden5 as stored (null when empty)
};

// The names of the service (warranty false) or warranty layouts, in number order.
QStringList names(Database &db, bool warranty);
// The first layout of that kind whose name is exactly name, in number order.
std::optional<CardLayout> findByName(Database &db, const QString &name, bool warranty);

// The due date m months after the delivery: the month moves on m, a 31st becomes the 30th in a
// month of 30 days and any day past the 28th the 28th in February, leap years too.
QDate HerberekenenDag(const QDate &delivery, int months);

} // namespace CardLayouts
