#include "sales/FacCred.h"

TFactuurcrediterenForm::TFactuurcrediterenForm()
    : InvoicePicker({.objectName = "FactuurcrediterenForm",
                     .caption = QStringLiteral("Factuur crediteren"),
                     .helpTopic = 79,
                     .mode = QStringLiteral("Credit"),
                     .actionCaption = QStringLiteral("&Doorgaan"),
                     .brandNames = false})
{
}

void TFactuurcrediterenForm::DoorgaanBitButtonClick()
{
    // The order form makes the credit note as it opens; it does not open when that failed.
    creditShownInvoice(
        QStringLiteral("Wilt u van deze nota een creditnota maken ?"),
        [this] { return showOrderForm(QStringLiteral("Factuur crediteren")); },
        QStringLiteral("Nota crediteren is gereed !"));
}
