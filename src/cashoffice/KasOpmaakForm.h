#pragma once

#include "platform/core/Money.h"

#include <QDialog>
#include <array>

class AmountEdit;
class Database;
class DigitsEdit;
class PasswordEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Kasopmaak": the first step of the cash-up of this workstation's till. It opens only for a till
// with an open session and no open receipts (an earlier day's may be removed), opens the drawer
// once, and takes the cashier, their password and the count of notes and coins (or a typed total).
class TKasOpmaakForm : public QDialog
{
    Q_OBJECT
public:
    TKasOpmaakForm();

    // The fifteen denominations in screen and tab order, by the names of their controls.
    static constexpr int Denominations = 15;
    static const std::array<const char *, Denominations> &denominationNames(); // "500" .. "1c"
    static const std::array<qint64, Denominations> &denominationCents();

    bool NietOpenen = false;
    QString KasOpmaakBon; // KASOPMAAKBON as stored
    Money Afwijking;      // AFWIJKING: the difference allowed without a question

    QComboBox *BediendeComboBox;
    PasswordEdit *WachtwoordEdit;
    QLineEdit *KassaNrEdit;
    AmountEdit *TotaalEdit;
    std::array<QLabel *, Denominations> Images{};          // Image500 .. Image1c
    std::array<DigitsEdit *, Denominations> AantalEdits{}; // Aantal500Edit .. Aantal1cEdit
    std::array<QLineEdit *, Denominations> BedragEdits{};  // Bedrag500Edit .. Bedrag1cEdit
    QPushButton *DoorgaanBitBtn, *AnnulerenBitBtn;

    void DoorgaanBitBtnClick();
    void AnnulerenBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The checks of creation in order; false when the form must not open (the message shown).
    bool mayCashUp();
    void countChanged(int denomination);
    void rewriteTotal();

    Database &m_db;
    int m_kassaNr = 1;
    std::array<Money, Denominations> m_amounts{};
};

extern TKasOpmaakForm *KasOpmaakForm;
