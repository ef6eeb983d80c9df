#include "masterdata/CustomerHistory.h"

void declareCustomerHistory()
{
}
