/*
 * Lets a user reopen an existing invoice in the sales order form to reprint or change it. The
 * constructor checks the user's right and only sets a flag when it is missing, so whoever creates
 * the picker must test NietOpenen before showing it, as openInvoiceCopy does.
 */
#include "sales/DuplFact.h"

#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "sales/SalesDocuments.h"
#include "shell/Login.h"

#include <QLineEdit>

TDuplicaatFactuurForm::TDuplicaatFactuurForm()
    : InvoicePicker({.objectName = "DuplicaatFactuurForm",
                     .caption = QStringLiteral("Duplicaat/wijzigen factuur"),
                     .helpTopic = 72,
                     .mode = QStringLiteral("Duplicaat"),
                     .actionCaption = QStringLiteral("&Duplicaat/Wijzigen")})
{
    if (!currentUserHasRight(QStringLiteral("Duplicaatfactuur1"))) {
        Prompts::information(QStringLiteral("U heeft geen rechten voor deze functie."));
        NietOpenen = true;
    }
}

void TDuplicaatFactuurForm::DoorgaanBitButtonClick()
{
    if (ZoekEdit->text().isEmpty() || FactuurNummer.isEmpty()) {
        Prompts::information(QStringLiteral("Er is geen factuur geselecteerd!"));
        return;
    }
    // Looked up anew at each click. A posted invoice still opens, after a warning, and the flag
    // goes along to the order form.
    Doorgeboekt = SalesDocuments::isPosted(database(), FactuurNummer.toInt());
    if (Doorgeboekt)
        Prompts::information(QStringLiteral("Let op factuur is al doorgeboekt naar de Fin.adm !"));
    showOrderForm(QStringLiteral("Duplicaat/Wijzigen factuur"), Doorgeboekt);
    reshow();
}

void openInvoiceCopy(const QString &documentNumber)
{
    auto form = ModalForms::create<TDuplicaatFactuurForm>();
    if (form->NietOpenen)
        return;
    form->ZoekEdit->setText(documentNumber);
    ModalForms::show(form.get());
}
