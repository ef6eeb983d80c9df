#pragma once

#include "stock/OrderLineDialog.h"

class QPushButton;

// "Wijzigen bestelling": the quantity and delivery week of one open order line, by its Nummer. The
// line stays open while less than its new quantity has been delivered.
class TWijzigenBestellingForm : public OrderLineDialog
{
    Q_OBJECT
public:
    explicit TWijzigenBestellingForm(int nummer);

    QPushButton *BoekenBitBtn, *AnnulerenBitBtn;

    void BoekenBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_nummer;
    bool m_found = false;
};
