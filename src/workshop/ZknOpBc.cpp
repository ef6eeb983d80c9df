/*
 * Turns a typed or scanned ticket barcode into an open repair order and hands it to the target
 * given at construction. The select button's slot checks the text in stages, from empty through
 * badly formed to the wrong letter, and then queries the sales header table. Each failure goes
 * through refuse, which leaves the dialog open for another try. A found order is passed to the
 * target first, and then the dialog accepts.
 */
#include "workshop/ZknOpBc.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/SalesTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// One letter plus ten digits: O0000000123 has the right length, O123 has not.
constexpr int CodeLength = 11;

// Compares with ASCII 0 to 9, so digits of other scripts, which QChar::isDigit would accept, are
// refused.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

TZoekenOpBarcodeForm::TZoekenOpBarcodeForm(Database &database, RepairOrderTarget &target)
    : m_database(database), m_target(target)
{
    setObjectName(QStringLiteral("ZoekenOpBarcodeForm"));
    setWindowTitle(QStringLiteral("Zoeken reparatiebon op barcode"));
    BarcodeEdit = FormWidgets::named(new QLineEdit(this), "BarcodeEdit");
    SelecterenBitBtn = FormWidgets::button("SelecterenBitBtn", QStringLiteral("  &Selecteren"), this);
    SelecterenBitBtn->setDefault(true);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormWidgets::pair(new QLabel(QStringLiteral("Barcode"), this), BarcodeEdit, 0, 1));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelecterenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);

    connect(SelecterenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenOpBarcodeForm::SelecterenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TZoekenOpBarcodeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BarcodeEdit->setFocus(Qt::OtherFocusReason);
}

void TZoekenOpBarcodeForm::refuse(const QString &message)
{
    Prompts::error(message);
    BarcodeEdit->setFocus(Qt::OtherFocusReason);
    // With the old text selected, the next scan replaces it instead of being added to it.
    BarcodeEdit->selectAll();
}

void TZoekenOpBarcodeForm::SelecterenBitBtnClick()
{
    const QString code = BarcodeEdit->text().trimmed();
    // The at(0) below needs at least one character, so empty text has to be turned away first.
    if (code.isEmpty())
        return refuse(QStringLiteral("Er is geen barcode ingegeven"));
    // "O" and the order number in ten digits; an invoice's "F" is a well-formed code that no open
    // order answers to.
    const QChar letter = code.at(0);
    const QString digits = code.mid(1);
    if (code.size() != CodeLength || (letter != QLatin1Char('O') && letter != QLatin1Char('F')) || !allDigits(digits))
        return refuse(QStringLiteral("Ordernummer niet goed!"));
    if (letter != QLatin1Char('O'))
        return refuse(QStringLiteral("Order niet gevonden!"));

    Query query(m_database);
    query.setSql(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 = ? AND %5 = ? AND %6 = ?")
                     .arg(q("Nummer"), q("Klant"), q("Memo"), Database::quoteIdentifier(SalesTables::Header),
                          q("Status"), q("Soort")));
    // Ten digits can exceed 32 bits, so the number is read as 64 bits; leading zeros drop out,
    // 0000000123 giving 123. The three values are bound in the order of the question marks:
    // number, status, kind.
    query.addBindValue(digits.toLongLong());
    query.addBindValue(0);
    query.addBindValue(QStringLiteral("Particulier"));
    query.setSourceTables({SalesTables::Header});
    query.open();
    if (query.isEmpty())
        return refuse(QStringLiteral("Order niet gevonden!"));

    ChosenRepairOrder order;
    order.orderNummer = query.field(QStringLiteral("Nummer")).asInteger();
    order.klant = query.field(QStringLiteral("Klant")).asInteger();
    order.memo = query.field(QStringLiteral("Memo")).asString();
    m_target.repairOrderChosen(RepairOrderLookup::Barcode, order);
    accept();
}
