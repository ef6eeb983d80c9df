#include "reports/ReportsModule.h"

#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "shell/MenuForms.h"

// The mailing.
#include "reports/afdbrv.h"
#include "reports/ondbrn.h"

// The sales reports.
#include "reports/AfdGrafTw.h"
#include "reports/AfdVerkTw.h"

void ReportsModule::declare()
{
    registerMenuForm<TDoorboekingLBXForm>(QStringLiteral("Periodeafsluiten1"));
    registerMenuForm<TDoorboekingADMForm>(QStringLiteral("DoorboekennaarADM1"));

    // The sales reports.
    registerMenuForm<TAfdrukkenverkoopoverzichttweewielerForm>(QStringLiteral("Verkoopoverzichttweewielers1"));
    registerMenuForm<TAfdrukkenverkoopGrafiektweewielerForm>(QStringLiteral("Verkoopgrafiek1"));

    // The mailing.
    registerMenuForm<TAfdrukkenMailingForm>(QStringLiteral("Mailing2"));
    registerMenuForm<TOnderhoudBrievenForm>(QStringLiteral("Onderhoudbrieven1"));
}
