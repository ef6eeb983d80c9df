/*
 * Builds the catalogue lookup by description, with the searching inherited from
 * PartDescriptionLookup. It passes false where the lookup per supplier passes true, so the rows
 * are not tied to one supplier.
 */
#include "stock/ZknCatOm.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenOmschrijvingCatalogiForm::TZoekenOmschrijvingCatalogiForm()
    : TZoekenOmschrijvingCatalogiForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenOmschrijvingCatalogiForm::TZoekenOmschrijvingCatalogiForm(Database &database)
    : PartDescriptionLookup(database, File::Catalogue, false,
                            {column("LevKey", "leverancier"), column("Code", "artikel"),
                             column("Omschrijving", "Omschijving"), column("VerkoopPrijs", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenOmschrijvingCatalogiForm"));
    setWindowTitle(QStringLiteral("Zoeken catalogi op omschrijving"));
}
