#include "reports/ReportsModule.h"

#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "shell/MenuForms.h"

// The sales reports.
#include "reports/AfdGrafTw.h"
#include "reports/AfdVerkTw.h"

// The two-wheeler statistics, purchases, postcodes and specimens.
#include "reports/AfdInkTw.h"
#include "reports/AfdSpec.h"
#include "reports/AfdVrkPc.h"
#include "reports/OmzStat.h"

void ReportsModule::declare()
{
    registerMenuForm<TDoorboekingLBXForm>(QStringLiteral("Periodeafsluiten1"));
    registerMenuForm<TDoorboekingADMForm>(QStringLiteral("DoorboekennaarADM1"));

    // The sales reports.
    registerMenuForm<TAfdrukkenverkoopoverzichttweewielerForm>(QStringLiteral("Verkoopoverzichttweewielers1"));
    registerMenuForm<TAfdrukkenverkoopGrafiektweewielerForm>(QStringLiteral("Verkoopgrafiek1"));

    // The two-wheeler statistics, purchases, postcodes and specimens.
    registerMenuForm<TOmzetStatistiekTweewielersForm>(QStringLiteral("Omzetstatistiek1"));
    registerMenuForm<TAfdrukkenInkoopOverzichtTweewielersForm>(QStringLiteral("Inkoopoverzichttweewielers1"));
    registerMenuForm<TAfdrukkenVerkopenPostkodeForm>(QStringLiteral("Verkochtetweewielersperpostcode1"));
    registerMenuForm<TAfdrukkenSpecificatiesForm>(QStringLiteral("Specificaties1"));
}
