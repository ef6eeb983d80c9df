#include "stock/CatalogueToStock.h"

void declareCatalogueToStock()
{
}
