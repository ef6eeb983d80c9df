#pragma once

#include "till/TillEngine.h"

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <functional>
#include <initializer_list>

class DataGrid;
class QHBoxLayout;
class QLabel;
class Table;
class QLineEdit;
class QPushButton;

// "Invoeren kassa mutaties": the keyboard till. It starts only on an open session of today, logs
// a cashier on and gives them back their open receipt; the function keys act through its buttons.
class TInvoerenKassaMutatiesForm : public QDialog
{
    Q_OBJECT
public:
    TInvoerenKassaMutatiesForm(); // FormCreate
    ~TInvoerenKassaMutatiesForm() override;

    bool NietOpenen = false;
    TillEngine engine;
    TillContext &context() { return engine.context; }

    // Button11 ... Button73 by number.
    QMap<int, QPushButton *> Buttons;
    QPushButton *ESCBitBtn, *AfsluitenBitBtn, *CalculatorBitBtn;
    QPushButton *F2BitBtn, *F3BitBtn, *F4BitBtn, *F5BitBtn, *F6BitBtn, *F7BitBtn, *F8BitBtn, *F9BitBtn,
        *F10BitBtn, *F11BitBtn, *F12BitBtn, *HomeBitBtn, *CtrlZBitBtn, *ToevoegenBitBtn, *ZoekenFactuurBitBtn;
    QLineEdit *InvoerEdit, *FactuurNummerEdit, *TotaalEdit;
    // The lines of the receipt in view (read-only until receipt entry edits them).
    DataGrid *KassaRglDBGrid;
    // The search by group: main groups, then a main group's groups, then a group's subgroups.
    DataGrid *HoofdGroepDBGrid, *GroepenDBGrid, *SubGroepenDBGrid;
    QLabel *InfoLabel, *BonnummerLabel, *FactuurnummerLabel, *BediendeLabel, *DatumLabel, *TijdLabel;
    // The headings of the receipt, invoice, cashier and date labels, and of the panels.
    QLabel *BonnummerKopLabel, *FactuurKopLabel, *BediendeKopLabel, *DatumKopLabel;
    QLabel *KassabonKopLabel, *InvoerKopLabel, *ZoekenArtikelKopLabel, *KassagroepenKopLabel;

    void FormShow();
    void ESCBitBtnClick();
    void AfsluitenBitBtnClick();
    void CalculatorBitBtnClick();
    void F3BitBtnClick();
    void ZoekenFactuurBitBtnClick();
    void ToevoegenBitBtnClick();
    // Checkout, no-sale, copy receipt and receipt printing on or off: the engine's, shown afterwards.
    void F12BitBtnClick();
    void F10BitBtnClick();
    void F7BitBtnClick();
    void F5BitBtnClick();
    // The hand terminal's sales into the receipt.
    void F9BitBtnClick();

protected:
    // The touch face shows its pad where the group search shows its grids.
    virtual void CtrlZBitBtnClick();
    // A subgroup chosen in its grid: its articles to choose from, the one chosen as a line.
    virtual void subgroupChosen(int subgroep);
    // The receipt printer's state on F5.
    virtual QString bonprinterCaption(bool on) const;
    // The touch face shows the three group grids side by side; the keyboard till shows a group's
    // subgroups in its groups' place.
    virtual bool groupGridsApart() const { return false; }
    // The header's labels in groups of a heading and its value, a gap between the groups.
    void layOutHeader(QHBoxLayout &row, std::initializer_list<std::initializer_list<QWidget *>> groups);
    Table *m_lines = nullptr;

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Only the end button, or the end of the program, closes the till; its tables go with the form.
    void FormClose(QCloseEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &message, bool error);
    void greet();
    void showReceiptPrinting();
    void showTotals();
    // Runs an entry step on the engine with the input field's text, then shows what it left.
    void act(const std::function<void()> &step);
    void showEntry();
    // The till's own keys, wherever the focus is but in the invoice field; true when handled.
    bool tillKey(QKeyEvent *event);
    // Enter, a double click or a key in one of the group grids.
    void groupGridChosen(DataGrid *grid);
    bool groupGridKey(DataGrid *grid, QKeyEvent *event);
    void fillChoices(DataGrid *grid, const QList<QPair<int, QString>> &choices);
    void showChoices(DataGrid *grid, const QList<QPair<int, QString>> &choices);
    void buildFace();
    // A log-on that could not be done (the server out of reach): the cashier is told, no one is
    // logged on, and until the next log-on only Esc, the end button and the calculator work.
    void logOnFailed(const QString &message);
    void keepOnlyLeavingKeys(bool only);
    // The whole face when the screen has room for it, else as much as fits (the rest scrolls).
    void fitToScreen();
    bool m_shown = false;
    bool m_closing = false;
    bool m_loggedOff = false;
    QList<QPointer<QWidget>> m_heldBack; // what logOnFailed disabled
};

extern TInvoerenKassaMutatiesForm *InvoerenKassaMutatiesForm;
