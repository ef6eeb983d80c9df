#pragma once

#include "platform/core/Money.h"

#include <QObject>
#include <QString>
#include <optional>

class Database;
class QLineEdit;
class QWidget;
class RecordNavigator;
class Table;

// The controls of the invoice shown, which the forms that browse invoices carry as their own.
struct InvoiceBrowserControls {
    QLineEdit *ZoekEdit = nullptr;
    RecordNavigator *FactuurDBNavigator = nullptr;
    QLineEdit *NummerDBEdit = nullptr; // hidden: the number under the cursor
    QLineEdit *VoorNaamEdit = nullptr, *NaamEdit = nullptr, *StraatEdit = nullptr, *HsNrEdit = nullptr,
              *PcEdit = nullptr, *PlaatsEdit = nullptr;
    QLineEdit *TotaalEdit = nullptr;
};

// The invoice a picker or the payments dialog shows: the one whose number is in ZoekEdit, found
// among the invoices (Status above 0) of a cursor of its own, stepped through with the navigator,
// with its customer's block and its amount. A number that is no invoice (none with that number, or
// an open order) shows nothing, so that nothing can be done to the invoice shown before.
class InvoiceBrowser : public QObject
{
    Q_OBJECT
public:
    struct Invoice {
        int number = 0;
        int klant = 0;
        QString soort;
        Money bedrag;
    };

    // Makes the controls on form; amountThousands groups the amount's thousands ("1.234,50").
    // repairNotesOnly: the repair notes alone (Soort "Particulier").
    InvoiceBrowser(Database &db, QWidget *form, InvoiceBrowserControls &controls, bool amountThousands,
                   bool repairNotesOnly = false);

    // The "Naam", "Adres" and "Plaats" rows of the customer.
    QWidget *customerBlock() const;

    // Opens the cursor on the first invoice, which is then shown.
    void open();
    void close();
    const std::optional<Invoice> &shown() const { return m_shown; }
    // Reads the invoice shown again, after it may have changed.
    void reshow();

signals:
    void shownChanged();

private:
    void numberTyped(const QString &text);
    void cursorMoved();
    void showNumber(double number);
    void showCurrent();
    void showNothing();

    Database *m_db;
    InvoiceBrowserControls &ui;
    Table *m_invoices;
    bool m_amountThousands;
    bool m_following = false;
    std::optional<Invoice> m_shown;
};
