/*
 * Puts the forms for the two-wheeler stock list, the parts stock list and the parts order advice
 * behind their main-menu items.
 */
#include "stock/StockReports.h"

#include "shell/MenuForms.h"
#include "stock/AfdBesOn.h"
#include "stock/Afdvrrtw.h"
#include "stock/AfdvrrOn.h"

void declareStockReports()
{
    registerMenuForm<TAfdrukkenVoorraadTweewielersForm>(QStringLiteral("Voorraadtweewielers1"));
    registerMenuForm<TAfdrukkenVoorraadOnderdelenForm>(QStringLiteral("Voorraadonderdelen1"));
    registerMenuForm<TAfdrukkenBesteladviesOnderdelenForm>(QStringLiteral("Besteladvies2"));
}
