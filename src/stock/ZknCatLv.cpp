/*
 * Builds the catalogue lookup per supplier on PartDescriptionLookup, which does the searching. The
 * true after File::Catalogue sets it apart from TZoekenOmschrijvingCatalogiForm, which passes
 * false to the same base and shows no purchase price.
 */
#include "stock/ZknCatLv.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenLeverancierCatalogiForm::TZoekenLeverancierCatalogiForm()
    : TZoekenLeverancierCatalogiForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenLeverancierCatalogiForm::TZoekenLeverancierCatalogiForm(Database &database)
    : PartDescriptionLookup(
          database, File::Catalogue, true,
          {column("LevKey", "leverancier"), column("Code", "artikel"), column("Omschrijving", "Omschijving"),
           column("InkoopPrijs", "Ink.prijs (excl.)"), column("VerkoopPrijs", "Verk.prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenLeverancierCatalogiForm"));
    setWindowTitle(QStringLiteral("Zoeken catalogi per leverancier"));
}
