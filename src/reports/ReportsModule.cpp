#include "reports/ReportsModule.h"

#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "shell/MenuForms.h"

void ReportsModule::declare()
{
    registerMenuForm<TDoorboekingLBXForm>(QStringLiteral("Periodeafsluiten1"));
    registerMenuForm<TDoorboekingADMForm>(QStringLiteral("DoorboekennaarADM1"));
}
