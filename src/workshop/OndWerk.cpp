/*
 * Sets RepairOrderList up as the planning list, with seven columns before the memo; loading,
 * showing and handing the choice to the target are left to the base class.
 */
#include "workshop/OndWerk.h"

TOnderhandenWerkForm::TOnderhandenWerkForm(Database &database, RepairOrderTarget &target)
    : RepairOrderList(database, target,
                      {"OnderhandenWerkForm",
                       QStringLiteral("Onderhanden werk"),
                       Order::Planning,
                       Start::FirstDueToday,
                       RepairOrderLookup::OnderhandenWerk,
                       {Column::Nummer, Column::Gereed, Column::Tijd, Column::Monteur, Column::Klantnaam,
                        Column::ReparatieNr, Column::Bedrag},
                       QStringLiteral("memo")})
{
}
