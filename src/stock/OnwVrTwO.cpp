/*
 * Sets up the shared stock count report for two-wheelers, with an options text fixed at not
 * adjusting the stock.
 */
#include "stock/OnwVrTwO.h"

TVoorraadTweewielersOpnameQuickReport::TVoorraadTweewielersOpnameQuickReport(Database &db)
    : StockCountReport(db, StockCount::twoWheelers(), QStringLiteral("Voorraad opname overzicht tweewielers"),
                       QStringLiteral("Afdrukken / Niet aanpassen"))
{
    name = QStringLiteral("VoorraadTweewielersOpnameQuickReport");
}
