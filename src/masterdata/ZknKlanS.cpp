/*
 * Sets up the bike lookup to search on SleutelNr, but with BikeLineFrameIndex, so matching rows
 * come in order of frame number and not of key number.
 */
#include "masterdata/ZknKlanS.h"

#include "shell/ZomDatM.h"

TZoekenKlantenSleutelNummerForm::TZoekenKlantenSleutelNummerForm()
    : TZoekenKlantenSleutelNummerForm(*RovenaDataModule->RovenaDataBase)
{
}

// Passes false, as the lock number lookup does, so an open order does not block the choice.
TZoekenKlantenSleutelNummerForm::TZoekenKlantenSleutelNummerForm(Database &database)
    : CustomerLookupDialog(database, onBikeLines("ZoekenKlantenSleutelNummerForm",
                                                 QStringLiteral("Zoeken op sleutelnummer"),
                                                 QStringLiteral("Sleutelnummer"), "SleutelnummerZoekveldEdit",
                                                 15, QStringLiteral("SleutelNr"), BikeLineFrameIndex,
                                                 bikeColumns({"SleutelNr", "Sleutelnummer", {}}), false, 9))
{
}
