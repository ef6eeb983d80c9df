/*
 * Sets up the text look-up over the articles, on the shared connection unless a database is given.
 */
#include "stock/ZknArtTk.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenTekstArtikelenForm::TZoekenTekstArtikelenForm()
    : TZoekenTekstArtikelenForm(*RovenaDataModule->RovenaDataBase)
{
}

// PartWordLookup does the searching; this class supplies only the columns, name and title.
TZoekenTekstArtikelenForm::TZoekenTekstArtikelenForm(Database &database)
    : PartWordLookup(database, File::Articles,
                     {column("LevKey", "leverancier"), column("Code", "artikel"),
                      column("Omschryving", "Omschijving"), column("Voorraad"),
                      column("VerkPrys", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenTekstArtikelenForm"));
    setWindowTitle(QStringLiteral("Zoeken artkel op tekst"));
}
