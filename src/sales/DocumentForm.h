#pragma once

#include "masterdata/CustomerFormOpener.h"
#include "platform/core/Money.h"
#include "platform/ui/ModalForms.h"
#include "sales/CustomerPanel.h"
#include "sales/LineDialogOwner.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class DataGrid;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;
class THoofdmenu;

// The skeleton of the two document forms, the counter sale and the repair order: the customer panel
// with its keys, the part and labour lines (and any other kinds a form shows) with their grids,
// double click and line dialogs, the order number and total, a new order, parking and continuing an
// order, deleting it, the memo, and what a write refused because another workstation finished the
// document does. A form configures it with its Settings and its views, builds its own controls and
// keeps its own rules (its line kinds, its numbering, its finishing road) in the overrides.
//
// An order number taken is used up, also when the form closes at once. Until a new order's first
// line is saved nothing under its number is the form's (numberForSave confirms that number).
class DocumentForm : public QDialog, public CustomerPanel, public LineDialogOwner, public CustomerFormOpener
{
    Q_OBJECT
public:
    // What a form configures: its names, its customer-form source, its modes and settings.
    struct Settings {
        QString objectName;
        QString caption;
        QString zoekBron;   // "Verkoop", "Reparaties": the customer form's way back
        QString normalMode; // the InvoerModus that enters new orders
        // The main window's repeat settings of the part and the labour dialog.
        bool THoofdmenu::*repeatParts = nullptr;
        bool THoofdmenu::*repeatLabour = nullptr;
        // "&Nieuwe order" on an order without lines puts the focus back on the customer.
        bool focusCustomerWhenNothingToPark = false;
    };

    ~DocumentForm() override;

    // Set while the form is made when it cannot open (a credit refused or failed, a counter that
    // could not give a number); its message has been shown.
    bool NietOpenen = false;

    int OrderNummer = 0;
    int NieuwFactuurNummer = 0;
    int VolgNummer = 0;
    bool RegelWijzigen = false;
    QDate FactuurDatum;
    QDate AfleverDatum;
    Money TotaalPrijs;
    Money TotaalKorting;

    Table *KlantTable;
    Table *RglOnderTable;
    Table *RglWerkpTable;

    QPushButton *TeFactBitBtn = nullptr, *MemoBitBtn = nullptr, *WerkzaamhedenBitButton = nullptr;
    DataGrid *RglOnderDBGrid = nullptr, *RglWerkpDBGrid = nullptr;
    QLabel *OrderLabel = nullptr;
    QLineEdit *OrdernummerEdit = nullptr, *TotaalEdit = nullptr;
    QPushButton *NieuweOrderBitBtn = nullptr, *VerwijderenBitBtn = nullptr, *AfsluitenBitBtn = nullptr;

    // The totals, and the header written, inserted or deleted with the order's booking rows; false
    // when the document was finished elsewhere meanwhile (said, and the form shows what is there) or
    // its customer is gone (said, and chosen again).
    virtual bool SchrijfFactuurTable() = 0;
    // The credit invoice of the picked document, which becomes OrderNummer; false (its message
    // shown) when it was refused or failed.
    virtual bool AanmakenCreditOrder() = 0;

    virtual void OnderhoudBitButtonClick() = 0;
    void MemoBitBtnClick();
    void NieuweOrderBitBtnClick();
    virtual void VerwijderenBitBtnClick();

    // LineDialogOwner
    int orderNumber() const override { return OrderNummer; }
    int numberForSave(Database &db) override;
    int takeLineNumber() override { return ++VolgNummer; }
    void giveBackLineNumber(int sequence) override;
    bool changesLine() const override { return RegelWijzigen; }
    std::optional<int> currentLine(SalesDocuments::LineKind kind) const override;
    int customerNumber() const override { return m_customer; }
    QString mode() const override { return m_mode; }
    bool isPosted() const override;
    SalesDocuments::Loaded loaded() const override;
    void documentWritten(bool hasHeader) override;
    void documentFinishedElsewhere() override { m_finishedElsewhere = true; }
    void customerGone() override;

    // CustomerFormOpener
    QString ZoekEditText() const override;

protected:
    // Makes the customer and the part and labour tables; the form makes its other tables, its
    // controls (ending with wireDocumentControls) and then calls install and openDocument.
    DocumentForm(const QString &mode, const Settings &settings);

    // A table the form shows for the document on screen, filtered on its field; a line table with
    // its kind and grid, whose double click changes the current line.
    void addView(Table *table, const char *keyField);
    void addLineView(SalesDocuments::LineKind kind, Table *table, DataGrid *grid);
    // The buttons every document form has, the grids' double click and the customer keys; the last
    // step of building the controls. The form wires its own buttons.
    void wireDocumentControls(QPushButton *partButton, QPushButton *finishButton);
    // The form is the customer form's way back while it exists.
    void install();
    // Opens the customer table, then the form's own opening; NietOpenen when that failed.
    void openDocument(const std::function<void()> &open);

