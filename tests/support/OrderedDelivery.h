#pragma once

#include "stock/PurchaseOrders.h"

#include <optional>

// A delivery booked as the delivery form books one: onto an open order line of the article, here
// entered just before for the quantity that arrives.
inline PurchaseOrders::Booked bookOrderedDelivery(Database &db, PurchaseOrders::Delivery delivery)
{
    std::optional<PurchaseOrders::NewLine> line =
        PurchaseOrders::lineForArticle(db, delivery.levKey, delivery.artikelNr);
    if (line) {
        line->aantal = delivery.aantal;
        delivery.nummer = PurchaseOrders::addLine(db, *line);
        delivery.geleverd = 0;
    }
    return PurchaseOrders::bookDelivery(db, delivery);
}
