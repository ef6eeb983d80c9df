#include "sales/OrderEntry.h"

void declareOrderEntry()
{
}
