/*
 * Narrows the shared RepairOrderList to a search by repair number; all that sets this dialog apart
 * is the settings record passed to the base constructor, from sort order and starting row to the
 * columns.
 */
#include "workshop/ZknOpRep.h"

TZoekenOpRepNrForm::TZoekenOpRepNrForm(Database &database, RepairOrderTarget &target)
    : RepairOrderList(database, target,
                      {"ZoekenOpRepNrForm",
                       QStringLiteral("Zoeken op reparatienummer"),
                       Order::ReparatieNummer,
                       Start::First,
                       RepairOrderLookup::ReparatieNummer,
                       {Column::ReparatieNr, Column::Nummer, Column::Gereed, Column::Tijd, Column::Monteur,
                        Column::Klantnaam, Column::Bedrag},
                       QStringLiteral("Memo")})
{
}
