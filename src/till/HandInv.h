#pragma once

#include <QDialog>

class AmountEdit;
class DigitsEdit;
class QLineEdit;
class QPushButton;
struct TillContext;

// "Handinvoer": a receipt line typed by hand, handed to the till in its Hand fields.
class THandInvoerForm : public QDialog
{
    Q_OBJECT
public:
    explicit THandInvoerForm(TillContext &till);

    DigitsEdit *AantalEdit;
    QLineEdit *OmschrijvingEdit;
    AmountEdit *PrijsEdit, *BedragEdit;
    DigitsEdit *BtwEdit;
    QPushButton *DoorgaanBitBtn, *AfsluitenBitBtn;

    void DoorgaanBitBtnClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int by);
    // The amount as price x quantity; "0" while the quantity or the price is empty.
    void recompute();
    TillContext &m_till;
    int m_aantal = 1;
};
