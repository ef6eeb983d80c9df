#include "insurance/InsuranceModule.h"

#include "platform/db/TableDef.h"

namespace
{

void declareTables()
{
    // The premium bands: per insurer and premium table, rows in ascending upper bound of the
    // insured value.
    TableDef premie;
    premie.name = QStringLiteral("PREMIE");
    premie.fields = {FieldDef::integer("Verzekeraar"),         FieldDef::integer("TabelNr"),
                     FieldDef::number("Waarde", "0.00"),       FieldDef::number("PremieR1", "0.00"),
                     FieldDef::number("PremieR2", "0.00"),     FieldDef::number("PremieR3", "0.00")};
    premie.primaryKey = {QStringLiteral("Verzekeraar"), QStringLiteral("TabelNr"), QStringLiteral("Waarde")};
    TableDefs::add(premie);
}

} // namespace

void InsuranceModule::declare()
{
    declareTables();
}
