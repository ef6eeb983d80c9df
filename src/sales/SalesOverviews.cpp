/*
 * Ties the trade-in overview and the delivery overview to their main-menu items by name.
 */
#include "sales/SalesOverviews.h"

#include "sales/AfdAfl.h"
#include "sales/AfdInr.h"
#include "shell/MenuForms.h"

void declareSalesOverviews()
{
    registerMenuForm<TAfdrukkenInruilOverzichtForm>(QStringLiteral("Inruiloverzicht1"));
    registerMenuForm<TAfdrukkenAfleverOverzichtForm>(QStringLiteral("Afleveroverzicht1"));
}
