/*
 * Checks the text of an amount character by character, after turning points into commas in place.
 */
#include "platform/ui/AmountValidator.h"

AmountValidator::AmountValidator(QObject *parent) : QValidator(parent) {}

QValidator::State AmountValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    input.replace(QLatin1Char('.'), QLatin1Char(','));
    bool comma = false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // isDigit() also accepts digits of other scripts; the bound keeps to ASCII.
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == QLatin1Char('-') && i == 0)
            continue;
        // "1.2.3" arrives here as "1,2,3" and fails at its second comma.
        if (c == QLatin1Char(',') && !comma) {
            comma = true;
            continue;
        }
        return Invalid;
    }
    return Acceptable;
}
