/*
 * Configures the shared insurer-rows form for one insurer's postcode ranges in risk region 1; the
 * one-argument constructor needs the data module to exist already.
 */
#include "insurance/OndRis1.h"

#include "shell/ZomDatM.h"

TOnderhoudRisico1Form::TOnderhoudRisico1Form(int insurer)
    : TOnderhoudRisico1Form(*RovenaDataModule->RovenaDataBase, insurer)
{
}

TOnderhoudRisico1Form::TOnderhoudRisico1Form(Database &database, int insurer)
    : InsurerRowsForm(database, InsurerTables::Risico1, insurer, "OnderhoudRisico1Form",
                      QStringLiteral("Onderhoud risicogebied 1"),
                      {{"Verzekeraar", {}}, {"VanPostcode", "Van postcode"}, {"TotPostcode", "Tot postcode"}})
{
}
