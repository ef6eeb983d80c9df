#include "workshop/RepCred.h"

#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "sales/DocumentMoves.h"
#include "workshop/Repar.h"

#include <QLineEdit>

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
    if (ZoekEdit->text().isEmpty() || FactuurNummer.isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const QString reason = DocumentMoves::creditRefusal(database(), FactuurNummer.toInt()); !reason.isEmpty()) {
        Prompts::information(reason);
    } else if (Prompts::yesNo(QStringLiteral("Wilt u van deze factuur een creditfactuur maken ?"))) {
        bool made = false;
        {
            // The repair form makes the credit note as it is made; it does not open when that failed.
            auto form =
                ModalForms::create<TReparatiesForm>(PickedRepairNote{FactuurNummer.toInt(), KlantNummer.toInt()});
            made = !form->NietOpenen;
            if (made) {
                form->setWindowTitle(QStringLiteral("Crediteren reparatienota"));
                ModalForms::show(form.get());
            }
        }
        if (made)
            Prompts::information(QStringLiteral("Factuur crediteren is gereed !"));
    }
    reshow();
}
