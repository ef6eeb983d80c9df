#pragma once

#include "stock/OrderLineDialog.h"

#include <QString>

class QPushButton;

// "Invoeren bestelling": one order line for the article the article form shows, with its key as
// stored. The line takes the article's group, supplier and prices as they are at ordering.
class TInvoerenBestellingForm : public OrderLineDialog
{
    Q_OBJECT
public:
    TInvoerenBestellingForm(const QString &levKey, const QString &artikelNr);

    QPushButton *BestellenBitBtn, *AfsluitenBitBtn;

    void BestellenBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_levKey, m_artikelNr;
};
