/*
 * Sets up the bike lookup to search on SlotNr, but with BikeLineFrameIndex, so matching rows come
 * in order of frame number and not of lock number.
 */
#include "masterdata/ZknKlanO.h"

#include "shell/ZomDatM.h"

TZoekenKlantenSlotNummerForm::TZoekenKlantenSlotNummerForm()
    : TZoekenKlantenSlotNummerForm(*RovenaDataModule->RovenaDataBase)
{
}

// Passes false, so an open order does not block the choice.
TZoekenKlantenSlotNummerForm::TZoekenKlantenSlotNummerForm(Database &database)
    : CustomerLookupDialog(database,
                           onBikeLines("ZoekenKlantenSlotNummerForm", QStringLiteral("Zoeken op slotnummer"),
                                       QStringLiteral("Slotnummer"), "SlotnummerZoekveldEdit", 30,
                                       QStringLiteral("SlotNr"), BikeLineFrameIndex,
                                       bikeColumns({"SlotNr", "Slotnummer", {}}), false, 6))
{
}
