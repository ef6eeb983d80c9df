#include "cashoffice/CashOfficeModule.h"

#include "cashoffice/BonTekst.h"
#include "cashoffice/KasOpmaakForm.h"
#include "cashoffice/KasPar.h"
#include "shell/MenuForms.h"

void CashOfficeModule::declare()
{
    registerMenuForm<TKassaParametersForm>(QStringLiteral("Parameters1"));
    registerMenuForm<TOnderhoudKassaBonTekstenForm>(QStringLiteral("Aanpassentekstenkassabon1"));
    registerMenuForm<TOnderhoudBontekstenForm>(QStringLiteral("Aanpassenbonteksten1"));
    registerMenuForm<TKasOpmaakForm>(QStringLiteral("Kassaopmaak1"), &KasOpmaakForm);
}
