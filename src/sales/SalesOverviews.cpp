#include "sales/SalesOverviews.h"

void declareSalesOverviews()
{
}
