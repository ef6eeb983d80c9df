/*
 * Registers three forms under their menu item names: one that takes catalogue rows into stock and
 * two that clean up parts.
 */
#include "stock/CatalogueToStock.h"

#include "shell/MenuForms.h"
#include "stock/CatVoor.h"
#include "stock/OpCtOnAl.h"
#include "stock/OpCtOnSe.h"

void declareCatalogueToStock()
{
    registerMenuForm<TCatalogiNaarVoorraadForm>(QStringLiteral("CatalogiVoorraad1"));
    registerMenuForm<TOpschonenOnderdelenSelectiefForm>(QStringLiteral("Opschonenselectief1"));
    registerMenuForm<TOpschonenOnderdelenAllesForm>(QStringLiteral("Opschonenalles2"));
}
