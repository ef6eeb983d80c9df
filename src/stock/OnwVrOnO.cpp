/*
 * Sets up the shared stock count report for parts; aanpassen changes nothing here except the
 * options text handed to the base class.
 */
#include "stock/OnwVrOnO.h"

TVoorraadOnderdelenOpnameQuickReport::TVoorraadOnderdelenOpnameQuickReport(Database &db, bool aanpassen)
    : StockCountReport(db, StockCount::parts(), QStringLiteral("Voorraad opname overzicht onderdelen"),
                       aanpassen ? QStringLiteral("Afdrukken en aanpassen")
                                 : QStringLiteral("Afdrukken / Niet aanpassen"))
{
    name = QStringLiteral("VoorraadOnderdelenOpnameQuickReport");
}
