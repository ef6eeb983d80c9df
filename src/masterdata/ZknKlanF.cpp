/*
 * Sets up the bike lookup to search on FrameNr along BikeLineFrameIndex, so the rows are listed by
 * the field that is searched.
 */
#include "masterdata/ZknKlanF.h"

#include "shell/ZomDatM.h"

TZoekenKlantenFramenummerForm::TZoekenKlantenFramenummerForm()
    : TZoekenKlantenFramenummerForm(*RovenaDataModule->RovenaDataBase)
{
}

// The true near the end goes with refusing bikes on an open order; the lock and key number lookups
// pass false.
TZoekenKlantenFramenummerForm::TZoekenKlantenFramenummerForm(Database &database)
    : CustomerLookupDialog(database, onBikeLines("ZoekenKlantenFramenummerForm",
                                                 QStringLiteral("Zoeken op framenummer"),
                                                 QStringLiteral("Framenummer"), "FramenummerZoekveldEdit", 25,
                                                 QStringLiteral("FrameNr"), BikeLineFrameIndex,
                                                 bikeColumns({"FrameNr", "Framenummer", {}}), true, 4))
{
}
