#pragma once

#include "stock/PartsListReport.h"

// "Besteladvies onderdelen": the articles whose stock is below their minimum, with the quantity to
// order to reach it, and the totals of stock, minimum and quantity to order.
class TBestelAdviesOnderdelenQuickReport : public PartsListReport
{
public:
    TBestelAdviesOnderdelenQuickReport(Database &db, const PartsListSelection &selection);

    qint64 voorraadTotaal = 0;
    qint64 minimumTotaal = 0;
    qint64 bestellenTotaal = 0;
};
