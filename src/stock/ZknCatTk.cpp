/*
 * Builds the catalogue lookup by words, with the searching inherited from PartWordLookup. The
 * default constructor dereferences the shared data module, so that module must exist before this
 * form is made without a database.
 */
#include "stock/ZknCatTk.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

TZoekenTekstCatalogiForm::TZoekenTekstCatalogiForm()
    : TZoekenTekstCatalogiForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenTekstCatalogiForm::TZoekenTekstCatalogiForm(Database &database)
    : PartWordLookup(database, File::Catalogue,
                     {column("LevKey", "leverancier"), column("Code", "artikel"), column("Omschrijving"),
                      column("VerkoopPrijs", "Prijs (incl.)")})
{
    setObjectName(QStringLiteral("ZoekenTekstCatalogiForm"));
    setWindowTitle(QStringLiteral("Zoeken catalogi op tekst"));
}
