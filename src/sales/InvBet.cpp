/*
 * Lets the user look up an invoice, see what was paid on it and replace that total. InvoiceBrowser
 * creates the search and customer fields, follows the cursor and emits shownChanged; showPayment
 * answers by reading the stored payment into m_shownPayment. That copy is also the baseline handed
 * to replaceTotal on saving, so a total changed in between is noticed instead of overwritten.
 * setEditing switches between browsing and typing, and holds the invoice in place while an amount
 * is entered.
 */
#include "sales/InvBet.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/InvoiceBrowser.h"
#include "sales/ZknFact.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QString shownAmount(Money amount)
{
    return DutchFormat::amount(amount.toDouble(), 2, true);
}

} // namespace

// The chosen text itself goes to replaceTotal as the payment kind. setEditing(false) returns to
// the first entry, so changing the order changes the default.
const QStringList TInvoerenbetalingenForm::Betaalwijzen{
    QStringLiteral("Kontant"), QStringLiteral("Pin"),    QStringLiteral("Creditcard"),
    QStringLiteral("Bank"),    QStringLiteral("Giro"),   QStringLiteral("Kassa"),
    QStringLiteral("Kadobon"), QStringLiteral("Cheque"), QStringLiteral("Verzekering")};

TInvoerenbetalingenForm::TInvoerenbetalingenForm()
    : TInvoerenbetalingenForm(*RovenaDataModule->RovenaDataBase)
{
}

// The browser's constructor fills the InvoiceBrowserControls base of this form, so ZoekEdit,
// TotaalEdit and the others can be laid out below only because it has already run in the
// initializer list.
TInvoerenbetalingenForm::TInvoerenbetalingenForm(Database &database)
    : m_db(&database), m_browser(new InvoiceBrowser(database, this, *this, true))
{
    using FormWidgets::button;
    using FormWidgets::named;
    setObjectName(QStringLiteral("InvoerenbetalingenForm"));
    setWindowTitle(QStringLiteral("Invoeren betalingen"));
    setHelpContext(this, 80);

    const auto figure = [this](const char *name) {
        auto *edit = named(new QLineEdit(this), name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    BetaaldEdit = figure("BetaaldEdit");
    BetaalwijzeoudEdit = figure("BetaalwijzeoudEdit");
    BetaalwijzeoudEdit->setAlignment(Qt::AlignLeft);
    OpenstaandEdit = figure("OpenstaandEdit");
    BetalingEdit = named(new AmountEdit(this), "BetalingEdit");
    BetaalwijzeComboBox = named(new QComboBox(this), "BetaalwijzeComboBox");
    BetaalwijzeComboBox->addItems(Betaalwijzen);
    ZoekenBitBtn = button("ZoekenBitBtn", QStringLiteral("  &Zoeken"), this);
    WijzigenBitBtn = button("WijzigenBitBtn", QStringLiteral("&Wijzigen"), this);
    OpslaanBitBtn = button("OpslaanBitBtn", QStringLiteral("&Opslaan"), this);
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    auto *rows = new QFormLayout;
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(ZoekEdit);
    numberRow->addWidget(ZoekenBitBtn);
    numberRow->addWidget(FactuurDBNavigator);
    numberRow->addWidget(NummerDBEdit);
    rows->addRow(QStringLiteral("Factuurnummer"), numberRow);
    rows->addRow(m_browser->customerBlock());
    rows->addRow(QStringLiteral("Totaal bedrag"), TotaalEdit);
    rows->addRow(QStringLiteral("Betaald"),
                 FormWidgets::pair(BetaaldEdit, QStringLiteral("Betaalwijze"), BetaalwijzeoudEdit));
    rows->addRow(QStringLiteral("Nog te voldoen"), OpenstaandEdit);
    rows->addRow(QStringLiteral("Totaal betaald"),
                 FormWidgets::pair(BetalingEdit, QStringLiteral("Betaalwijze"), BetaalwijzeComboBox));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {WijzigenBitBtn, OpslaanBitBtn, AnnulerenBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);

    using Self = TInvoerenbetalingenForm;
    connect(m_browser, &InvoiceBrowser::shownChanged, this, guardedSlot(this, &Self::showPayment));
    connect(ZoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::ZoekenBitBtnClick));
    connect(WijzigenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::WijzigenBitBtnClick));
    connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::OpslaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::AnnulerenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &Self::reject);

    // The signal is connected and the buttons are in their browsing state before open() shows the
    // first invoice, whose shownChanged then loads the payment and enables "&Wijzigen".
    setEditing(false);
    m_browser->open();
}

TInvoerenbetalingenForm::~TInvoerenbetalingenForm()
{
    // The browser is a child object and is destroyed only after this class's members are gone. A
    // shownChanged emitted that late would run showPayment on a half-destroyed form.
    m_browser->disconnect(this);
}

