#pragma once

#include "masterdata/CustomerBikes.h"
#include "masterdata/CustomerFormOpener.h"
#include "platform/core/Money.h"
#include "sales/CustomerPanel.h"
#include "sales/LineDialogOwner.h"
#include "workshop/RepairOrderTarget.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class DataGrid;
class Database;
class DateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;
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
class TReparatiesForm : public QDialog,
                        public CustomerPanel,
                        public LineDialogOwner,
                        public CustomerFormOpener,
                        public RepairFormFields,
                        public RepairOrderTarget
{
    Q_OBJECT
public:
    TReparatiesForm(); // InvoerModus "NormaalRep", on the shared data module's connection
    // "DuplicaatRep" or "CreditRep" (InvoerModus tells which): the picker's note.
    explicit TReparatiesForm(const PickedRepairNote &picked);
    ~TReparatiesForm() override;

    // Set while the form is made when it cannot open (no order number could be taken, a credit
    // refused or failed); its message has been shown.
    bool NietOpenen = false;

    int OrderNummer = 0;
    int NieuwFactuurNummer = 0;
    int VolgNummer = 0;
    bool RegelWijzigen = false;
    QString ReparatieNummer;
    QDate FactuurDatum;
    QDate AfleverDatum;
    bool FactuurGenomen = false;
    Money TotaalPrijs, TotaalKorting, TotaalMateriaal, TotaalArbeid;
    Money UurTarief; // with its cents
    QString MemoInhoud;
    bool WerkGekozen = false, RepNrGekozen = false, BarcodeGekozen = false;

    Table *KlantTable;
    Table *FactuurTable;
    Table *FactrglTable;
    Table *RglOnderTable;
    Table *RglWerkpTable;

    QPushButton *TeFactBitBtn, *ZoekenRepnrBitBtn, *ZoekenBarcodeBitBtn, *MemoBitBtn;
    QPushButton *TweewielerButton;
    QLineEdit *MerkEdit, *TypeEdit, *FramenummerEdit, *KentekenEdit;
    QComboBox *MonteurComboBox;
    DateEdit *GereedDatumEdit;
    QLineEdit *GereedTijdMaskEdit;
    QPushButton *OnderdelenBitButton, *WerkzaamhedenBitButton;
    DataGrid *RglOnderDBGrid, *RglWerkpDBGrid;
    QLabel *OrderLabel;
    QLineEdit *OrdernummerEdit, *TotaalEdit;
    QPushButton *DoorgaanBitBtn, *NieuweOrderBitBtn, *VerwijderenBitBtn, *AfsluitenBitBtn;

    // The totals, and the header written, inserted or deleted with the order's booking rows; false
    // when the order was finished elsewhere meanwhile (said, and the form shows the next order).
    bool SchrijfFactuurTable();
    // An open repair order chosen in a look-up becomes the form's order (only while the current
    // order has no line).
    void takeOpenOrder(int order, int customer, const QString &memo);

    // "CreditRep": the credit note of the picked note, in one transaction; false (its message
    // shown) when it was refused or failed.
    bool AanmakenCreditOrder();

    void DoorgaanBitBtnClick();
    void NieuweOrderBitBtnClick();
    void VerwijderenBitBtnClick();
    void MemoBitBtnClick();
    void TweewielerButtonClick();
    void OnderhoudBitButtonClick();

    // The mechanic's name shown, the planned ready time typed (invalid when not a time).
    QString monteurNaam() const;
    QTime gereedTijd() const;

    // LineDialogOwner
    int orderNumber() const override { return OrderNummer; }
    int numberForSave(Database &db) override;
    int takeLineNumber() override { return ++VolgNummer; }
    void giveBackLineNumber(int sequence) override;
    bool changesLine() const override { return RegelWijzigen; }
    std::optional<int> currentLine(SalesDocuments::LineKind kind) const override;
    int customerNumber() const override { return m_customer; }
    bool throughDelivery() const override { return false; }
    QString mode() const override;
    bool isPosted() const override;
    SalesDocuments::Loaded loaded() const override;
    void documentWritten(bool hasHeader) override { m_hasLines = hasHeader; }
    void documentFinishedElsewhere() override { m_finishedElsewhere = true; }
    SalesDocuments::HeaderContext headerContext() const override;

    // CustomerFormOpener
    QString ZoekEditText() const override;

    // RepairOrderTarget: the look-up's choice, taken up when it has closed.
    void repairOrderChosen(RepairOrderLookup lookup, const ChosenRepairOrder &order) override;

    // RepairFormFields
    QString zoekText() const override;
    QString naamText() const override;
    QString framenummerText() const override;
    QString gereedDatumText() const override;
    QString monteurText() const override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    TReparatiesForm(const QString &mode, const PickedRepairNote &picked);
    void openPicked();
    // The totals of the booking rows on screen; false when the document has none.
    bool showTotals();
    bool linesChangeable();
    bool normal() const { return m_mode == QLatin1String("NormaalRep"); }
    void buildControls();
    void fillMechanics();
    void selectFirstMechanic(bool evenWhenLeftEmpty);
    void nextOrder(bool evenMechanicWhenLeftEmpty = false);
    void showDocument(int number);
    void refreshViews();
    bool writeOwn(const std::function<void()> &write);
    void showFinishedElsewhere();
    void showMemoButton();
    template <class LookUp> void openOrderLookUp(bool &flag);
    bool &lookupFlag(RepairOrderLookup lookup);
    void showHeaderFields();
    bool mayAddLines();
    bool bikeTextsFit();
    void repeatLines(SalesDocuments::LineKind kind);
    void openLineDialog(SalesDocuments::LineKind kind);
    void gridDoubleClicked(SalesDocuments::LineKind kind);
    void gereedDatumLeft();
    Table *lineTable(SalesDocuments::LineKind kind) const;
    DataGrid *lineGrid(SalesDocuments::LineKind kind) const;

    Database *m_db;
    QString m_mode;
    PickedRepairNote m_picked;
    bool m_hasLines = false; // the order has lines of this form's: its number is confirmed
    int m_pickedStatus = 1;  // "DuplicaatRep" and "CreditRep": the Status the note was loaded with
    bool m_finishedElsewhere = false; // a dialog's write found the document finished elsewhere
    int m_shownNumber = 0;
    bool m_hadLinesBeforeDialog = false;
    int m_volgNummerBeforeDialog = 0;
    TableModel *m_partModel = nullptr;
    TableModel *m_labourModel = nullptr;
    std::optional<ChosenRepairOrder> m_chosen;
};

extern TReparatiesForm *ReparatiesForm;
