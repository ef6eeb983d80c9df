#pragma once

#include "platform/core/Money.h"

#include <QDialog>
#include <QList>

class AmountEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
struct TillContext;

// "Afrekenen": up to three payments of a receipt, each an amount and a payment kind. Ok hands the
// payments, the total paid and the change to the till; cancelling leaves the first kind empty.
class TAfrekenenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAfrekenenForm(TillContext &till);

    // The amount due, set before the dialog is shown; negative for a return receipt.
    Money TeBetalen;

    QLineEdit *TeBetalenEdit, *BetaaldEdit, *NogTeBetalenEdit, *WisselgeldEdit;
    AmountEdit *Bedrag1Edit, *Bedrag2Edit, *Bedrag3Edit;
    QComboBox *Soort1ComboBox, *Soort2ComboBox, *Soort3ComboBox;
    QPushButton *OkBitBtn, *AnnulerenBitBtn;
    // The twelve kind buttons under "Betaalwijze", in the kinds' order ("Betaalwijze1BitBtn" ...).
    QList<QPushButton *> BetaalwijzeButtons;
    // The numeric pad; shown on the touch till only.
    QWidget *NumPadPanel;

    // Paid and rest afresh from the three amounts, and the four display fields.
    void BerekenTotalen();
    void OkBitBtnClick();

    // What is paid so far and what is still to pay (negative: change), in cents.
    Money paid() const { return m_paid; }
    Money rest() const { return m_rest; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AmountEdit *amountEdit(int line) const;
    QComboBox *kindList(int line) const;
    // The amount of an amount field's text: euros with a comma, or whole cents; 0 when empty, a lone
    // minus or no number.
    Money amountOf(const AmountEdit *edit) const;
    QString amountText(Money amount) const;
    void leaveAmount(AmountEdit *edit);
    void leaveKind(int line);
    void kindButton(int kind);
    void padKey(const QString &key);
    AmountEdit *padTarget() const;
    QWidget *currentField() const;

    TillContext &m_till;
    bool m_touch = false;
    bool m_komma = true;
    bool m_shown = false;
    bool m_leaving = false;
    Money m_paid, m_rest;
    // 0..5: amount 1, kind 1, amount 2, kind 2, amount 3, kind 3; the one the cursor entered last.
    int m_current = 0;
};
