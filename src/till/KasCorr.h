#pragma once

#include "platform/core/Money.h"

#include <QDialog>

class AmountEdit;
class DigitsEdit;
class QPushButton;
struct TillContext;

// "Correctie": a new quantity and price for the current line, or the line or the whole receipt
// deleted. It hands the till its choice in CorrectieActie; the till changes the receipt.
class TKassaCorrectieForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKassaCorrectieForm(TillContext &till);

    // Set by the till from the current line before showing; the corrected values afterwards.
    int RegelAantal = 1;
    Money RegelPrijs;

    DigitsEdit *AantalEdit;
    AmountEdit *PrijsEdit;
    QPushButton *DoorgaanBitBtn, *RegelVerwijderenBitBtn, *BonVerwijderenBitBtn, *AfsluitenBitBtn;

    void DoorgaanBitBtnClick();
    void RegelVerwijderenBitBtnClick();
    void BonVerwijderenBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The quantity keeps the line's sign and stays at least one piece.
    void step(int by);
    TillContext &m_till;
};
