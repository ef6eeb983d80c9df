/*
 * Builds the catalogue lookup by barcode: the default constructor passes the shared connection to
 * the other one, which hands the file and columns to PartBarcodeLookup. The search itself is
 * inherited.
 */
#include "stock/ZknCatBC.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenBarcodeCatalogiForm::TZoekenBarcodeCatalogiForm()
    : TZoekenBarcodeCatalogiForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenBarcodeCatalogiForm::TZoekenBarcodeCatalogiForm(Database &database)
    : PartBarcodeLookup(database, File::Catalogue,
                        {column("LevKey", "leverancier"), column("Code", "artikel"), column("Barcode"),
                         column("Omschrijving", "Omschijving"), column("VerkoopPrijs", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenBarcodeCatalogiForm"));
    setWindowTitle(QStringLiteral("Zoeken catalogi op barcode"));
}
