/*
 * Registers the sales form under one menu name, with a prepare step that puts InvoerModus at
 * "Normaal".
 */
#include "sales/OrderEntry.h"

#include "sales/VerkPart.h"
#include "shell/MenuForms.h"
#include "shell/ZomDatM.h"

void declareOrderEntry()
{
    registerMenuForm<TInvoerenVerkoopPartForm>(QStringLiteral("Ordersinvoeren1"), &InvoerenVerkoopPartForm,
                                               {.prepare = [] { InvoerModus = QStringLiteral("Normaal"); }});
}
