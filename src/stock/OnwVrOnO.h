#pragma once

#include "stock/StockCountReport.h"

// "Voorraad opname overzicht onderdelen"; its options say whether the stock is set to the counts.
class TVoorraadOnderdelenOpnameQuickReport : public StockCountReport
{
public:
    TVoorraadOnderdelenOpnameQuickReport(Database &db, bool aanpassen);
};
