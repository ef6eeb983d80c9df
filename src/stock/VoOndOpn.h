#pragma once

#include "stock/StockCountForm.h"

class QCheckBox;

// "Voorraad onderdelen opnemen": counts the parts into ARTVO, the article shown as the parts stock
// form shows it, read-only.
class TVoorraadOnderdelenOpnemenForm : public StockCountForm
{
    Q_OBJECT
public:
    TVoorraadOnderdelenOpnemenForm();

    QLineEdit *GroepEdit;
    QLineEdit *SubGroepEdit;
    QCheckBox *VoorraadCheckBox;
    QLineEdit *OmschrijvingDBEdit;
    QLineEdit *BarcodeDBEdit;
    QLineEdit *MinimumDBEdit;
    QLineEdit *VoorraadDBEdit;
    QLineEdit *VerkoopprijsDBEdit;
    QPushButton *ZoekenOmschrBitBtn;
    QPushButton *ZoekenBarcodeBitBtn;
    QPushButton *ZoekenTekstBitBtn;
    QPushButton *ZoekenLeverBitBtn;

protected:
    void showMore(bool found) override;
    bool event(QEvent *event) override;
};
