/*
 * Builds the form for the quantity and delivery week of an order line, checks what was typed and
 * writes a line to the purchase orders. A derived dialog adds its own buttons to the row and reads
 * both edits through typed(), which stops at the first edit it refuses. enterOrderLine() needs no
 * dialog: it turns a database exception into a message and false, so its caller has only a result
 * to test.
 */
#include "stock/OrderLineDialog.h"

#include "platform/db/DbError.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "stock/PurchaseOrders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

bool enterOrderLine(Database &db, const PurchaseOrders::NewLine &line)
{
    // Handlers are tried in order, so a duplicate key gets its own text before the general handler
    // is considered. Other exceptions pass on to the caller.
    try {
        PurchaseOrders::addLine(db, line);
    } catch (const KeyViolation &) {
        Prompts::error(QStringLiteral("De ingegeven bestelling bestaat reeds"));
        return false;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return false;
    }
    return true;
}

OrderLineDialog::OrderLineDialog(const char *objectName, const QString &caption)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    auto *panel = new QWidget;
    FormRows rows(panel, nullptr);
    AantalEdit = rows.field(FormRows::amount("AantalEdit"), QStringLiteral("Aantal"));
    LeverweekEdit = rows.field(FormRows::amount("LeverweekEdit"), QStringLiteral("Leverweek"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("JJWW")));
    // Four characters hold a week such as 2507 and cap the quantity at 9999.
    for (AmountEdit *edit : {AantalEdit, LeverweekEdit})
        edit->setMaxLength(4);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(m_buttons);
}

QPushButton *OrderLineDialog::addButton(const char *name, const QString &caption)
{
    QPushButton *button = FormWidgets::button(name, caption, this);
    m_buttons->addWidget(button);
    return button;
}

void OrderLineDialog::focusQuantity()
{
    AantalEdit->setFocus(Qt::OtherFocusReason);
    AantalEdit->selectAll();
}

// The quantity is checked completely before the week, so with both edits blank only the quantity
// is reported and gets the focus.
std::optional<OrderLineDialog::Typed> OrderLineDialog::typed()
{
    const auto refuse = [](const QString &message, AmountEdit *edit) {
        Prompts::error(message);
        edit->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    };
    if (AantalEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Eerst aantal invullen !"), AantalEdit);
    const PurchaseOrders::WholeNumber aantal = PurchaseOrders::readWholeNumber(AantalEdit->text());
    // An unreadable number brings its own message; 0 and -3 are whole numbers and get past this
    // test, to be refused by the next one.
    if (!aantal.value)
        return refuse(aantal.message, AantalEdit);
    // A line of fewer than one bike could never be delivered nor close.
    if (*aantal.value < 1)
        return refuse(QStringLiteral("Aantal moet minimaal 1 zijn !"), AantalEdit);
    if (LeverweekEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Eerst leverweek invullen !"), LeverweekEdit);
    const PurchaseOrders::WholeNumber week = PurchaseOrders::readWholeNumber(LeverweekEdit->text());
    if (!week.value)
        return refuse(week.message, LeverweekEdit);
    // Both values are known to be present here, as each missing one has returned above.
    return Typed{*aantal.value, *week.value};
}
