#pragma once

#include "sales/FinishingDialog.h"
#include "workshop/RepairTicket.h"

#include <memory>

class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TReparatiesForm;
class TWerkplaatsFaktuurA4QuickReport;

// "Werkplaatsfactuur": finishing a repair document as a ticket on the receipt printer
// ("&Bonprinter") or on A4 ("&Faktuurprinter"). Nothing prints before it is written: for a "Nota"
// one transaction takes the invoice number, writes the dates and the repair number and re-keys the
// order onto the invoice number; the other kinds write the dates and the repair number; "Geen bon"
// writes them and prints nothing. A write that fails shows its message, prints nothing and leaves
// the dialog open. A print that fails afterwards shows its message and the dialog stays open for
// another try, which takes no second number. Closed without a write ("&Afsluiten", the window's
// close), nothing changes. "&Voorbeeld" shows the A4 document and writes nothing.
//
// A repair note reprinted ("DuplicaatRep") or a credit note ("CreditRep") starts on "Nota" with its
// own number and dates and takes no number; a credit note keeps its kind and repair date, and a
// posted note only reprints what it shows.
class TWerkplaatsFactuurForm : public FinishingDialog
{
    Q_OBJECT
public:
    explicit TWerkplaatsFactuurForm(TReparatiesForm &form);
    ~TWerkplaatsFactuurForm() override;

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
    void FaktuurprinterBitBtnClick();
    void VoorbeeldBitBtnClick();

    RepairTicket::Kind kind() const;
    // The ticket's document as it prints now.
    RepairTicket::Document ticketDocument() const;

private:
    void buildControls();
    void fillFields();
    bool datesAreValid();
    bool write();
    // The invoice number the document has or was given here; 0 while a new order has none.
    int invoiceNumber() const;
    std::unique_ptr<TWerkplaatsFaktuurA4QuickReport> a4Report() const;

    TReparatiesForm &m_form;
    bool m_invoiced = false; // the "Nota" has its number: a second print takes none
    bool m_normal = true;    // InvoerModus "NormaalRep": a new order, which a "Nota" numbers
};
