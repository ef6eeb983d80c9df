#pragma once

#include "masterdata/CustomerFormOpener.h"
#include "sales/CustomerPanel.h"
#include "platform/core/Money.h"
#include "sales/LineDialogOwner.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class Database;
class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RecordNavigator;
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
// current customer is the number found in KLANT, never the edit's text. An order number taken is
// used up, also when the form closes at once.
class TInvoerenVerkoopPartForm : public QDialog,
                                 public CustomerPanel,
                                 public LineDialogOwner,
                                 public CustomerFormOpener
{
    Q_OBJECT
public:
    TInvoerenVerkoopPartForm(); // "Normaal"
    // "Duplicaat" and "Credit": the picker's invoice (InvoerModus tells which).
    explicit TInvoerenVerkoopPartForm(PickedInvoice picked);
    ~TInvoerenVerkoopPartForm() override;

    // Set while the form is made when it cannot open (a credit that was refused or failed, a
    // counter that could not give a number); its message has been shown.
    bool NietOpenen = false;

    int OrderNummer = 0;
    int NieuwFactuurNummer = 0;
    int VolgNummer = 0;
    QString TweewielerSoort;
    bool RegelWijzigen = false;
    bool OrderGekozen = false;
    Money TotaalPrijs;
    Money TotaalKorting;
    Money OrderUurtarief;
    bool DirectFactureren = false;
    QDate FactuurDatum;
    QDate AfleverDatum;
    bool InkoopverklaringNodig = false;
    int AantalInkoopverklaringen = 0;
    Money InkVerklGrensFiets;
    Money InkVerklGrensBromfiets;
    QString TeFaktureren;
    QString OrderMemo;

    Table *KlantTable;
    Table *MerkenTable;
    Table *Rgl2WielTable;
    Table *RglOnderTable;
    Table *RglWerkpTable;

    QLineEdit *KlantNrDBEdit;
    QRadioButton *ParticulierRadioButton, *DoorleveringRadioButton;
    QPushButton *TeFactBitBtn, *MemoBitBtn;
    QPushButton *NieuweTweewielerBitButton, *GebruikteTweewielerBitButton, *InruilenTweewielerBitButton;
    DataGrid *Order2WielerDBGrid;
    QPushButton *AccesssoiresBitButton;
    DataGrid *RglOnderDBGrid;
    QPushButton *WerkzaamhedenBitButton;
    DataGrid *RglWerkpDBGrid;
    QLabel *OrderLabel;
    QLineEdit *OrdernummerEdit, *TotaalEdit;
    QPushButton *DoorgaanBitButton, *NieuweOrderBitBtn, *VerwijderenBitBtn, *AfsluitenBitBtn;

    // The header after a change of lines: totals, the purchase-declaration test and the header
    // written, inserted or deleted with the order's booking rows.
    void SchrijfFactuurTable();
    // Mode "Credit": makes the credit invoice of the picked one; false (message shown) when it
    // was refused or failed.
    bool AanmakenCreditOrder();
    // The current two-wheeler line's brand name, " / " and type.
    QString MerkType() const;

    // LineDialogOwner
    int orderNumber() const override { return OrderNummer; }
    int numberForSave(Database &db) override;
    int takeLineNumber() override { return ++VolgNummer; }
    void giveBackLineNumber(int sequence) override;
    bool changesLine() const override { return RegelWijzigen; }
    std::optional<int> currentLine(SalesDocuments::LineKind kind) const override;
    int customerNumber() const override { return m_customer; }
    bool throughDelivery() const override;
    QString mode() const override { return m_mode; }
    bool isPosted() const override;
    SalesDocuments::Loaded loaded() const override;
    void documentWritten(bool hasHeader) override { m_hasLines = hasHeader; }
    void documentFinishedElsewhere() override { m_finishedElsewhere = true; }
    SalesDocuments::HeaderContext headerContext() const override;
    QString twoWheelerKind() const override { return TweewielerSoort; }

    // CustomerFormOpener
    QString ZoekEditText() const override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    void customerShown(bool found) override;

private:
    TInvoerenVerkoopPartForm(const QString &mode, PickedInvoice picked);
    void buildControls();
    void readSettings();
    void openNormal();
    void openPicked();
    void NieuweOrderStap(bool focusCustomer = true);
    void showDocument(int number);
    void refreshLines();
    void lockLinesWhenCredited();
    bool writeOwn(const std::function<void()> &write);
    void showFinishedElsewhere();
    void OnderhoudBitButtonClick();
    void kindChanged();
    bool mayOpenLine(bool partButton);
    void openLineOnce(SalesDocuments::LineKind kind);
    void repeatLines(SalesDocuments::LineKind kind);
    bool openLineDialog(SalesDocuments::LineKind kind);
    void afterLineDialog(SalesDocuments::LineKind kind);
    void twoWheelerButton(const QString &soort);
    void gridDoubleClicked(SalesDocuments::LineKind kind);
    void TeFactBitBtnClick();
    void MemoBitBtnClick();
    void showMemoButton();
    void NieuweOrderBitBtnClick();
    void DoorgaanBitButtonClick();
    void AfterSaleSteps();
    void VerwijderenBitBtnClick();
    Table *lineTable(SalesDocuments::LineKind kind) const;
    DataGrid *lineGrid(SalesDocuments::LineKind kind) const;

    Database *m_db;
    QString m_mode;
    PickedInvoice m_picked;
    bool m_repairOrder = false; // a picked repair order keeps its kind and workshop fields
    // The document on screen has lines of this form's: its number is confirmed (numberForSave).
    bool m_hasLines = false;
    int m_pickedStatus = 1; // "Duplicaat" and "Credit": the Status the invoice shown was loaded with
    bool m_finishedElsewhere = false; // a dialog's write found the document finished elsewhere
    int m_shownNumber = 0; // the number the line grids show
    bool m_hadLinesBeforeDialog = false;
    int m_volgNummerBeforeDialog = 0;
    QHash<int, QString> m_brands;
    TableModel *m_bikeModel = nullptr;
    TableModel *m_partModel = nullptr;
    TableModel *m_labourModel = nullptr;
};

extern TInvoerenVerkoopPartForm *InvoerenVerkoopPartForm;
