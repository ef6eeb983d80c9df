/*
 * Configures the shared insurer-rows form for the coverages of one insurer, passing it the table,
 * the insurer's number, the title and the columns; the one-argument constructor needs the data
 * module to exist already.
 */
#include "insurance/OndDek.h"

#include "shell/ZomDatM.h"

TOnderhoudDekkingForm::TOnderhoudDekkingForm(int insurer)
    : TOnderhoudDekkingForm(*RovenaDataModule->RovenaDataBase, insurer)
{
}

TOnderhoudDekkingForm::TOnderhoudDekkingForm(Database &database, int insurer)
    : InsurerRowsForm(database, InsurerTables::Dekking, insurer, "OnderhoudDekkingForm",
                      QStringLiteral("Onderhoud dekkingen"),
                      {{"VerzekeraarNr", "Verzekeraar"},
                       {"Dekking", {}},
                       {"Tabel", {}},
                       {"DekkingsCode", "Dekkingscode"},
                       {"TariefCode", "Tariefcode"}})
{
}
