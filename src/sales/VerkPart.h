#pragma once

#include "platform/core/Money.h"
#include "sales/DocumentForm.h"

#include <QHash>
#include <QString>

class DataGrid;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Table;
class TableModel;

// What an invoice picker hands the form for a duplicate ("Duplicaat") or a credit ("Credit"):
// the invoice, its customer, its kind and whether it was posted when the picker showed it.
struct PickedInvoice {
    QString FactuurNummer;
    int KlantNummer = 0;
    QString FactuurSoort;
    bool Doorgeboekt = false;
};

// "Verkoop particulier": the counter sale. The customer, the two-wheeler, part and labour lines with
// the running total, parking an order and picking it up again, the memo and deleting an order with
// its stock bookings. InvoerModus "Normaal" enters orders; "Duplicaat" shows an invoice to reprint
// or change; "Credit" makes the credit invoice of the picked one and shows it.
//
// The line dialogs write the lines (LineDialogOwner); the form rewrites the header after each. The
// current customer is the number found in KLANT, never the edit's text.
class TInvoerenVerkoopPartForm : public DocumentForm
{
    Q_OBJECT
public:
    TInvoerenVerkoopPartForm(); // "Normaal"
    // "Duplicaat" and "Credit": the picker's invoice (InvoerModus tells which).
    explicit TInvoerenVerkoopPartForm(PickedInvoice picked);
    ~TInvoerenVerkoopPartForm() override;

    QString TweewielerSoort;
    bool OrderGekozen = false;
    Money OrderUurtarief;
    bool DirectFactureren = false;
    bool InkoopverklaringNodig = false;
    int AantalInkoopverklaringen = 0;
    Money InkVerklGrensFiets;
    Money InkVerklGrensBromfiets;
    QString TeFaktureren;
    QString OrderMemo;

    Table *MerkenTable;
    Table *Rgl2WielTable;

    QLineEdit *KlantNrDBEdit;
    QRadioButton *ParticulierRadioButton, *DoorleveringRadioButton;
    QPushButton *NieuweTweewielerBitButton, *GebruikteTweewielerBitButton, *InruilenTweewielerBitButton;
    DataGrid *Order2WielerDBGrid;
    QPushButton *AccesssoiresBitButton;
    QPushButton *DoorgaanBitButton;

    // The header after a change of lines: totals, the purchase-declaration test and the header
    // written, inserted or deleted with the order's booking rows.
    bool SchrijfFactuurTable() override;
    // Mode "Credit": makes the credit invoice of the picked one; false (message shown) when it
    // was refused or failed.
    bool AanmakenCreditOrder() override;
    // The current two-wheeler line's brand name, " / " and type.
    QString MerkType() const;

    // LineDialogOwner
    bool throughDelivery() const override;
    bool isPosted() const override;
    SalesDocuments::HeaderContext headerContext() const override;
    QString twoWheelerKind() const override { return TweewielerSoort; }

protected:
    void customerShown(bool found) override;
    void showPickedAgain() override;
    void continueWithNextOrder() override;
    void DoorgaanClick() override { DoorgaanBitButtonClick(); }
    bool numberMayMove() const override;
    bool mayAddLines(SalesDocuments::LineKind kind) override;
    bool mayChangeLine(SalesDocuments::LineKind kind) override;
    QString &memoText() override { return OrderMemo; }
    std::optional<QString> editMemo(const QString &memo) override;

private:
    TInvoerenVerkoopPartForm(const QString &mode, PickedInvoice picked);
    void buildControls();
    void readSettings();
    void openNormal();
    void openPicked();
    void NieuweOrderStap(bool focusCustomer = true);
    void showTotals(const SalesDocuments::Totals &totals);
    void lockLinesWhenCredited();
    void OnderhoudBitButtonClick() override;
    void kindChanged();
    bool mayOpenLine(bool partButton);
    void twoWheelerButton(const QString &soort);
    void TeFactBitBtnClick();
    void DoorgaanBitButtonClick();
    void AfterSaleSteps();

    PickedInvoice m_picked;
    bool m_repairOrder = false; // a picked repair order keeps its kind and workshop fields
    QHash<int, QString> m_brands;
    TableModel *m_bikeModel = nullptr;
    TableModel *m_partModel = nullptr;
    TableModel *m_labourModel = nullptr;
};

extern TInvoerenVerkoopPartForm *InvoerenVerkoopPartForm;
