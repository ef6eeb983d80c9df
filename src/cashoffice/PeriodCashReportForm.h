#pragma once

#include "cashoffice/CashPeriod.h"
#include "cashoffice/CashReportText.h"

#include <QDialog>
#include <optional>

class DigitsEdit;
class QKeyEvent;
class QGroupBox;
class QPushButton;
class QToolButton;

// The day, week, month and year reports of the till on the receipt printer: a member puts its
// selection controls into "Selectie" and checks them; "Bonprinter" gathers the period and prints it.
// The form closes once a report went out; a printer that fails leaves it open with its message.
class PeriodCashReportForm : public QDialog
{
    Q_OBJECT
public:
    bool NietOpenen = false; // BTW1 or BTW2 is no number

    QGroupBox *SelectieGroupBox, *OptiesGroupBox;
    QPushButton *BonPrinterBitBtn, *BeeldschermBitBtn, *PrinterBitBtn, *AfsluitenBitBtn;
    // The week, month and year reports' year.
    DigitsEdit *JaarEdit = nullptr;
    QWidget *JaarSpinButton = nullptr;

    void BonPrinterBitBtnClick();

protected:
    // Only the day report closes on Esc; the others close by "Afsluiten" or after their report.
    PeriodCashReportForm(const char *objectName, const QString &caption, bool escapeCloses = false);
    void keyPressEvent(QKeyEvent *event) override;
    // The period chosen, or nothing after the message of the first check that failed.
    virtual std::optional<CashPeriod::Period> chosenPeriod() = 0;

    // A row of the selection: its label and control.
    void addSelection(const QString &label, QWidget *control);
    // A number field that takes digits only, and a pair of arrows beside it that count it up and
    // down, not below `lowest` when one is given.
    DigitsEdit *numberField(const char *name, const char *spinName, int value, std::optional<int> lowest,
                            QWidget **spin);
    // "Jaar" starting at `year`, for the members that choose one.
    void addYear(int year);
    // The year typed, or nothing after "Jaar invullen a.u.b. !" or "Jaar niet juist ingevuld !".
    std::optional<int> checkedYear();
    // Shows the message and puts the focus in the field: nothing.
    std::nullopt_t refuse(const QString &message, QWidget *field);

private:
    bool m_escapeCloses;
    CashReportText::Settings m_settings;
    CashPeriod::Rates m_rates;
};
