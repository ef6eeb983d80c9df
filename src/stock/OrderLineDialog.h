#pragma once

#include <QDialog>
#include <optional>

class AmountEdit;
class Database;
class QHBoxLayout;
class QPushButton;

namespace PurchaseOrders
{
struct NewLine;
}

// Appends the order line; false after the message when it could not be written ("De ingegeven
// bestelling bestaat reeds" for a key violation that persists, else the engine's message).
bool enterOrderLine(Database &db, const PurchaseOrders::NewLine &line);

// The small dialogs that take the quantity and the delivery week (YYWW, hint "JJWW") of an order
// line: both edits take digits, a comma and a minus sign and turn a point into a comma, at most four.
class OrderLineDialog : public QDialog
{
    Q_OBJECT
public:
    AmountEdit *AantalEdit, *LeverweekEdit;

protected:
    OrderLineDialog(const char *objectName, const QString &caption);

    // A button at the right of the button row.
    QPushButton *addButton(const char *name, const QString &caption);

    struct Typed {
        int aantal;
        int leverweek;
    };
    // The quantity (a whole number of at least 1) and the week (a whole number) typed; nothing,
    // after the message and with the focus on the edit at fault, when either is not.
    std::optional<Typed> typed();
    void focusQuantity();

private:
    QHBoxLayout *m_buttons;
};
