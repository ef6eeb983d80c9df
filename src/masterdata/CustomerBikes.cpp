#include "masterdata/CustomerBikes.h"

void declareCustomerBikes()
{
}
