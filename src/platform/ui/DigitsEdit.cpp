#include "platform/ui/DigitsEdit.h"

#include <QRegularExpressionValidator>

DigitsEdit::DigitsEdit(QWidget *parent, bool allowMinus) : QLineEdit(parent)
{
    setAllowMinus(allowMinus);
}

void DigitsEdit::setAllowMinus(bool allowMinus)
{
    allowMinus_ = allowMinus;
    const QString pattern = allowMinus ? QStringLiteral("[0-9-]*") : QStringLiteral("[0-9]*");
    const QValidator *previous = validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    delete previous;
}
