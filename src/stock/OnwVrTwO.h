/*
 * Declares the two-wheeler variant of the shared stock count report, without an adjust choice.
 */
#pragma once

#include "stock/StockCountReport.h"

// "Voorraad opname overzicht tweewielers".
class TVoorraadTweewielersOpnameQuickReport : public StockCountReport
{
public:
    explicit TVoorraadTweewielersOpnameQuickReport(Database &db);
};
