#pragma once

#include "till/KasMut.h"

// "Invoeren kassa mutaties TouchScreen": the till on a small touch screen. The same engine and the
// same keys as the keyboard till; the buttons carry no key names, a numeric pad writes into the
// input or the invoice field, and the group grids show in the pad's place only when asked for.
class TInvoerenKassaMutatiesTouchForm : public TInvoerenKassaMutatiesForm
{
    Q_OBJECT
public:
    // screenWidth: the width of the till's screen; 0 takes the screen the form is on.
    explicit TInvoerenKassaMutatiesTouchForm(int screenWidth = 0);

    // The field the pad writes into: "Invoer" (InvoerEdit) or "Factuur" (FactuurNummerEdit).
    QString PadDoel = QStringLiteral("Invoer");

    QWidget *NumPadPanel;
    QPushButton *NulColorBtn, *EenColorBtn, *TweeColorBtn, *DrieColorBtn, *VierColorBtn, *VijfColorBtn,
        *ZesColorBtn, *ZevenColorBtn, *AchtColorBtn, *NegenColorBtn, *DubbelNulColorBtn, *KommaColorBtn,
        *MinColorBtn, *KeerColorBtn, *CColorBtn, *EnterColorBtn;

    void NulColorBtnClick() { padKey(QStringLiteral("0")); }
    void EenColorBtnClick() { padKey(QStringLiteral("1")); }
    void TweeColorBtnClick() { padKey(QStringLiteral("2")); }
    void DrieColorBtnClick() { padKey(QStringLiteral("3")); }
    void VierColorBtnClick() { padKey(QStringLiteral("4")); }
    void VijfColorBtnClick() { padKey(QStringLiteral("5")); }
    void ZesColorBtnClick() { padKey(QStringLiteral("6")); }
    void ZevenColorBtnClick() { padKey(QStringLiteral("7")); }
    void AchtColorBtnClick() { padKey(QStringLiteral("8")); }
    void NegenColorBtnClick() { padKey(QStringLiteral("9")); }
    void DubbelNulColorBtnClick() { padKey(QStringLiteral("00")); }
    void KommaColorBtnClick() { padKey(QStringLiteral(",")); }
    void MinColorBtnClick() { padKey(QStringLiteral("-")); }
    void KeerColorBtnClick() { padKey(QStringLiteral("x")); }
    void CColorBtnClick() { padKey(QStringLiteral("C")); }
    void EnterColorBtnClick();

    // Posts a press and a release of the key to the field, which handles them as typed keys.
    static void PressKey(QWidget *field, Qt::Key key);

protected:
    void CtrlZBitBtnClick() override;
    void subgroupChosen(int subgroep) override;
    QString bonprinterCaption(bool on) const override;
    bool groupGridsApart() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *padField() const;
    void padKey(const QString &key);
    void buildPad();
    void touchCaptions();
    // Everything within the touch screen's 638 x 437: nothing to scroll to.
    void layOut();
    void place(int screenWidth);
    // While a subgroup's article is added the grids stay for the next one.
    bool m_keepGrids = false;
};

extern TInvoerenKassaMutatiesTouchForm *InvoerenKassaMutatiesTouchForm;
