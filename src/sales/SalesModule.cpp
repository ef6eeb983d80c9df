#include "sales/SalesModule.h"

#include "sales/SalesTables.h"

void SalesModule::declare()
{
    SalesTables::declare();
}

void fillSalesDemo(Database &)
{
}
