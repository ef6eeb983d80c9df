#pragma once

#include <QDialog>

class AmountEdit;
class QLabel;
class QLineEdit;
class QPushButton;
struct TillContext;

// "In / Uit kas": money put into or taken out of the drawer outside a sale, one InUitKas row.
class TInUitKasForm : public QDialog
{
    Q_OBJECT
public:
    explicit TInUitKasForm(TillContext &till);

    QPushButton *UitKasBitBtn, *InKasBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn;
    QLabel *BedragLabel;
    AmountEdit *BedragEdit;
    QLineEdit *OmschrijvingEdit;
    QString InUit; // "In" or "Uit"

    void UitKasBitBtnClick();
    void InKasBitBtnClick();
    void OpslaanBitBtnClick();

private:
    void choose(const QString &kind);
    TillContext &m_till;
};
