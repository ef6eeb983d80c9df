/*
 * Walks through the invoices for a form, by typed number or by navigator, and shows the customer
 * and total of the one found. Two paths meet in showCurrent and showNothing: numberTyped goes
 * through showNumber to the table, and cursorMoved goes from the table to the search field. Since
 * each path can trigger the other's signal, m_following mutes the answering slot. m_shown is
 * updated before shownChanged is emitted, so a listener can read it at once; the form connects to
 * that signal before calling open().
 */
#include "sales/InvoiceBrowser.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesTables.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <cmath>

namespace
{

QLineEdit *readOnlyEdit(const char *name, QWidget *form)
{
    auto *edit = FormWidgets::named(new QLineEdit(form), name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

const QString NotACustomer = QStringLiteral("Niet in klantenbestand !!");

} // namespace

InvoiceBrowser::InvoiceBrowser(Database &db, QWidget *form, InvoiceBrowserControls &controls,
                               bool amountThousands, bool repairNotesOnly)
    : QObject(form), m_db(&db), ui(controls), m_invoices(new Table(db, SalesTables::Header, this)),
      m_amountThousands(amountThousands)
{
    ui.ZoekEdit = FormWidgets::named(new QLineEdit(form), "ZoekEdit");
    ui.ZoekEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), ui.ZoekEdit));
    ui.FactuurDBNavigator = FormWidgets::named(new RecordNavigator(form), "FactuurDBNavigator");
    ui.FactuurDBNavigator->firstButton()->setToolTip(QStringLiteral("Eertste Record"));
    ui.FactuurDBNavigator->priorButton()->setToolTip(QStringLiteral("Vorige Record"));
    ui.FactuurDBNavigator->nextButton()->setToolTip(QStringLiteral("Volgende Record"));
    ui.FactuurDBNavigator->lastButton()->setToolTip(QStringLiteral("Laatste Record"));
    ui.NummerDBEdit = readOnlyEdit("NummerDBEdit", form);
    ui.NummerDBEdit->setVisible(false);
    ui.VoorNaamEdit = readOnlyEdit("VoorNaamEdit", form);
    ui.NaamEdit = readOnlyEdit("NaamEdit", form);
    ui.StraatEdit = readOnlyEdit("StraatEdit", form);
    ui.HsNrEdit = readOnlyEdit("HsNrEdit", form);
    ui.PcEdit = readOnlyEdit("PcEdit", form);
    ui.PlaatsEdit = readOnlyEdit("PlaatsEdit", form);
    ui.TotaalEdit = readOnlyEdit("TotaalEdit", form);
    ui.TotaalEdit->setAlignment(Qt::AlignRight);

    // Open orders have Status 0, so this filter keeps them out and typing their number does not
    // find them either.
    m_invoices->addFilter(QStringLiteral("Status"), Table::FilterOp::Greater, 0);
    if (repairNotesOnly)
        m_invoices->addFilter(QStringLiteral("Soort"), Table::FilterOp::Equal, SalesDocuments::RepairKind);
    ui.FactuurDBNavigator->drive(*m_invoices);
    connect(m_invoices, &Dataset::recordChanged, this, guardedSlot(this, &InvoiceBrowser::cursorMoved));
    connect(ui.ZoekEdit, &QLineEdit::textChanged, this, guardedSlot(this, &InvoiceBrowser::numberTyped));
}

// The block has no parent until the caller puts it in a layout. The fields move into it, so a
// second call would take them out of the first block.
QWidget *InvoiceBrowser::customerBlock() const
{
    auto *block = new QWidget;
    auto *rows = new QFormLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addRow(QStringLiteral("Naam"), FormWidgets::pair(ui.VoorNaamEdit, ui.NaamEdit, 1, 3));
    rows->addRow(QStringLiteral("Adres"), FormWidgets::pair(ui.StraatEdit, ui.HsNrEdit, 3, 1));
    rows->addRow(QStringLiteral("Plaats"), FormWidgets::pair(ui.PcEdit, ui.PlaatsEdit, 1, 3));
    return block;
}

