/*
 * Sets up the look-up per supplier over the articles, with columns and titles set only in the
 * constructor that takes a database.
 */
#include "stock/ZknArtLv.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenLeverancierArtikelenForm::TZoekenLeverancierArtikelenForm()
    : TZoekenLeverancierArtikelenForm(*RovenaDataModule->RovenaDataBase)
{
}

// The true sets this apart from TZoekenOmschrijvingArtikelenForm, which gives the same base false.
TZoekenLeverancierArtikelenForm::TZoekenLeverancierArtikelenForm(Database &database)
    : ArticleDescriptionLookup(database, File::Articles, true,
                               {column("LevKey", "leverancier"), column("Code", "artikel"),
                                column("Omschryving", "Omschijving"), column("Voorraad"),
                                column("VerkPrys", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenLeverancierArtikelenForm"));
    setWindowTitle(QStringLiteral("Zoeken artikelen per leverancier"));
}
