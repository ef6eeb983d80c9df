/*
 * Sets up the invoice look-up with the licence plate leading and repair notes only; the named
 * options must keep the order in which their type declares them.
 */
#include "sales/ZknFkKen.h"

#include "shell/ZomDatM.h"

TZoekenFactuurKentekenForm::TZoekenFactuurKentekenForm()
    : TZoekenFactuurKentekenForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenFactuurKentekenForm::TZoekenFactuurKentekenForm(Database &database)
    : InvoiceLookup(database, {.objectName = "ZoekenFactuurKentekenForm",
                               .caption = QStringLiteral("Zoeken reparatienota via kenteken"),
                               .lead = Lead::Kenteken,
                               .repairNotesOnly = true})
{
}
