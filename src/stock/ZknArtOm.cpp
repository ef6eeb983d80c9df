/*
 * Sets up the look-up by description over the articles; the constructor without arguments only
 * picks the shared connection.
 */
#include "stock/ZknArtOm.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenOmschrijvingArtikelenForm::TZoekenOmschrijvingArtikelenForm()
    : TZoekenOmschrijvingArtikelenForm(*RovenaDataModule->RovenaDataBase)
{
}

// Same base and columns as TZoekenLeverancierArtikelenForm, but with false; a column changed here
// probably belongs there too.
TZoekenOmschrijvingArtikelenForm::TZoekenOmschrijvingArtikelenForm(Database &database)
    : ArticleDescriptionLookup(database, File::Articles, false,
                               {column("LevKey", "leverancier"), column("Code", "artikel"),
                                column("Omschryving", "Omschijving"), column("Voorraad"),
                                column("VerkPrys", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenOmschrijvingArtikelenForm"));
    setWindowTitle(QStringLiteral("Zoeken artikelen op omschrijving"));
}
