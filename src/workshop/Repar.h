#pragma once

#include "masterdata/CustomerBikes.h"
#include "platform/core/Money.h"
#include "sales/DocumentForm.h"
#include "workshop/RepairOrderTarget.h"

#include <QString>
#include <optional>

class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class Table;
class TableModel;

// What a repair-note picker hands the form for a duplicate ("DuplicaatRep") or a credit
// ("CreditRep"): the note and its customer.
struct PickedRepairNote {
    int factuurNummer = 0;
    int klantNummer = 0;
};

// "Reparaties": a customer's two-wheeler taken in for repair, with its mechanic, planned ready
// date and time, labour and part lines. The order is parked ("&Nieuwe order") and continued later
// through the open-order look-ups, deleted with its part stock given back, or finished through
// the workshop document dialog as a ticket, a quotation or a repair note, which takes its invoice
// number. Then the next order starts.
//
// A repair order is a sales document of kind "Particulier": the line dialogs write its lines and,
// in the same transaction, the header with the workshop fields this form holds. The current
// customer is the number found in KLANT, never the edit's text; the mechanic is the staff number
// the box carries. An order number taken is used up, also when the form closes at once.
//
// "DuplicaatRep" shows a repair note to reprint it and change its lines (not once posted);
// "CreditRep" first makes the note's credit note, which then exists whatever the user does, and
// shows it to print. Either closes once the document dialog has written the document.
class TReparatiesForm : public DocumentForm, public RepairFormFields, public RepairOrderTarget
{
    Q_OBJECT
public:
    TReparatiesForm(); // InvoerModus "NormaalRep", on the shared data module's connection
    // "DuplicaatRep" or "CreditRep" (InvoerModus tells which): the picker's note.
    explicit TReparatiesForm(const PickedRepairNote &picked);
    ~TReparatiesForm() override;

    QString ReparatieNummer;
    bool FactuurGenomen = false;
    Money TotaalMateriaal, TotaalArbeid;
    Money UurTarief; // with its cents
    QString MemoInhoud;
    bool WerkGekozen = false, RepNrGekozen = false, BarcodeGekozen = false;

    Table *FactuurTable;
    Table *FactrglTable;

    QPushButton *ZoekenRepnrBitBtn, *ZoekenBarcodeBitBtn;
    QPushButton *TweewielerButton;
    QLineEdit *MerkEdit, *TypeEdit, *FramenummerEdit, *KentekenEdit;
    QComboBox *MonteurComboBox;
    DateEdit *GereedDatumEdit;
    QLineEdit *GereedTijdMaskEdit;
    QPushButton *OnderdelenBitButton;
    QPushButton *DoorgaanBitBtn;

    bool SchrijfFactuurTable() override;
    // An open repair order chosen in a look-up becomes the form's order (only while the current
    // order has no line).
    void takeOpenOrder(int order, int customer, const QString &memo);

    // "CreditRep": the credit note of the picked note, in one transaction; false (its message
    // shown) when it was refused or failed.
    bool AanmakenCreditOrder() override;

    void DoorgaanBitBtnClick();
    void VerwijderenBitBtnClick() override;
    void TweewielerButtonClick();
    void OnderhoudBitButtonClick() override;

    // The mechanic's name shown, the planned ready time typed (invalid when not a time).
    QString monteurNaam() const;
    QTime gereedTijd() const;

    // LineDialogOwner
    bool throughDelivery() const override { return false; }
    SalesDocuments::HeaderContext headerContext() const override;

    // RepairOrderTarget: the look-up's choice, taken up when it has closed.
    void repairOrderChosen(RepairOrderLookup lookup, const ChosenRepairOrder &order) override;

    // RepairFormFields
    QString zoekText() const override;
    QString naamText() const override;
    QString framenummerText() const override;
    QString gereedDatumText() const override;
    QString monteurText() const override;

protected:
    void showPickedAgain() override;
    void continueWithNextOrder() override;
    void orderDeleted() override { nextOrder(true); }
    bool mayPark() override { return bikeTextsFit() && SchrijfFactuurTable(); }
    void DoorgaanClick() override { DoorgaanBitBtnClick(); }
    bool mayAddLines(SalesDocuments::LineKind kind) override;
    bool mayChangeLine(SalesDocuments::LineKind kind) override;
    void lineSaved(SalesDocuments::LineKind) override { refreshViews(); }
    QString &memoText() override { return MemoInhoud; }
    std::optional<QString> editMemo(const QString &memo) override;

private:
    TReparatiesForm(const QString &mode, const PickedRepairNote &picked);
    void openPicked();
    // The totals of the booking rows on screen; false when the document has none.
    bool showTotals();
    bool linesChangeable();
    void buildControls();
    void fillMechanics();
    void selectFirstMechanic(bool evenWhenLeftEmpty);
    void nextOrder(bool evenMechanicWhenLeftEmpty = false);
    template <class LookUp> void openOrderLookUp(bool &flag);
    bool &lookupFlag(RepairOrderLookup lookup);
    void showHeaderFields();
    bool bikeTextsFit();

    PickedRepairNote m_picked;
    TableModel *m_partModel = nullptr;
    TableModel *m_labourModel = nullptr;
    std::optional<ChosenRepairOrder> m_chosen;
};

extern TReparatiesForm *ReparatiesForm;
