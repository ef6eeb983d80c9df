/*
 * Sets up the barcode look-up over the articles; the constructor without arguments passes on to
 * the other, so RovenaDataModule must exist before it runs.
 */
#include "stock/ZknArtBC.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenBarcodeArtikelenForm::TZoekenBarcodeArtikelenForm()
    : TZoekenBarcodeArtikelenForm(*RovenaDataModule->RovenaDataBase)
{
}

// Barcode is a column here; the other article look-ups leave it out.
TZoekenBarcodeArtikelenForm::TZoekenBarcodeArtikelenForm(Database &database)
    : PartBarcodeLookup(database, File::Articles,
                        {column("LevKey", "leverancier"), column("Code", "artikel"), column("Barcode"),
                         column("Omschryving", "Omschijving"), column("Voorraad"),
                         column("VerkPrys", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenBarcodeArtikelenForm"));
    setWindowTitle(QStringLiteral("Zoeken artikelen op barcode"));
}
