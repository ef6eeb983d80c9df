/*
 * Gathers the stock part of the program behind two calls: one runs the declare function of each
 * stock area, the other fills the demo rows. Stocktaking's demo counts are not among these, as
 * they are taken after the demo's sales.
 */
#include "stock/StockModule.h"

#include "stock/BarcodeLabels.h"
#include "stock/Catalogue.h"
#include "stock/CatalogueReaders.h"
#include "stock/CatalogueToStock.h"
#include "stock/PartsStock.h"
#include "stock/Purchasing.h"
#include "stock/StockReports.h"
#include "stock/Stocktaking.h"
#include "stock/TwoWheelerCatalogueImport.h"
#include "stock/TwoWheelerStock.h"

void StockModule::declare()
{
    declareTwoWheelerStock();
    declareCatalogue();
    declarePartsStock();
    declarePurchasing();
    declareCatalogueReaders();
    declareCatalogueToStock();
    declareStockReports();
    declareTwoWheelerCatalogueImport();
    declareBarcodeLabels();
    declareStocktaking();
}

void fillStockDemo(Database &db)
{
    fillTwoWheelerDemo(db);
    fillCatalogueDemo(db);
    fillPartsDemo(db);
    fillPurchasingDemo(db);
}
