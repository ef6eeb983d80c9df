/*
 * Declares the sales tables first and then runs the registration of each group of sales forms,
 * keeping no state of its own.
 */
#include "sales/SalesModule.h"

#include "sales/AfterSaleDocuments.h"
#include "sales/InvoicePickers.h"
#include "sales/OrderEntry.h"
#include "sales/PartLine.h"
#include "sales/SalesOverviews.h"
#include "sales/SalesTables.h"
#include "sales/TwoWheelerLine.h"

void SalesModule::declare()
{
    SalesTables::declare();
    declareOrderEntry();
    declareTwoWheelerLine();
    declarePartLine();
    declareSalesOverviews();
    declareInvoicePickers();
    declareAfterSaleDocuments();
}
