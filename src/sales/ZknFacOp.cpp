/*
 * Sets up the invoice look-up for open invoices alone; the default constructor needs the shared
 * data module to exist already.
 */
#include "sales/ZknFacOp.h"

#include "shell/ZomDatM.h"

TZoekenFactuurOpenForm::TZoekenFactuurOpenForm() : TZoekenFactuurOpenForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenFactuurOpenForm::TZoekenFactuurOpenForm(Database &database)
    : InvoiceLookup(database, {.objectName = "ZoekenFactuurOpenForm",
                               .caption = QStringLiteral("Zoeken openstaande facturen"),
                               .openOnly = true})
{
}
