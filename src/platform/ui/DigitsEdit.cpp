/*
 * Restricts a line edit to digits with a validator, and to the size of a whole-number field with a
 * length limit. The length alone still lets 99999 through for a short, so rangeMessage() compares
 * the number with the limit that fitTo() stored.
 */
#include "platform/ui/DigitsEdit.h"

#include "platform/db/TableDef.h"

#include <QRegularExpressionValidator>
#include <limits>

namespace
{

qlonglong largestOf(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Short:
        return std::numeric_limits<qint16>::max();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return std::numeric_limits<qint32>::max();
    default:
        return 0;
    }
}

} // namespace

DigitsEdit::DigitsEdit(QWidget *parent, bool allowMinus) : QLineEdit(parent)
{
    setAllowMinus(allowMinus);
}

void DigitsEdit::setAllowMinus(bool allowMinus)
{
    m_allowMinus = allowMinus;
    const QString pattern = allowMinus ? QStringLiteral("[0-9-]*") : QStringLiteral("[0-9]*");
    const QValidator *previous = validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    // setValidator() does not delete the validator it replaces, so the old one goes here, once the
    // edit no longer uses it.
    delete previous;
}

int DigitsEdit::digitsFor(const FieldDef &field)
{
    const qlonglong largest = largestOf(field);
    return largest > 0 ? static_cast<int>(QString::number(largest).size()) : 0;
}

void DigitsEdit::fitTo(const FieldDef &field)
{
    m_largest = largestOf(field);
    // A largest value of 32767 gives 5 digits, or 6 characters with a minus; the minus setting is
    // read only at this moment.
    if (const int digits = digitsFor(field); digits > 0)
        setMaxLength(digits + (m_allowMinus ? 1 : 0));
}

QString DigitsEdit::rangeMessage() const
{
    if (m_largest <= 0)
        return {};
    const QString typed = text().trimmed();
    bool ok = false;
    const qlonglong value = typed.toLongLong(&ok);
    if (typed.isEmpty() || (ok && value <= m_largest && value >= -m_largest - 1))
        return {};
    return QStringLiteral("Het nummer %1 is te groot; het mag hoogstens %2 zijn.").arg(typed).arg(m_largest);
}
