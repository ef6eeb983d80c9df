#include "cashoffice/CashOfficeModule.h"

#include "cashoffice/BonTekst.h"
#include "cashoffice/Journpst.h"
#include "cashoffice/KasJour.h"
#include "cashoffice/KasPar.h"
#include "shell/MenuForms.h"

void CashOfficeModule::declare()
{
    registerMenuForm<TKassaParametersForm>(QStringLiteral("Parameters1"));
    registerMenuForm<TOnderhoudKassaBonTekstenForm>(QStringLiteral("Aanpassentekstenkassabon1"));
    registerMenuForm<TOnderhoudBontekstenForm>(QStringLiteral("Aanpassenbonteksten1"));
    registerMenuForm<TAfdrukkenKassaJournaalForm>(QStringLiteral("Kassajournaal1"),
                                                  &AfdrukkenKassaJournaalForm);
    registerMenuForm<TJournaalPostenAanmakenForm>(QStringLiteral("Journaalpostenaanmaken1"),
                                                  &JournaalPostenAanmakenForm);
}
