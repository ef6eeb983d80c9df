#pragma once

#include "sales/VerkPart.h"

#include "sales/InvoiceBrowser.h"

#include <QDialog>
#include <QString>
#include <functional>

class Database;
class DataGrid;
class QLineEdit;
class QPushButton;
class RecordNavigator;
class Table;
class TableModel;

// What the duplicate and the credit picker share: the invoice whose number is typed into ZoekEdit
// (or stepped to with the navigator, or found by number, frame number, plate or the customer's
// name), shown with its customer, its amount and its lines; its number, customer and kind in the
// public fields the sales order form reads. InvoerModus holds the picker's mode while it exists.
// While no invoice is shown the action button is disabled and FactuurNummer is empty. The repair-note
// pickers show the repair notes alone, with the note's bike and mechanic in place of the bike grid.
class InvoicePicker : public QDialog, public InvoiceBrowserControls
{
    Q_OBJECT
public:
    ~InvoicePicker() override;

    // Set while being made when the picker does not open (its message has been shown).
    bool NietOpenen = false;

    QString FactuurNummer; // the invoice shown, without decimals; empty when none is
    QString KlantNummer;
    QString FactuurSoort;
    int FilterKlant = 0; // the customer chosen through the name search; 0: none

    DataGrid *Order2WielerDBGrid;
    DataGrid *RglWerkpDBGrid;
    DataGrid *RglOnderDBGrid;
    QPushButton *ZoekenOpFactuurBitBtn, *ZoekenOpFrameNrBitBtn, *ZoekenOpKentekenBitBtn, *ZoekenOpNaamBitBtn;
    QPushButton *DoorgaanBitButton;
    QPushButton *AfsluitenBitBtn;
    // Repair notes: the "Tweewieler" block; nullptr on the invoice pickers.
    QLineEdit *MerkEdit = nullptr, *TypeEdit = nullptr, *FramenrEdit = nullptr, *KentekenEdit = nullptr,
              *MonteurEdit = nullptr;

    void ZoekenOpFactuurBitBtnClick();
    void ZoekenOpFrameNrBitBtnClick();
    void ZoekenOpKentekenBitBtnClick();
    void ZoekenOpNaamBitBtnClick();
    virtual void DoorgaanBitButtonClick() = 0;

protected:
    struct Settings {
        const char *objectName;
        QString caption;
        int helpTopic;
        QString mode;           // InvoerModus while the picker exists
        QString actionCaption;  // of DoorgaanBitButton
        bool brandNames = true; // the two-wheeler grid shows the brand's name, not its number
        bool repairNotes = false;
    };
    explicit InvoicePicker(const Settings &settings);

    Database &database() const { return *m_db; }
    PickedInvoice picked() const;
    // Shows the sales order form on the invoice shown, with that caption; false when the form did
    // not open (its message has been shown).
    bool showOrderForm(const QString &caption, bool doorgeboekt = false);
    // After the order form: the invoice, its amount and its lines read again.
    void reshow();
    // The credit pickers' action: an invoice shown, not refused, and the question answered yes; then
    // showCredit makes the credit in its form and shows it (false when that form did not open, its
    // message shown), and only then is done said. The invoice is shown again either way.
    void creditShownInvoice(const QString &question, const std::function<bool()> &showCredit,
                            const QString &done);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void invoiceShown();
    void showRepairHeader(int number);
    void showInvoiceNumber(int number);
    template <class LookUp> void searchByLine();

    Database *m_db;
    bool m_repairNotes;
    InvoiceBrowser *m_browser;
    Table *m_bikes;
    Table *m_parts;
    Table *m_labour;
    Table *m_brands = nullptr;
};
