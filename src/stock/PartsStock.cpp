#include "stock/PartsStock.h"

void declarePartsStock()
{
}

void fillPartsDemo(Database &)
{
}
