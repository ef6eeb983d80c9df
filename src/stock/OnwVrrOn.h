#pragma once

#include "platform/core/Money.h"
#include "stock/PartsListReport.h"

// "Voorraad overzicht onderdelen": the articles with stock, prices, barcode and weight, and the
// stock's sales value, purchase value and weight.
class TVoorraadOnderdelenQuickReport : public PartsListReport
{
public:
    TVoorraadOnderdelenQuickReport(Database &db, const PartsListSelection &selection);

    Money verkoopwaarde;
    Money inkoopwaarde;
    qint64 gewichtGram = 0;
};
