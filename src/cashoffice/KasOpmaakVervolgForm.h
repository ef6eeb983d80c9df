#pragma once

#include "cashoffice/CashReportText.h"
#include "cashoffice/CashUp.h"
#include "platform/core/Money.h"

#include <QDialog>

class AmountEdit;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;

// What the count of the first step hands to the second.
struct CashUpCount {
    int kassaNr = 1;
    QString kassaNrText; // as the first step shows it
    int bediende = 0;    // the staff number of who counted, their password checked
    QString bediendeNaam;
    Money geteld;
    bool kasOpmaakBon = false; // KASOPMAAKBON is exactly "JA"
    Money afwijking;
};

// "Kasopmaak ": the balances of the count against what the drawer should hold; "&Doorgaan"
// closes the till's session and, when asked, prints the cash-up report.
class TKasOpmaakVervolgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKasOpmaakVervolgForm(const CashUpCount &count);

    bool NietOpenen = false; // no open session any more, or the deviation was not accepted
    bool Afgesloten = false; // the session was closed

    QLineEdit *KassaNrEdit, *BediendeEdit, *GeteldEdit, *ComputerEdit, *VerschilEdit;
    QLabel *VerschilLabel;
    QLineEdit *OpmerkingEdit;
    AmountEdit *EindsaldoEdit;
    QPushButton *DoorgaanBitBtn, *AnnulerenBitBtn;

    Money computerSaldo() const { return m_computer; }

    void DoorgaanBitBtnClick();
    void AnnulerenBitBtnClick();
    // Sends the cash-up report until it went out or the user stops asking again.
    void PrintKasOpmaakRapport();

private:
    Database &m_db;
    CashUpCount m_count;
    CashReportText::Settings m_settings;
    CashUp::Session m_session;
    Money m_computer;
};

extern TKasOpmaakVervolgForm *KasOpmaakVervolgForm;
