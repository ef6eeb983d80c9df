#include "stock/StockModule.h"

#include "stock/Catalogue.h"
#include "stock/PartsStock.h"
#include "stock/TwoWheelerStock.h"

void StockModule::declare()
{
    declareTwoWheelerStock();
    declareCatalogue();
    declarePartsStock();
}

void fillStockDemo(Database &db)
{
    fillTwoWheelerDemo(db);
    fillCatalogueDemo(db);
    fillPartsDemo(db);
}
