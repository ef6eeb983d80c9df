/*
 * Registers an opener for part lines that builds a TZoekenAccessoiresForm around the line's owner
 * and shows it.
 */
#include "sales/PartLine.h"

#include "platform/ui/ModalForms.h"
#include "sales/LineDialogs.h"
#include "sales/ZknAcces.h"

void declarePartLine()
{
    LineDialogs::setOpener(SalesDocuments::LineKind::Part, [](QWidget *, LineDialogOwner &owner) {
        auto dialog = ModalForms::create<TZoekenAccessoiresForm>(owner);
        ModalForms::show(dialog.get());
    });
}
