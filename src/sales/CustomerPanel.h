#pragma once

#include <QString>
#include <initializer_list>

class Database;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QKeyEvent;
class QLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class RecordNavigator;
class Table;

// The customer block of the order forms (the counter sale, the repair order): the number edit with
// its look-up buttons, the KLANT navigator and the customer's address. Only a whole number found in
// KLANT is the current customer; the edit's text itself goes nowhere. F2 opens the name look-up and
// the arrow keys walk KLANT while the focus is in none of the form's edits, boxes and grids.
// The figures beside the order forms' lines: the order number and the total, then the form's
// action buttons one under the other.
QGridLayout *orderFiguresLayout(QLabel *orderLabel, QLineEdit *orderNumber, QLineEdit *total,
                                std::initializer_list<QPushButton *> buttons);

class CustomerPanel
{
public:
    // Also a look-up on frame number and number plate (the repair order).
    enum class Searches { Basic, WithBikeFields };

    bool KlantGevonden = false;

    QLineEdit *ZoekEdit = nullptr;
    QPushButton *ZoekenNaamBitBtn = nullptr, *ZoekenTelefoonBitBtn = nullptr, *ZoekenPostcodeBitBtn = nullptr,
                *ZoekenFrameNrBitBtn = nullptr, *ZoekenKentekenBitBtn = nullptr;
    RecordNavigator *KlantDBNavigator = nullptr;
    QLineEdit *VoorNaamEdit = nullptr, *NaamEdit = nullptr, *StraatEdit = nullptr, *HsNrEdit = nullptr,
              *PcEdit = nullptr, *PlaatsEdit = nullptr, *RekeningnummerEdit = nullptr, *KengetalEdit = nullptr,
              *TelefoonEdit = nullptr;
    QPushButton *OnderhoudBitButton = nullptr;

protected:
    CustomerPanel() = default;
    virtual ~CustomerPanel() = default;

    // Makes the form's controls (the maintenance button with the caption given) and wires them.
    void makeCustomerControls(QDialog *form, Database &db, Table &klant, Searches searches,
                              const QString &onderhoudCaption);
    // The "KlantPanel" group: the controls, with the form's own buttons in a column on the right.
    QGroupBox *customerGroup(QLayout *side) const;

    void lookUpCustomer(const QString &text);
    // The number typed or handed back; the same number looks the customer up again (it may have
    // changed behind it).
    void setCustomerText(const QString &text);
    // The navigator moved KLANT: its customer becomes the current one.
    void customerReached();
    void setCustomerControlsEnabled(bool enabled);
    // F2 and the arrow keys; false when the key is not the panel's.
    bool handleCustomerKey(QKeyEvent *event, const QWidget *origin);
    // F2 and the arrow keys reach the form from any control that is no edit, box or grid.
    void routeFormKeys(QObject *filter);

    // After each look-up, found or not.
    virtual void customerShown(bool found) { (void)found; }

    int m_customer = 0;            // KLANT Nummer of the customer found; 0 when none
    bool m_lookUpEnablesNavigator = false;

private:
    template <class LookUp> void searchCustomer();

    QDialog *m_form = nullptr;
    Database *m_panelDb = nullptr;
    Table *m_klant = nullptr;
};
