#include "stock/StockReports.h"

void declareStockReports()
{
}
