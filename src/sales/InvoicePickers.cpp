#include "sales/InvoicePickers.h"

void declareInvoicePickers()
{
}
