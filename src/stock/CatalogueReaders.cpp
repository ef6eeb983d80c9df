#include "stock/CatalogueReaders.h"

void declareCatalogueReaders()
{
}
