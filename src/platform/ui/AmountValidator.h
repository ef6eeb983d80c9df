#pragma once

#include <QValidator>

// Accepts what an amount edit may hold while typing: an optional leading minus, digits and at most
// one decimal comma. A point is turned into a comma, so that the numeric keypad's point works.
class AmountValidator : public QValidator
{
    Q_OBJECT
public:
    explicit AmountValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
