/*
 * Lets the user pick a repair note and opens it in the repair form, for a reprint or a change.
 * InvoicePicker provides the search; this class adds the rights check on creation and the step
 * from picked note to repair form. openRepairNoteCopy runs the same picker with a number already
 * filled in.
 */
#include "workshop/DupRep.h"

#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "sales/SalesDocuments.h"
#include "shell/Login.h"
#include "workshop/Repar.h"

#include <QLineEdit>

TDuplicaatReparatieForm::TDuplicaatReparatieForm()
    : InvoicePicker({.objectName = "DuplicaatReparatieForm",
                     .caption = QStringLiteral("Duplicaat/wijzigen reparatienota"),
                     .helpTopic = 6,
                     .mode = QStringLiteral("DuplicaatRep"),
                     .actionCaption = QStringLiteral("&Duplicaat/Wijzigen"),
                     .repairNotes = true})
{
    // A constructor cannot decline to create the form, so it leaves NietOpenen set; whoever
    // creates the picker must test it before showing it, as openRepairNoteCopy does.
    if (!currentUserHasRight(QStringLiteral("DuplicaatWijzigenreparatienota1"))) {
        Prompts::information(QStringLiteral("U heeft geen rechten voor deze functie."));
        NietOpenen = true;
    }
}

void TDuplicaatReparatieForm::DoorgaanBitButtonClick()
{
    // Both are needed: text in the search box alone does not mean that a note was found.
    if (ZoekEdit->text().isEmpty() || FactuurNummer.isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        return;
    }
    Doorgeboekt = SalesDocuments::isPosted(database(), FactuurNummer.toInt());
    // The message only informs; a posted note is still opened below.
    if (Doorgeboekt)
        Prompts::information(QStringLiteral("Let op factuur is al doorgeboekt naar de Fin.adm !"));
    {
        // The inner block ends the repair form's life before reshow brings the picker back. The
        // form can refuse to open through its own NietOpenen, and the picker then simply returns.
        auto form = ModalForms::create<TReparatiesForm>(PickedRepairNote{FactuurNummer.toInt(), KlantNummer.toInt()});
        if (!form->NietOpenen) {
            form->setWindowTitle(QStringLiteral("Duplicaat/Wijzigen reparatienota"));
            ModalForms::show(form.get());
        }
    }
    reshow();
}

void openRepairNoteCopy(const QString &documentNumber)
{
    auto form = ModalForms::create<TDuplicaatReparatieForm>();
    if (form->NietOpenen)
        return;
    // Filled in before the form is shown, so the picker appears with the number already in its
    // search box.
    form->ZoekEdit->setText(documentNumber);
    ModalForms::show(form.get());
}
