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

QString TFactuurcrediterenForm::refusal() const
{
    const QString header = Database::quoteIdentifier(SalesTables::Header);
    const QString credited = Database::quoteIdentifier(QStringLiteral("GecrediteerdeFactuur"));
    const int number = FactuurNummer.toInt();
    if (database()
            .selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE \"Nummer\" = ?").arg(credited, header),
                         {number})
            .toInt() != 0)
        return DocumentMoves::CreditOfCreditMessage;
    if (database()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(header, credited),
                         {number})
            .toInt() > 0)
        return DocumentMoves::AlreadyCreditedMessage;
    return {};
}

void TFactuurcrediterenForm::DoorgaanBitButtonClick()
{
    if (ZoekEdit->text().isEmpty() || FactuurNummer.isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const QString reason = refusal(); !reason.isEmpty()) {
        Prompts::information(reason);
    } else if (Prompts::yesNo(QStringLiteral("Wilt u van deze nota een creditnota maken ?"))) {
        // The order form makes the credit note as it opens; it does not open when that failed.
        if (showOrderForm(QStringLiteral("Factuur crediteren")))
            Prompts::information(QStringLiteral("Nota crediteren is gereed !"));
    }
    reshow();
}
