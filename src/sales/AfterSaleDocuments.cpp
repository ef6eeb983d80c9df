#include "sales/AfterSaleDocuments.h"

void declareAfterSaleDocuments()
{
}
