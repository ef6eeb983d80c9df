/*
 * Sets InvoicePicker up for repair notes and supplies the step that does the crediting. The button
 * handler gives creditShownInvoice a question, an action and a closing message, and the action
 * reports by its result whether the credit was made.
 */
#include "workshop/RepCred.h"

#include "platform/ui/ModalForms.h"
#include "workshop/Repar.h"

TReparatienotaCrediterenForm::TReparatienotaCrediterenForm()
    : InvoicePicker({.objectName = "ReparatienotaCrediterenForm",
                     .caption = QStringLiteral("Reparatienota crediteren"),
                     .helpTopic = 6,
                     .mode = QStringLiteral("CreditRep"),
                     .actionCaption = QStringLiteral("&Doorgaan"),
                     .repairNotes = true})
{
}

void TReparatienotaCrediterenForm::DoorgaanBitButtonClick()
{
    // The action captures this, so the invoice and customer numbers are read when it runs, not
    // when it is handed over.
    creditShownInvoice(
        QStringLiteral("Wilt u van deze factuur een creditfactuur maken ?"),
        [this] {
            // The repair form makes the credit note as it is made; it does not open when that failed.
            auto form = ModalForms::create<TReparatiesForm>(
                PickedRepairNote{FactuurNummer.toInt(), KlantNummer.toInt()});
            // The flag is already set by the form's constructor, so it is tested before the form
            // is shown.
            if (form->NietOpenen)
                return false;
            form->setWindowTitle(QStringLiteral("Crediteren reparatienota"));
            ModalForms::show(form.get());
            return true;
        },
        QStringLiteral("Factuur crediteren is gereed !"));
}