// An invoice of 100,00 with 40,00 paid shows 60,00 still open; one paid beyond its amount shows a
// negative figure. Without an invoice the three fields are emptied and no baseline is left, which
// makes a save do nothing.
void TInvoerenbetalingenForm::showPayment()
{
    const auto &invoice = m_browser->shown();
    m_shownPayment.reset();
    if (invoice)
        m_shownPayment = InvoicePayments::stored(*m_db, invoice->number);
    BetaaldEdit->setText(m_shownPayment ? shownAmount(m_shownPayment->paid) : QString());
    BetaalwijzeoudEdit->setText(m_shownPayment ? m_shownPayment->kind : QString());
    OpenstaandEdit->setText(invoice ? shownAmount(invoice->bedrag - m_shownPayment->paid) : QString());
    // After a failed save this runs while typing goes on, and "&Wijzigen" must then stay disabled.
    if (!m_editing)
        WijzigenBitBtn->setEnabled(invoice.has_value());
}

void TInvoerenbetalingenForm::setEditing(bool editing)
{
    m_editing = editing;
    // While a payment is typed the invoice stays where it is.
    for (QWidget *w : {static_cast<QWidget *>(ZoekEdit), static_cast<QWidget *>(ZoekenBitBtn),
                       static_cast<QWidget *>(FactuurDBNavigator), static_cast<QWidget *>(AfsluitenBitBtn)})
        w->setEnabled(!editing);
    WijzigenBitBtn->setEnabled(!editing && m_browser->shown().has_value());
    OpslaanBitBtn->setEnabled(editing);
    AnnulerenBitBtn->setEnabled(editing);
    BetalingEdit->setEnabled(editing);
    BetaalwijzeComboBox->setEnabled(editing);
    // Emptied on leaving, so a change starts with a blank amount and the first payment kind, not
    // with the stored values.
    if (!editing) {
        BetalingEdit->clear();
        BetaalwijzeComboBox->setCurrentIndex(0);
    }
}

void TInvoerenbetalingenForm::ZoekenBitBtnClick()
{
    auto lookUp = ModalForms::create<TZoekenFactuurForm>(*m_db, 0);
    ModalForms::show(lookUp.get());
    // Setting the text is enough: textChanged makes the browser find and show the invoice.
    if (lookUp->Geselecteerd)
        ZoekEdit->setText(QString::number(lookUp->GekozenFactuur));
}

void TInvoerenbetalingenForm::WijzigenBitBtnClick()
{
    const auto &invoice = m_browser->shown();
    if (!invoice)
        return;
    // Asked before the typing starts; a receipt found only on saving arrives there as
    // OnTillReceipt.
    if (const auto receipt = InvoicePayments::openTillReceipt(*m_db, invoice->number)) {
        Prompts::error(InvoicePayments::onTillReceiptMessage(invoice->number, *receipt,
                                                             InvoicePayments::PaymentRefused));
        return;
    }
    setEditing(true);
    BetalingEdit->setFocus(Qt::OtherFocusReason);
}

void TInvoerenbetalingenForm::OpslaanBitBtnClick()
{
    const auto &invoice = m_browser->shown();
    if (!m_editing || !invoice || !m_shownPayment)
        return;
    // The amount is the new total, not an addition: with 50,00 stored, typing 75,00 leaves 75,00
    // paid. An empty field counts as 0, whereas text that gives no amount is refused and editing
    // goes on.
    std::optional<double> typed = BetalingEdit->text().trimmed().isEmpty() ? 0.0 : BetalingEdit->amount();
    if (!typed) {
        Prompts::information(QStringLiteral("Ongeldige Waarde!"));
        BetalingEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int number = invoice->number;
    bool saved = false;
    try {
        saved = InvoicePayments::replaceTotal(*m_db, number, *m_shownPayment, Money::fromDouble(*typed),
                                              BetaalwijzeComboBox->currentText());
    } catch (const InvoicePayments::OnTillReceipt &refused) {
        // Shown once the transaction is gone; the till pays the invoice, the typing goes.
        Prompts::error(refused.message());
        setEditing(false);
        showPayment();
        return;
    }
    // Say 50,00 was shown and the till has since added 25,00: showPayment reads 75,00 and makes it
    // the new baseline, so a second save is compared with that. Editing stays on and the typed
    // amount is kept.
    if (!saved) {
        // The transaction is gone: show the total now stored and let the user decide again.
        showPayment();
        Prompts::warning(
            QStringLiteral("Er is intussen een betaling op deze factuur geboekt; het betaalde bedrag "
                           "is nu %1. Controleer het bedrag en sla opnieuw op.")
                .arg(shownAmount(m_shownPayment ? m_shownPayment->paid : Money())));
        BetalingEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    setEditing(false);
    // Shows the invoice afresh and, through shownChanged, the payment as now stored.
    m_browser->reshow();
}

void TInvoerenbetalingenForm::AnnulerenBitBtnClick()
{
    setEditing(false);
    showPayment();
}

// The close button and Escape both reach this through reject(). During typing the first Escape
// drops the amount and leaves the dialog open; the next one closes it.
void TInvoerenbetalingenForm::done(int result)
{
    // Not while a payment is being typed: "&Afsluiten" is disabled then, and Escape cancels it first.
    if (m_editing) {
        AnnulerenBitBtnClick();
        return;
    }
    m_browser->close();
    QDialog::done(result);
}
