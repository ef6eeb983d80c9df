#include "stock/Purchasing.h"

#include "platform/db/Database.h"

void declarePurchasing()
{
}

void fillPurchasingDemo(Database &)
{
}
