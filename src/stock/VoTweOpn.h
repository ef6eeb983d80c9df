#pragma once

#include "stock/StockCountForm.h"

class DataGrid;

// "Voorraad tweewielers opnemen": counts the two-wheeler articles into 2WielVO, the article shown
// as the two-wheeler stock form shows it, read-only. The counts change no stock.
class TVoorraadTweewielersOpnemenForm : public StockCountForm
{
    Q_OBJECT
public:
    TVoorraadTweewielersOpnemenForm();

    QLineEdit *GroepEdit;
    QLineEdit *SubGroepEdit;
    QLineEdit *MerkEdit;
    QLineEdit *LeverancierEdit;
    Table *SpecificTable; // the article's bikes
    DataGrid *SpecificDBGrid;
    QPushButton *ZoekenTypeBitBtn;
    QPushButton *ZoekenMerkBitBtn;
    QPushButton *ZoekenBarcodeBitBtn;

protected:
    void showMore(bool found) override;

private:
    template <class LookUp> void lookUp();
};
