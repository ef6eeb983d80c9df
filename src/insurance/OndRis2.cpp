/*
 * Configures the shared insurer-rows form for one insurer's postcode ranges in risk region 2; the
 * one-argument constructor needs the data module to exist already.
 */
#include "insurance/OndRis2.h"

#include "shell/ZomDatM.h"

TOnderhoudRisico2Form::TOnderhoudRisico2Form(int insurer)
    : TOnderhoudRisico2Form(*RovenaDataModule->RovenaDataBase, insurer)
{
}

TOnderhoudRisico2Form::TOnderhoudRisico2Form(Database &database, int insurer)
    : InsurerRowsForm(database, InsurerTables::Risico2, insurer, "OnderhoudRisico2Form",
                      QStringLiteral("Onderhoud risicogebied 2"),
                      {{"Verzekeraar", {}}, {"VanPostcode", "Van postcode"}, {"TotPostcode", "Tot postcode"}})
{
}
