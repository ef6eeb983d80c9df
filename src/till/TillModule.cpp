#include "till/TillModule.h"

#include "till/TillTables.h"

void TillModule::declare()
{
    TillTables::declare();
}

void fillTillDemo(Database &)
{
}
