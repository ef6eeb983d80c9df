/*
 * Sets up the invoice look-up for all invoices or for repair notes alone; InvoerModus is read
 * once, during construction, so the mode must be set before the form is made.
 */
#include "sales/ZknFact.h"

#include "shell/ZomDatM.h"

TZoekenFactuurForm::TZoekenFactuurForm(int filterKlant)
    : TZoekenFactuurForm(*RovenaDataModule->RovenaDataBase, filterKlant)
{
}

TZoekenFactuurForm::TZoekenFactuurForm(Database &database, int filterKlant)
    : InvoiceLookup(database, {.objectName = "ZoekenFactuurForm",
                               .caption = QStringLiteral("Zoeken op factuurnummer"),
                               .repairNotesOnly = InvoerModus == QLatin1String("DuplicaatRep") ||
                                                  InvoerModus == QLatin1String("CreditRep"),
                               .klant = filterKlant})
{
}
