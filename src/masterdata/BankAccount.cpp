/*
 * Checks an account number in steps, from its form to its length to the eleven-test, and reports
 * the result as a message text. The edit's version shows that text and moves the focus; both forms
 * thus share one rule.
 */
#include "masterdata/BankAccount.h"

#include "platform/ui/Prompts.h"

#include <QLineEdit>
#include <QRegularExpression>

QString bankAccountMessage(const QString &account)
{
    if (account.isEmpty())
        return {};
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^[0-9]+$"));
    const QString notGood = QStringLiteral("Rekeningnummer niet goed!!!");
    if (!wholeNumber.match(account).hasMatch())
        return notGood;
    if (account.size() <= 8)
        return {};
    // Nine or ten characters are left here. A sign is refused now, as the weighted sum needs a
    // digit at each position: "+12345678" fails.
    if (!digitsOnly.match(account).hasMatch() || account.size() > 10)
        return notGood;
    const QString padded = account.rightJustified(10, QLatin1Char('0'));
    // For example 123456789 becomes 0123456789 and gives 9+16+21+24+25+24+21+16+9 = 165 = 15 x 11,
    // which passes; 123456788 gives 164 and fails.
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (10 - i) * padded[i].digitValue();
    return sum % 11 == 0 ? QString() : QStringLiteral("Rekeningnummer voldoet niet aan de 11-proef!!!");
}

bool testBankAccount(QLineEdit &accountEdit)
{
    const QString message = bankAccountMessage(accountEdit.text());
    if (message.isEmpty())
        return true;
    Prompts::information(message);
    accountEdit.setFocus(Qt::OtherFocusReason);
    return false;
}
