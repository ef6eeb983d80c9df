#pragma once

#include <QLineEdit>

// A line edit that takes only the digits 0-9 (backspace and the other editing keys work as usual);
// with allowMinus it also takes '-'.
class DigitsEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DigitsEdit(QWidget *parent = nullptr, bool allowMinus = false);

    void setAllowMinus(bool allowMinus);
    bool allowsMinus() const { return allowMinus_; }

private:
    bool allowMinus_ = false;
};
