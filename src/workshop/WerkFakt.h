#pragma once

#include "workshop/RepairTicket.h"

#include <QDialog>

class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TReparatiesForm;

// "Werkplaatsfactuur": finishing a repair order as a ticket on the receipt printer. Nothing prints
// before it is written: for a "Nota" one transaction takes the invoice number, writes the dates and
// the repair number and re-keys the order onto the invoice number; the other kinds write the dates
// and the repair number; "Geen bon" writes them and prints nothing. A write that fails shows its
// message, prints nothing and leaves the dialog open. A print that fails afterwards shows its
// message and the dialog stays open for another try, which takes no second number. Closed without
// a write ("&Afsluiten", the window's close), nothing changes.
class TWerkplaatsFactuurForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWerkplaatsFactuurForm(TReparatiesForm &form);

    // The document was written: the repair form goes on with the next order.
    bool Vastgelegd = false;

    QLineEdit *OrdernummerEdit;
    DateEdit *FactuurdatumEdit, *ReparatiedatumEdit;
    QLineEdit *ReparatienummerEdit;
    QLineEdit *MateriaalEdit, *ArbeidsloonEdit, *TotaalBedragEdit;
    QComboBox *TekstComboBox;
    QRadioButton *GeenBonRadioButton, *OpdrachtbonRadioButton, *OntvangstbonRadioButton, *PrijsopgaveRadioButton,
        *NotaRadioButton;
    QPushButton *BonprinterBitBtn, *FaktuurprinterBitBtn, *VoorbeeldBitBtn, *AfsluitenBitBtn;

    void BonprinterBitBtnClick();

    RepairTicket::Kind kind() const;
    // The ticket's document as it prints now.
    RepairTicket::Document ticketDocument() const;

protected:
    bool event(QEvent *event) override;

private:
    void buildControls();
    void fillFields();
    bool datesAreValid();
    bool write();

    TReparatiesForm &m_form;
    bool m_invoiced = false; // the "Nota" has its number: a second print takes none
};
