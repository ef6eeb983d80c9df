#include "sales/FacCred.h"

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesTables.h"

#include <QLineEdit>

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
    if (ZoekEdit->text().isEmpty() || FactuurNummer.isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const QString reason = DocumentMoves::creditRefusal(database(), FactuurNummer.toInt()); !reason.isEmpty()) {
        Prompts::information(reason);
    } else if (Prompts::yesNo(QStringLiteral("Wilt u van deze nota een creditnota maken ?"))) {
        // The order form makes the credit note as it opens; it does not open when that failed.
        if (showOrderForm(QStringLiteral("Factuur crediteren")))
            Prompts::information(QStringLiteral("Nota crediteren is gereed !"));
    }
    reshow();
}
