/*
 * Sets up the bike lookup to search on Kenteken, with BikeLinePlateIndex in place of the frame
 * number index the other bike lookups pass.
 */
#include "masterdata/ZknKlanH.h"

#include "shell/ZomDatM.h"

TZoekenKlantenKentekenForm::TZoekenKlantenKentekenForm()
    : TZoekenKlantenKentekenForm(*RovenaDataModule->RovenaDataBase)
{
}

// Passes true, as the frame number lookup does, for refusing bikes on an open order.
TZoekenKlantenKentekenForm::TZoekenKlantenKentekenForm(Database &database)
    : CustomerLookupDialog(database,
                           onBikeLines("ZoekenKlantenKentekenForm", QStringLiteral("Zoeken op kenteken"),
                                       QStringLiteral("Kenteken"), "KentekenZoekveldEdit", 25,
                                       QStringLiteral("Kenteken"), BikeLinePlateIndex,
                                       bikeColumns({"Kenteken", "Kenteken", {}}), true, 5))
{
}
