#pragma once

#include "platform/core/Money.h"

#include <QDialog>
#include <QString>

class AmountEdit;
class DateEdit;
class QLineEdit;
class QPushButton;

// "Naar voorraad boeken": what arrived for one order line. The opener reads LeverAantal (0 when
// cancelled; the opener books only above 0, so 0 or less typed books nothing), LeverDatum and
// LeverInkoopprijs right after; the dialog closes by "&Boeken" only with a quantity, date and
// price that can be read.
class TNaarVoorraadForm : public QDialog
{
    Q_OBJECT
public:
    TNaarVoorraadForm(int besteld, int leverweek, int geleverd, double inkoopprys);

    int LeverAantal = 0;
    QString LeverDatum;
    Money LeverInkoopprijs;

    QLineEdit *AantalBesteldEdit, *LeverweekEdit, *AantalGeleverdEdit;
    AmountEdit *AantalNaarVoorraadEdit, *InkoopprijsEdit;
    DateEdit *DatumBoekingMaskEdit;
    QPushButton *BoekenBitBtn, *AnnulerenBitBtn;

    void BoekenBitBtnClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
};
