#pragma once

#include "platform/core/Money.h"
#include "sales/LineDialog.h"

class DigitsEdit;
class QLineEdit;

// "Zoeken werkzaamheden": adds, changes or deletes one labour line of the owner's document, from a
// work code or typed freely. A code's fixed price counts when it is set; otherwise, and as soon as
// the minutes are edited, the line is priced by time at the workshop's hourly rate with its cents.
// The line, its booking row and the header are written in one transaction.
class TZoekenWerkzaamhedenForm : public LineDialog
{
    Q_OBJECT
public:
    explicit TZoekenWerkzaamhedenForm(LineDialogOwner &owner); // on the shared data module's connection
    TZoekenWerkzaamhedenForm(LineDialogOwner &owner, Database &database);

    DigitsEdit *CodeDBEdit;
    QPushButton *ZoekenBitBtn;
    QLineEdit *OmschrijvingDBEdit;
    DigitsEdit *TijdDBEdit;

    void ZoekenBitBtnClick();
    void OpslaanBitBtnClick() override;

    // The VAT index of a work code: its BtwKode when that is 0, 1 or 2, else 2.
    static int vatIndex(const QVariant &btwKode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadLine(const SqlRow &row);
    void codeTyped();
    void minutesTyped();
    void showPrice(Money amount);

    Money m_hourlyRate;
    bool m_muted = false; // a code fills the minutes: the amount follows the code's price
    LineDialogSupport::BookingGroups m_storedGroups;
};
