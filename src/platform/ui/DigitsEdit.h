#pragma once

#include <QLineEdit>

struct FieldDef;

// A line edit that takes only the digits 0-9 (backspace and the other editing keys work as usual);
// with allowMinus it also takes '-'.
class DigitsEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DigitsEdit(QWidget *parent = nullptr, bool allowMinus = false);

    void setAllowMinus(bool allowMinus);
    bool allowsMinus() const { return m_allowMinus; }

    // Takes as many digits as the whole-number field can hold (5 for a short, 10 for an integer),
    // so that every number it holds can be typed; rangeMessage() refuses the few that do not fit.
    void fitTo(const FieldDef &field);
    // Why the number typed does not fit the field given to fitTo(); empty when it fits.
    QString rangeMessage() const;

    // The digits of the largest number a whole-number field holds; 0 for other fields.
    static int digitsFor(const FieldDef &field);

private:
    bool m_allowMinus = false;
    qlonglong m_largest = 0; // 0: no field given
};
