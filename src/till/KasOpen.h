#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QDialog>

class AmountEdit;
class Database;
class PasswordEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// "Kassa openen van datum: ...": opens today's session of this workstation's till with the start
// balance in the drawer. The opener chooses their name and gives their password.
class TKassaOpenenForm : public QDialog
{
    Q_OBJECT
public:
    // kassaNr: this workstation's till. The numeric pad shows on the touch-screen till.
    explicit TKassaOpenenForm(int kassaNr, const QDate &today = QDate::currentDate());

    bool Geopend = false; // the session row was written

    QComboBox *BediendeComboBox;
    PasswordEdit *WachtwoordEdit;
    QLineEdit *KassaNrEdit;
    AmountEdit *StartSaldoEdit;
    QWidget *NumPadPanel;
    QPushButton *DoorgaanBitBtn, *AnnulerenBitBtn;

    void DoorgaanBitBtnClick();
    void AnnulerenBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void padKey(const QString &key);
    // The typed balance rewritten as "0,00"; false (and the message shown) when it is no amount.
    bool rewriteStartSaldo();

    Database &m_db;
    int m_kassaNr;
    QDate m_today;
    QString m_reported; // the balance text the focus change onto the button found no amount
};
