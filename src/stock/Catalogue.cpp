#include "stock/Catalogue.h"

void declareCatalogue()
{
}

void fillCatalogueDemo(Database &)
{
}
