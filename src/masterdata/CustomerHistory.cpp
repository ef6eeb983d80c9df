/*
 * Registers the customer overview and the customer merge as menu forms, each under its menu item's
 * name.
 */
#include "masterdata/CustomerHistory.h"

#include "masterdata/KlantSamv.h"
#include "masterdata/OvKlant.h"
#include "shell/MenuForms.h"

void declareCustomerHistory()
{
    registerMenuForm<TKlantenOverzichtForm>(QStringLiteral("Klantoverzicht1"));
    registerMenuForm<TKlantenSamenvoegenForm>(QStringLiteral("Klantensamenvoegenontdubbelen1"));
}
