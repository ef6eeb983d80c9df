/*
 * Registers the opener that the line dialogs use for two-wheeler lines: it creates the search form
 * for the owner and shows it modally, unless the form has set NietOpenen while being created.
 */
#include "sales/TwoWheelerLine.h"

#include "platform/ui/ModalForms.h"
#include "sales/LineDialogs.h"
#include "sales/ZknNwTwe.h"

void declareTwoWheelerLine()
{
    LineDialogs::setOpener(SalesDocuments::LineKind::TwoWheeler, [](QWidget *, LineDialogOwner &owner) {
        auto form = ModalForms::create<TZoekenNieuweTweewielerForm>(owner);
        if (!form->NietOpenen)
            ModalForms::show(form.get());
    });
}
