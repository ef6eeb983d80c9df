/*
 * Sets up the invoice look-up with the frame number leading; repairNotesOnly is fixed at true here
 * and, unlike in TZoekenFactuurForm, does not depend on InvoerModus.
 */
#include "sales/ZknFkFr.h"

#include "shell/ZomDatM.h"

TZoekenFactuurFramenummerForm::TZoekenFactuurFramenummerForm()
    : TZoekenFactuurFramenummerForm(*RovenaDataModule->RovenaDataBase)
{
}

TZoekenFactuurFramenummerForm::TZoekenFactuurFramenummerForm(Database &database)
    : InvoiceLookup(database, {.objectName = "ZoekenFactuurFramenummerForm",
                               .caption = QStringLiteral("Zoeken reparatienota via framenummer"),
                               .lead = Lead::FrameNr,
                               .repairNotesOnly = true})
{
}
