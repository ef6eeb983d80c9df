/*
 * Ties the report, mailing and posting forms to the menu items that open them. declare() first
 * declares the posting runs and then registers one form class per menu item, passing the class as
 * a template argument and the item's name as text.
 */
#include "reports/ReportsModule.h"

#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "reports/PostingRuns.h"
#include "shell/MenuForms.h"

// The mailing.
#include "reports/afdbrv.h"
#include "reports/ondbrn.h"

// The sales reports.
#include "reports/AfdFBtw.h"
#include "reports/AfdGrafTw.h"
#include "reports/AfdVerkTw.h"
#include "reports/AfdvrkOn.h"
#include "reports/Afdvrkwz.h"

// The workshop overviews.
#include "reports/AfdCode.h"
#include "reports/AfdHiRep.h"
#include "reports/AfdUtvw.h"

// The two-wheeler statistics, purchases, postcodes and specimens.
#include "reports/AfdInkTw.h"
#include "reports/AfdSpec.h"
#include "reports/AfdVrkPc.h"
#include "reports/OmzStat.h"

void ReportsModule::declare()
{
    // This comes before the forms, so the runs are declared by the time the two posting forms
    // below are registered.
    PostingRuns::declare();

    registerMenuForm<TDoorboekingLBXForm>(QStringLiteral("Periodeafsluiten1"));
    registerMenuForm<TDoorboekingADMForm>(QStringLiteral("DoorboekennaarADM1"));

    // The sales reports.
    registerMenuForm<TAfdrukkenverkoopoverzichttweewielerForm>(
        QStringLiteral("Verkoopoverzichttweewielers1"));
    // The compiler checks the class but not the text: a misspelt item name still builds.
    registerMenuForm<TAfdrukkenverkoopGrafiektweewielerForm>(QStringLiteral("Verkoopgrafiek1"));
    registerMenuForm<TAfdrukkenverkoopoverzichtOnderdelenForm>(QStringLiteral("VerkoopoverzichtOnderdelen1"));
    registerMenuForm<TAfdrukkenverkoopoverzichtwerkzaamhedenForm>(
        QStringLiteral("Verkoopoverzichttwerkzaamheden1"));
    registerMenuForm<TAfdrukkenFactuurBtwOverzichtForm>(QStringLiteral("FactuurBtwoverzicht1"));

    // The workshop overviews.
    registerMenuForm<TAfdrukkenCoderingOverzichtForm>(QStringLiteral("Coderingoverzicht1"));
    registerMenuForm<TAfdrukkenUitteVoerenWerkzaamhedenForm>(QStringLiteral("Uittevoerenwerkzaamheden1"));
    // The item names follow no fixed pattern. This one has no digit at the end and "Mailing2" ends
    // in 2, where the others end in 1, so a name is copied exactly and not derived from the class.
    registerMenuForm<TAfdrukkenHistorischeReparatiesForm>(QStringLiteral("HistorischeOverzichtReparaties"));

    // The mailing.
    registerMenuForm<TAfdrukkenMailingForm>(QStringLiteral("Mailing2"));
    registerMenuForm<TOnderhoudBrievenForm>(QStringLiteral("Onderhoudbrieven1"));

    // The two-wheeler statistics, purchases, postcodes and specimens.
    registerMenuForm<TOmzetStatistiekTweewielersForm>(QStringLiteral("Omzetstatistiek1"));
    // A new report needs its header included above and a line like this one under its group.
    registerMenuForm<TAfdrukkenInkoopOverzichtTweewielersForm>(QStringLiteral("Inkoopoverzichttweewielers1"));
    registerMenuForm<TAfdrukkenVerkopenPostkodeForm>(QStringLiteral("Verkochtetweewielersperpostcode1"));
    registerMenuForm<TAfdrukkenSpecificatiesForm>(QStringLiteral("Specificaties1"));
}
