#include "workshop/WorkshopModule.h"

#include "platform/db/Database.h"

void WorkshopModule::declare()
{
}

void fillWorkshopDemo(Database &)
{
}
