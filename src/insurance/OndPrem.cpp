/*
 * Configures the shared insurer-rows form for the premium bands of one insurer, passing it the
 * table, the insurer's number, the title and the columns; the one-argument constructor needs an
 * existing data module.
 */
#include "insurance/OndPrem.h"

#include "shell/ZomDatM.h"

TOnderhoudPremieForm::TOnderhoudPremieForm(int insurer)
    : TOnderhoudPremieForm(*RovenaDataModule->RovenaDataBase, insurer)
{
}

TOnderhoudPremieForm::TOnderhoudPremieForm(Database &database, int insurer)
    : InsurerRowsForm(database, InsurerTables::Premie, insurer, "OnderhoudPremieForm",
                      QStringLiteral("Onderhoud premies"),
                      {{"Verzekeraar", {}},
                       {"TabelNr", "Tabelnr"},
                       {"Waarde", {}},
                       {"PremieR1", {}},
                       {"PremieR2", {}},
                       {"PremieR3", {}}})
{
}
