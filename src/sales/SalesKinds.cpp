/*
 * Each kind has one fixed list of stored texts, built on first use and handed out by reference,
 * and each test asks whether the whole text is in that list. Nothing is trimmed or shortened
 * first, so "Inruil" is a trade-in and "Inruil " is not.
 */
#include "sales/SalesKinds.h"

namespace SalesKinds
{

const QStringList &tradeInKinds()
{
    static const QStringList kinds{QStringLiteral("Inruil"), QStringLiteral("Inr"), QStringLiteral("In")};
    return kinds;
}

bool isTradeIn(const QString &artikelSoort)
{
    return tradeInKinds().contains(artikelSoort);
}

const QStringList &usedKinds()
{
    static const QStringList kinds{QStringLiteral("Gebruikt"), QStringLiteral("Gebr"), QStringLiteral("Geb"),
                                   QStringLiteral("Gb")};
    return kinds;
}

const QStringList &newKinds()
{
    static const QStringList kinds{QStringLiteral("Nieuw"), QStringLiteral("Nw")};
    return kinds;
}

// Compares with case: "gebruikt" is no used bike here, while the overload with Qt::CaseInsensitive
// accepts it.
bool isUsed(const QString &artikelSoort)
{
    return usedKinds().contains(artikelSoort);
}

bool isUsed(const QString &artikelSoort, Qt::CaseSensitivity cs)
{
    return usedKinds().contains(artikelSoort, cs);
}

bool isTradeIn(const QString &artikelSoort, Qt::CaseSensitivity cs)
{
    return tradeInKinds().contains(artikelSoort, cs);
}

bool isNew(const QString &artikelSoort, Qt::CaseSensitivity cs)
{
    return newKinds().contains(artikelSoort, cs);
}

const QStringList &postedBookingValues()
{
    static const QStringList values{QStringLiteral("J"), QStringLiteral("j")};
    return values;
}

bool isPostedBooking(const QString &boeking)
{
    return postedBookingValues().contains(boeking);
}

} // namespace SalesKinds