    bool normal() const { return m_mode == m_settings.normalMode; }

    // Every view filtered on the document's number and read again.
    void showDocument(int number);
    void refreshViews();
    Table *lineTable(SalesDocuments::LineKind kind) const;
    DataGrid *lineGrid(SalesDocuments::LineKind kind) const;

    // "Duplicaat" and "Credit": the picked document, or the credit made of it, on screen with its
    // customer, under the Status it was loaded with; false when the credit could not be made
    // (NietOpenen is set).
    bool showPicked(bool credit, int number, int customer);
    // AanmakenCreditOrder's step: the credit's number, or the message of its failure.
    bool makeCredit(const std::function<int()> &make);

    // The shown order as it is now: its views, its last line number and its header.
    void reloadOrder();
    // The finishing dialog closed without finishing the document.
    void afterUnfinishedDialog();
    // The customer form, opened from the order; the customer it handed back, if any.
    QString openCustomerMaintenance();

    // Runs one write of the form's own on its document. One that another workstation finished
    // meanwhile refuses it: that is said once the write's transaction is gone, and the form shows
    // what is there now. One refused for a customer gone meanwhile is said, and the customer is no
    // longer the form's (customerGone).
    bool writeOwn(const std::function<void()> &write);
    // After a write: a customer merged into another on another workstation has given way to the one
    // the header names now (SalesDocuments), and the form shows that one.
    void followStoredCustomer();
    // The document on screen was finished elsewhere (its message has been shown): an order makes
    // way for the next new one; a picked document shows as it is now.
    void showFinishedElsewhere();
    virtual void showPickedAgain() = 0;
    // The next new order, with the focus on the customer.
    virtual void continueWithNextOrder() = 0;
    virtual void orderDeleted() { continueWithNextOrder(); }
    // Whether the current order may be parked for "&Nieuwe order" (its header written).
    virtual bool mayPark() { return true; }
    virtual void DoorgaanClick() = 0;

    // Whether a save may still move the document onto another number (a new order's first line).
    virtual bool numberMayMove() const { return !m_hasLines; }
    // The checks before a line dialog adds a line of that kind, or changes the current one; each
    // shows its own message.
    virtual bool mayAddLines(SalesDocuments::LineKind kind) = 0;
    virtual bool mayChangeLine(SalesDocuments::LineKind kind) = 0;
    // Says "Er is geen juiste regel geselecteerd" when the grid of that kind has no current line.
    bool hasCurrentLine(SalesDocuments::LineKind kind) const;
    // After a line dialog saved on the number shown.
    virtual void lineSaved(SalesDocuments::LineKind kind);
    // Opens the line dialog once and takes up what it wrote; false when no dialog of that kind is
    // provided.
    bool openLineDialog(SalesDocuments::LineKind kind);
    // The part and labour dialogs reopen after every save while the shop wants them to, until the
    // user cancels one (the dialog then sets the stop flag).
    void repeatLines(SalesDocuments::LineKind kind);

    // The memo the form keeps for the order, and its dialog: the new text when it was accepted.
    virtual QString &memoText() = 0;
    virtual std::optional<QString> editMemo(const QString &memo) = 0;
    template <class MemoForm> static std::optional<QString> askMemo(const QString &memo)
    {
        auto form = ModalForms::create<MemoForm>(memo);
        if (ModalForms::show(form.get()) != QDialog::Accepted)
            return std::nullopt;
        return form->tekst();
    }
    void showMemoButton();

    // A read-only figure, right-aligned on pale yellow (the document number, the total).
    static QLineEdit *figureEdit(const char *name);

    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

    Database *m_db;
    QString m_mode;
    bool m_hasLines = false; // the document has lines of this form's: its number is confirmed
    int m_pickedStatus = 1;  // a picked document: the Status it was loaded with
    bool m_finishedElsewhere = false; // a dialog's write found the document finished elsewhere
    int m_shownNumber = 0;            // the number the views show
    // The customer the header named when the form last read it (shown or written): a save follows a
    // merge of that customer only (SalesDocuments::Loaded::naming).
    int m_headerCustomer = 0;

private:
    struct View {
        Table *table;
        QString keyField;
        std::optional<SalesDocuments::LineKind> kind;
        DataGrid *grid;
    };
    void gridDoubleClicked(SalesDocuments::LineKind kind);
    void afterLineDialog(SalesDocuments::LineKind kind);
    bool repeats(SalesDocuments::LineKind kind) const;
    void focusFirst();

    Settings m_settings;
    QList<View> m_views;
    QPushButton *m_finishButton = nullptr;
    bool m_numberMayMoveBeforeDialog = false;
    int m_volgNummerBeforeDialog = 0;
};
