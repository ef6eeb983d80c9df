#pragma once

#include "stock/OrderLineDialog.h"

class QPushButton;

// "Naar in bestelling overboeken": the quantity and delivery week of an order for an advice line.
// The opener sets BestelAantal to the advice and reads both fields back; BestelAantal is 0 when
// the dialog was cancelled.
class TNaarBestellingForm : public OrderLineDialog
{
    Q_OBJECT
public:
    TNaarBestellingForm();

    int BestelAantal = 0;
    int BestelLeverweek = 0;

    QPushButton *BestellenBitBtn, *AnnulerenBitBtn;

    void BestellenBitBtnClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};
