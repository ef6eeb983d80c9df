#include "sales/SalesModule.h"

void SalesModule::declare()
{
}

void fillSalesDemo(Database &)
{
}
