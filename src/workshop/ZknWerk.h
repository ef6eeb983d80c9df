#pragma once

#include "platform/core/Money.h"
#include "sales/LineDialogSupport.h"

#include <QDialog>
#include <memory>
#include <optional>

class AmountEdit;
class Database;
class DigitsEdit;
class LineDialogOwner;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Zoeken werkzaamheden": adds, changes or deletes one labour line of the owner's document, from a
// work code or typed freely. A code's fixed price counts when it is set; otherwise, and as soon as
// the minutes are edited, the line is priced by time at the workshop's hourly rate with its cents.
// The line, its booking row and the header are written in one transaction.
class TZoekenWerkzaamhedenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TZoekenWerkzaamhedenForm(LineDialogOwner &owner); // on the shared data module's connection
    TZoekenWerkzaamhedenForm(LineDialogOwner &owner, Database &database);

    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    DigitsEdit *CodeDBEdit;
    QPushButton *ZoekenBitBtn;
    QLineEdit *OmschrijvingDBEdit;
    DigitsEdit *TijdDBEdit;
    QComboBox *BtwComboBox;
    AmountEdit *PrysDBEdit;
    QPushButton *OpslaanBitBtn;
    QPushButton *VerwijderenBitBtn;
    QPushButton *AnnulerenBitBtn;

    void ZoekenBitBtnClick();
    void OpslaanBitBtnClick();
    void VerwijderenBitBtnClick();
    // "&Annuleren", Escape and the window's close box alike end the owner's repeated entry.
    void reject() override;

    // The VAT index of a work code: its BtwKode when that is 0, 1 or 2, else 2.
    static int vatIndex(const QVariant &btwKode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadLine(int sequence);
    void codeTyped();
    void minutesTyped();
    void showPrice(Money amount);

    LineDialogOwner &m_owner;
    Database &m_db;
    std::unique_ptr<LineDialogSupport::GroupChoice> m_groups;
    Money m_hourlyRate;
    bool m_muted = false; // a code fills the minutes: the amount follows the code's price
    bool m_deleting = false;
    std::optional<int> m_sequence; // the line changed; nothing for a new line
    LineDialogSupport::BookingGroups m_storedGroups;
};
