/*
 * Configures the general customer look-up to search the sold bikes by type; all of it lies in the
 * arguments given to the base, and the class adds no state or behaviour of its own.
 */
#include "masterdata/ZoekKlanY.h"

#include "shell/ZomDatM.h"

// The shared data module must exist by now, as its database is dereferenced before the other
// constructor starts.
TZoekenKlantenTypeForm::TZoekenKlantenTypeForm() : TZoekenKlantenTypeForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenKlantenTypeForm::TZoekenKlantenTypeForm(Database &database)
    : CustomerLookupDialog(database, onBikeLines("ZoekenKlantenTypeForm", QStringLiteral("Zoeken op type"),
                                                 QStringLiteral("Type"), "TypeZoekveldEdit", 25,
                                                 QStringLiteral("Type"), BikeLineFrameIndex,
                                                 {{"FactuurNr", "FactuurNr", {}},
                                                  {"Type", "Type", {}},
                                                  {"Merk", "Merk", {}},
                                                  {"FrameNr", "Framenummer", {}},
                                                  {"LevKey", "Lev", {}},
                                                  {"ArtikelNr", "ArtikelNr", {}},
                                                  {"ArtikelSoort", "Soort", {}},
                                                  {"Prys", "Prijs", {}}},
                                                 true, 7))
{
}
