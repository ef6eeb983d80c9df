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

bool isUsed(const QString &artikelSoort)
{
    static const QStringList kinds{QStringLiteral("Gebruikt"), QStringLiteral("Gebr"), QStringLiteral("Geb"),
                                   QStringLiteral("Gb")};
    return kinds.contains(artikelSoort);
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