void InvoiceBrowser::open()
{
    m_invoices->setWindowSize(2);
    m_invoices->open();
    m_invoices->first();
    // Called directly so the form is filled, or emptied when there are no invoices, whatever
    // signals opening raised.
    cursorMoved();
}

void InvoiceBrowser::close()
{
    m_invoices->close();
}

void InvoiceBrowser::numberTyped(const QString &text)
{
    if (m_following)
        return;
    if (text.isEmpty()) {
        showNothing();
        return;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    // The validator lets dots through, so the text may be no whole number: "12.5" and "1.2.3"
    // become 0, which showNumber treats as not found, while "12.0" finds 12. Below 1e15 a double
    // still holds whole numbers exactly.
    showNumber(ok && number == std::floor(number) && number < 1e15 ? number : 0);
}

void InvoiceBrowser::showNumber(double number)
{
    bool found = false;
    if (number > 0) {
        // locate moves the cursor; without the flag a recordChanged would let cursorMoved write
        // into the search field while the user types in it.
        m_following = true;
        found = m_invoices->locate(QStringLiteral("Nummer"), number);
        m_following = false;
    }
    if (found)
        showCurrent();
    else
        showNothing();
}

void InvoiceBrowser::cursorMoved()
{
    if (m_following)
        return;
    // The navigator moved: its number goes into the search field, which shows that invoice.
    const bool any = m_invoices->isActive() && !m_invoices->isEmpty();
    const QString number =
        any ? QString::number(m_invoices->field(QStringLiteral("Nummer")).asInteger()) : QString();
    ui.NummerDBEdit->setText(number);
    // setText emits textChanged, and without the flag numberTyped would look up the record the
    // cursor is already on.
    m_following = true;
    ui.ZoekEdit->setText(number);
    m_following = false;
    if (any)
        showCurrent();
    else
        showNothing();
}

void InvoiceBrowser::showCurrent()
{
    Invoice invoice;
    invoice.number = m_invoices->field(QStringLiteral("Nummer")).asInteger();
    invoice.klant = m_invoices->field(QStringLiteral("Klant")).asInteger();
    invoice.soort = m_invoices->field(QStringLiteral("Soort")).asString();
    invoice.bedrag = Money::fromDouble(m_invoices->field(QStringLiteral("Bedrag")).asFloat());
    m_shown = invoice;
    ui.NummerDBEdit->setText(QString::number(invoice.number));
    ui.FactuurDBNavigator->setPosition(m_invoices->bof(), m_invoices->eof());

    const QList<SqlRow> customer =
        m_db->select(QStringLiteral("SELECT \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", \"Plaats\" "
                                    "FROM \"KLANT\" WHERE \"Nummer\" = ?"),
                     {invoice.klant});
    // Must keep the order of the columns selected above, since values are matched by index.
    const QList<QLineEdit *> block{ui.VoorNaamEdit, ui.NaamEdit, ui.StraatEdit,
                                   ui.HsNrEdit,     ui.PcEdit,   ui.PlaatsEdit};
    for (int i = 0; i < block.size(); ++i)
        block[i]->setText(customer.isEmpty() ? QString() : customer.first().value(i).toString());
    // The invoice still counts as shown when its customer is not in KLANT; only the name field
    // says so.
    if (customer.isEmpty())
        ui.NaamEdit->setText(NotACustomer);
    ui.TotaalEdit->setText(DutchFormat::amount(invoice.bedrag.toDouble(), 2, m_amountThousands));
    emit shownChanged();
}

void InvoiceBrowser::showNothing()
{
    m_shown.reset();
    for (QLineEdit *edit :
         {ui.VoorNaamEdit, ui.NaamEdit, ui.StraatEdit, ui.HsNrEdit, ui.PcEdit, ui.PlaatsEdit, ui.TotaalEdit})
        edit->clear();
    // Listeners must hear this too, or the payment form would keep showing the previous invoice's
    // figures.
    emit shownChanged();
}

void InvoiceBrowser::reshow()
{
    if (!m_shown)
        return;
    // Copied before the refresh, because a recordChanged raised by it would let cursorMoved
    // replace m_shown. An invoice that can no longer be found ends in showNothing.
    const int number = m_shown->number;
    m_invoices->refresh();
    showNumber(number);
}
