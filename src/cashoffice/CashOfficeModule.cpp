#include "cashoffice/CashOfficeModule.h"

#include "cashoffice/AfdJRapp.h"
#include "cashoffice/AfdMRapp.h"
#include "cashoffice/AfdRapp.h"
#include "cashoffice/AfdWRapp.h"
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
    registerMenuForm<TAfdrukkenRapportenForm>(QStringLiteral("Dagrapport1"), &AfdrukkenRapportenForm);
    registerMenuForm<TAfdrukkenWeekRapportForm>(QStringLiteral("Weekrapport1"), &AfdrukkenWeekRapportForm);
    registerMenuForm<TAfdrukkenMaandRapportForm>(QStringLiteral("Maandrapport1"), &AfdrukkenMaandRapportForm);
    registerMenuForm<TAfdrukkenJaarRapportForm>(QStringLiteral("Jaarrapport1"), &AfdrukkenJaarRapportForm);
}
