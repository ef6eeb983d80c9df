/*
 * Ties four menu item names to the forms behind them and gives invoice copies their opener, so it
 * has to run before those menu items or copies are used.
 */
#include "sales/InvoicePickers.h"

#include "masterdata/DocumentCopies.h"
#include "sales/BetOver.h"
#include "sales/DuplFact.h"
#include "sales/FacCred.h"
#include "sales/InvBet.h"
#include "shell/MenuForms.h"

void declareInvoicePickers()
{
    registerMenuForm<TDuplicaatFactuurForm>(QStringLiteral("Duplicaatfactuur1"));
    registerMenuForm<TFactuurcrediterenForm>(QStringLiteral("Factuurcrediteren1"));
    registerMenuForm<TInvoerenbetalingenForm>(QStringLiteral("Invoerenbetalingen1"));
    registerMenuForm<TBetalingsOverzichtForm>(QStringLiteral("Betalingsoverzicht1"));
    DocumentCopies::setOpener(DocumentCopies::Kind::Invoice, openInvoiceCopy);
}
