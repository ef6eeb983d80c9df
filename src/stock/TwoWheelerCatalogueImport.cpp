#include "stock/TwoWheelerCatalogueImport.h"

void declareTwoWheelerCatalogueImport()
{
}
