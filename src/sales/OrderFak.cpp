/*
 * Finishes a sale from the order form: it takes the dates, the payment and the numbers of copies,
 * records the document and prints it. The constructor makes the widgets, applies the settings and
 * then shows the document's own values, while signals keep OntvangenBedrag, GekozenBetaalwijze and
 * the copy counts level with the fields. BitBtn1Click checks, commits, passes the outcome to
 * m_form and prints; the preview commits nothing. Both get their reports from makeReport, which
 * copies the state of the dialog at that moment, so the invoice number and customer have to be set
 * before it is called.
 */
#include "sales/OrderFak.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/SqlName.h"
#include "platform/report/Preview.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/InvoicePrint.h"
#include "sales/SaleFinishing.h"
#include "sales/SalesDocuments.h"
#include "sales/VerkPart.h"
#include "sales/onword.h"
#include "sales/onworddt.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using FormWidgets::named;

namespace
{
const QString Normaal = QStringLiteral("Normaal");
const QString Credit = QStringLiteral("Credit");
const QString InvalidValue = QStringLiteral("Ongeldige waarde voor dit veld.");

// A whole number of a setting as read: empty (or no number) gives the fallback.
int copiesSetting(const RovenaSettings &ini, const RovenaIni::Key &key, int fallback)
{
    // A stored 0 is kept and does not become the fallback; for the invoice it means that nothing
    // is printed.
    return ini.readInteger(key).value_or(fallback);
}

QToolButton *spinButton(const char *name, const QString &text)
{
    auto *b = named(new QToolButton, name);
    b->setText(text);
    // A click leaves the focus in the edit, so pressing a spin button does not end the editing
    // there.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// "Aantal" and the declaration copies: a change sets the number (empty is 0), leaving the edit
// empty writes "0", and the spin buttons add one or take one off down to 0.
void wireCopies(QObject *context, DigitsEdit *edit, QToolButton *up, QToolButton *down, std::function<void(int)> set)
{
    // Fires for typing and for setText alike, so the spin buttons and readSettings only have to
    // write the text and the number follows.
    QObject::connect(edit, &QLineEdit::textChanged, context, [set](const QString &text) { set(text.toInt()); });
    QObject::connect(edit, &QLineEdit::editingFinished, context, [edit] {
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    });
    QObject::connect(up, &QToolButton::clicked, context,
                     [edit] { edit->setText(QString::number(edit->text().toInt() + 1)); });
    // From 1 this gives 0, and from 0 the qMax(0, -1) keeps it at 0. An empty field counts as 0,
    // so the other button gives 1 there.
    QObject::connect(down, &QToolButton::clicked, context,
                     [edit] { edit->setText(QString::number(qMax(0, edit->text().toInt() - 1))); });
}

} // namespace

// The first entry is the payment kind shown for a document without a payment row, so the order
// matters. The combo box is editable, so a stored kind need not be in this list.
const QStringList TOrderFaktuurForm::Betaalwijzen{
    QStringLiteral("Kontant"), QStringLiteral("Pin"),     QStringLiteral("Creditcard"),
    QStringLiteral("Bank"),    QStringLiteral("Giro"),    QStringLiteral("Kassa"),
    QStringLiteral("Kadobon"), QStringLiteral("Cheque"), QStringLiteral("Verzekering")};

TOrderFaktuurForm::TOrderFaktuurForm(TInvoerenVerkoopPartForm &form)
    : FinishingDialog(form, QStringLiteral("OrderFaktuurForm"), QStringLiteral("Aanmaken orderbevestiging / faktuur")),
      m_form(form)
{
    // Without a main menu this is false, and makeReport takes the standard layout.
    m_danTrik = Hoofdmenu && Hoofdmenu->DanTrikLayout;
    // The widgets and their connections come first because the next two steps write into them.
    // fillFields comes last because outside "Normaal" it ticks the invoice box whatever the
    // setting says.
    buildControls();
    readSettings();
    runGuarded([this] { fillFields(); });
}

TOrderFaktuurForm::~TOrderFaktuurForm()
{
    // Needed besides the call in done(), for a dialog that is destroyed without having been
    // closed.
    release();
}

void TOrderFaktuurForm::buildControls()
{
    using FormWidgets::button;
    OrdernummerEdit = figureEdit("OrdernummerEdit");
    BedragEdit = figureEdit("BedragEdit");
    FaktuurdatumMaskEdit = named(new DateEdit, "FaktuurdatumMaskEdit");
    setFirstDate(FaktuurdatumMaskEdit);
    AfleverdatumMaskEdit = named(new DateEdit, "AfleverdatumMaskEdit");
    AantalEdit = named(new DigitsEdit, "AantalEdit");
    AantalSpinUp = spinButton("AantalSpinUp", QStringLiteral("+"));
    AantalSpinDown = spinButton("AantalSpinDown", QStringLiteral("-"));
    TekstComboBox = named(new QComboBox, "TekstComboBox");
    TekstComboBox->setEditable(true);
    BetaaldEdit = named(new AmountEdit, "BetaaldEdit");
    BetaalwijzeComboBox = named(new QComboBox, "BetaalwijzeComboBox");
    BetaalwijzeComboBox->setEditable(true);
    // Filled before currentTextChanged is connected further down, so the first entry does not
    // count as a choice made; GekozenBetaalwijze gets its value in fillFields.
    BetaalwijzeComboBox->addItems(Betaalwijzen);
    BetaalwijzeComboBox->lineEdit()->setMaxLength(25);
    AantalInkVerklEdit = named(new DigitsEdit, "AantalInkVerklEdit");
    AantalInkVerklEdit->setMaxLength(2);
    AantalInkSpinUp = spinButton("AantalInkSpinUp", QStringLiteral("+"));
    AantalInkSpinDown = spinButton("AantalInkSpinDown", QStringLiteral("-"));
    LabelZwart = named(new QLabel(QStringLiteral("Aantal exemplaren inkoopverklaring t.b.v. de Btw")), "LabelZwart");
    FactuurCheckBox = named(new QCheckBox(QStringLiteral("Order direct factureren")), "FactuurCheckBox");
    BitBtn1 = button("BitBtn1", QStringLiteral("&Doorgaan/Afdrukken"), this);
    VoorbeeldBitButton = button("VoorbeeldBitButton", QStringLiteral("&Voorbeeld op scherm"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    const auto withSpin = [](QWidget *edit, QToolButton *up, QToolButton *down) {
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit);
        row->addWidget(up);
        row->addWidget(down);
        return box;
    };
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Ordernummer"), OrdernummerEdit);
    fields->addRow(QStringLiteral("Bedrag"), BedragEdit);
    fields->addRow(QStringLiteral("Datum"), FaktuurdatumMaskEdit);
    fields->addRow(QStringLiteral("Afleverdatum"), AfleverdatumMaskEdit);
    fields->addRow(QStringLiteral("Aantal"), withSpin(AantalEdit, AantalSpinUp, AantalSpinDown));
    fields->addRow(QStringLiteral("Extra tekst"), TekstComboBox);
    fields->addRow(QStringLiteral("Betaald"), BetaaldEdit);
    fields->addRow(QStringLiteral("Betaalwijze"), BetaalwijzeComboBox);
    fields->addRow(LabelZwart, withSpin(AantalInkVerklEdit, AantalInkSpinUp, AantalInkSpinDown));
    fields->addRow(FactuurCheckBox);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, VoorbeeldBitButton, AfsluitenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    wireCopies(this, AantalEdit, AantalSpinUp, AantalSpinDown, [this](int copies) { AantalFacturen = copies; });
    wireCopies(this, AantalInkVerklEdit, AantalInkSpinUp, AantalInkSpinDown,
               [this](int copies) { setDeclarationCopies(copies); });
    // A field without an amount counts as nothing paid.
    connect(BetaaldEdit, &QLineEdit::textChanged, this,
            [this] { OntvangenBedrag = Money::fromDouble(BetaaldEdit->amount().value_or(0.0)); });
    connect(BetaalwijzeComboBox, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { GekozenBetaalwijze = text; });
    for (DateEdit *edit : {FaktuurdatumMaskEdit, AfleverdatumMaskEdit})
        edit->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, guardedSlot(this, &TOrderFaktuurForm::BitBtn1Click));
    connect(VoorbeeldBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &TOrderFaktuurForm::VoorbeeldBitButtonClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TOrderFaktuurForm::AfsluitenBitBtnClick);
}

void TOrderFaktuurForm::readSettings()
{
    const RovenaSettings ini;
    // The copies that will print: 1 when the setting is missing.
    AantalFacturen = copiesSetting(ini, RovenaIni::FactuurAantal, 1);
    AantalEdit->setText(QString::number(AantalFacturen));
    FactuurCheckBox->setChecked(ini.isJa(RovenaIni::Factuur));
    const int declarations = copiesSetting(ini, RovenaIni::InkoopAantal, 0);
    // With 2 in the settings, a sale that needs the declaration starts at 2 copies with the label
    // in red, and another sale starts at 0. The label's object name changes along with its colour,
    // so it can no longer be found as "LabelZwart".
    if (m_form.InkoopverklaringNodig) {
        AantalInkVerklEdit->setText(QString::number(declarations));
        LabelZwart->setObjectName(QStringLiteral("LabelRood"));
        LabelZwart->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    } else {
        AantalInkVerklEdit->setText(QStringLiteral("0"));
    }
    // Brings this dialog's number and the order form's to what the field shows.
    setDeclarationCopies(AantalInkVerklEdit->text().toInt());
    // The logo's position and flag stay text here; invoiceData converts them.
    LogoBestand = ini.localPath(RovenaIni::Logo);
    LogoLinks = ini.read(RovenaIni::LogoLinks);
    LogoBoven = ini.read(RovenaIni::LogoBoven);
    LogoOpVervolgFakt = ini.read(RovenaIni::LogoOpVervolgFakt);
}

void TOrderFaktuurForm::fillFields()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    const QString mode = m_form.mode();
    // Starts as the order's number; BitBtn1Click replaces it once an invoice number has been
    // taken.
    m_documentNumber = m_form.OrderNummer;
    m_posted = SalesDocuments::isPosted(db, m_documentNumber);
    OrdernummerEdit->setText(QString::number(m_form.OrderNummer));
    // The amount after discounts: a total of 500 with 50 off shows 450.
    BedragEdit->setText(DutchFormat::amount((m_form.TotaalPrijs - m_form.TotaalKorting).toDouble()));

    const QList<SqlRow> payment =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?").arg(q("Bedrag"), q("Betaalwijze"), q("BETAAL"),
                                                                          q("FactuurNr")),
                  {m_documentNumber});
    // Without a payment row nothing is paid yet and the first payment kind is proposed.
    OntvangenBedrag = payment.isEmpty() ? Money() : Money::fromDouble(payment.first().value(0).toDouble());
    GekozenBetaalwijze = payment.isEmpty() ? Betaalwijzen.first() : payment.first().value(1).toString();
    BetaalwijzeComboBox->setEditText(GekozenBetaalwijze);
    // setValue can fire textChanged, whose handler overwrites OntvangenBedrag with the amount read
    // back from the text. The stored amount is held aside and put back afterwards, so an untouched
    // field hands on exactly what was read from the database.
    const Money paid = OntvangenBedrag;
    BetaaldEdit->setValue(paid.toDouble());
    OntvangenBedrag = paid;
    // The payment as the user was shown it. After a refused commit, BitBtn1Click compares it with
    // the stored one to see whether a payment was recorded meanwhile.
    m_paidShown = paid;

    fillExtraTexts(db, TekstComboBox);

    // A normal sale takes its dates from the order form. In the other modes the document already
    // has its number: its stored dates are shown, and the number goes to NieuwFactuurNummer, which
    // is where invoiceData looks for it in those modes.
    if (mode == Normaal) {
        FaktuurdatumMaskEdit->setDate(m_form.FactuurDatum);
        AfleverdatumMaskEdit->setDate(m_form.AfleverDatum);
    } else {
        showStoredDates(db, m_documentNumber, FaktuurdatumMaskEdit, AfleverdatumMaskEdit);
        FactuurCheckBox->setChecked(true);
        m_form.NieuwFactuurNummer = m_documentNumber;
    }
    // In a credit the invoice date, the extra text and the number of copies stay open to change.
    if (mode == Credit)
        for (QWidget *w : std::initializer_list<QWidget *>{AfleverdatumMaskEdit, BetaaldEdit, BetaalwijzeComboBox,
                                                           AantalInkVerklEdit, AantalInkSpinUp, AantalInkSpinDown,
                                                           FactuurCheckBox})
            w->setEnabled(false);
    // A posted document is only reprinted: what it shows cannot change.
    if (m_posted)
        for (QWidget *w : std::initializer_list<QWidget *>{FaktuurdatumMaskEdit, AfleverdatumMaskEdit, BetaaldEdit,
                                                           BetaalwijzeComboBox, FactuurCheckBox})
            w->setEnabled(false);
}

// The order form's number is written at once, not when the dialog is accepted. Leaving without
// finishing therefore has to put it back to 0, which AfsluitenBitBtnClick and done() do.
void TOrderFaktuurForm::setDeclarationCopies(int copies)
{
    AantalInkVerkl = copies;
    m_form.AantalInkoopverklaringen = copies;
}

bool TOrderFaktuurForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == FaktuurdatumMaskEdit || watched == AfleverdatumMaskEdit))
        static_cast<QLineEdit *>(watched)->selectAll();
    // An invalid date is reported and gets the focus back. The test on visibility keeps a dialog
    // that is closing from raising the message. A popup or a switch to another window also takes
    // the focus, but the user has not left the field then. An empty date passes here; BitBtn1Click
    // checks both dates again.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        (watched == FaktuurdatumMaskEdit || watched == AfleverdatumMaskEdit)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *edit = static_cast<DateEdit *>(watched);
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !edit->text().trimmed().isEmpty() && !edit->hasValidDate()) {
            Prompts::error(InvalidValue);
            edit->setFocus(Qt::OtherFocusReason);
        }
    }
    // The filter only watches: the event still goes the usual way.
    return QDialog::eventFilter(watched, event);
}

// Gathers what the report needs into one value, so a report already made does not change with the
// fields.
InvoiceData TOrderFaktuurForm::invoiceData() const
{
    InvoiceData data;
    data.documentNumber = m_documentNumber;
    // m_storedCustomer is read back after the commit. While it is 0, as for a preview beforehand,
    // the order form's customer is used.
    data.customerNumber = m_storedCustomer != 0 ? m_storedCustomer : m_form.customerNumber();
    data.orderNumber = m_form.OrderNummer;
    // For a normal sale this is the number the commit returned, in the other modes the one
    // fillFields put in the order form.
    data.invoiceNumber = m_form.mode() == Normaal ? m_invoiceTaken : m_form.NieuwFactuurNummer;
    data.invoiced = FactuurCheckBox->isChecked();
    data.throughDelivery = m_form.throughDelivery();
    data.mode = m_form.mode();
    data.factuurDatum = FaktuurdatumMaskEdit->date();
    data.afleverDatum = AfleverdatumMaskEdit->date();
    data.ontvangenBedrag = OntvangenBedrag;
    data.betaalwijze = BetaalwijzeComboBox->currentText();
    data.tekst = TekstComboBox->currentText();
    data.exemplaar = Exemplaar;
    data.logoBestand = LogoBestand;
    // A position that is empty or no number becomes 0. The flag below is on only for exactly "JA",
    // in capitals.
    data.logoLinks = LogoLinks.trimmed().toInt();
    data.logoBoven = LogoBoven.trimmed().toInt();
    data.logoOpVervolgFakt = LogoOpVervolgFakt == QLatin1String("JA");
    return data;
}

// Each call takes the fields and Exemplaar as they are at that moment and hands the new report
// over to the caller.
std::unique_ptr<InvoiceReport> TOrderFaktuurForm::makeReport() const
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    if (m_danTrik)
        return std::make_unique<TFaktuurDanTrikQuickReport>(db, invoiceData());
    return std::make_unique<TFaktuurQuickReport>(db, invoiceData());
}

// The order of the steps matters: check, commit, then print. A failure up to and including the
// commit returns before anything is printed, and a printing failure no longer undoes the sale.
void TOrderFaktuurForm::BitBtn1Click()
{
    if (!datesAreValid({FaktuurdatumMaskEdit, AfleverdatumMaskEdit}, InvalidValue))
        return;
    // A setting the layout cannot read stops the step before anything is written.
    if (AantalFacturen > 0) {
        InvoiceSettings settings;
        // Read here only to find out whether it can be read. With no copies to print the layout is
        // not needed, so the check is passed over.
        const Result read = InvoiceSettings::read(settings, !m_danTrik);
        if (!read.ok) {
            Prompts::error(read.message);
            return;
        }
    }
    // A posted document skips the commit and goes straight on to printing.
    if (!m_posted) {
        SaleFinishing::Finish finish;
        finish.documentNumber = m_documentNumber;
        // In the other modes the box is ticked too, by fillFields, so the mode has to be tested as
        // well: only a normal sale asks for a new invoice.
        finish.invoiceNow = m_form.mode() == Normaal && FactuurCheckBox->isChecked();
        finish.datum = FaktuurdatumMaskEdit->date();
        finish.afleverdatum = AfleverdatumMaskEdit->date();
        finish.paid = OntvangenBedrag;
        finish.paymentKind = GekozenBetaalwijze;
        finish.loaded = m_form.loaded();
        finish.paidShown = m_paidShown;
        try {
            m_invoiceTaken = SaleFinishing::commit(*RovenaDataModule->RovenaDataBase, finish);
        } catch (const SalesDocuments::FinishedElsewhere &gone) {
            // Nothing is left to finish here: the order form shows what is there now.
            finishedElsewhere(gone);
            return;
        } catch (const SalesDocuments::DocumentRefused &refused) {
            Prompts::error(refused.message());
            // A payment stored meanwhile is shown, for the user to decide again.
            const Money stored = SaleFinishing::storedPayment(*RovenaDataModule->RovenaDataBase, m_documentNumber);
            // Say 0 was shown and 50 has been stored since: the field, OntvangenBedrag and
            // m_paidShown all become 50, so the next attempt starts from 50. OntvangenBedrag is
            // set after setValue, because the field's signal would overwrite it.
            if (stored != m_paidShown) {
                BetaaldEdit->setValue(stored.toDouble());
                OntvangenBedrag = stored;
                m_paidShown = stored;
            }
            return;
        } catch (const DatabaseError &error) {
            Prompts::error(error.message());
            return;
        }
        // 0 means that no invoice was made and the document keeps its number. Otherwise
        // m_documentNumber has to move on here, because the customer is read by it just below and
        // the printed report carries it.
        if (m_invoiceTaken != 0) {
            m_form.DirectFactureren = true;
            m_form.NieuwFactuurNummer = m_invoiceTaken;
            m_documentNumber = m_invoiceTaken;
        }
        // A merge on another workstation since the header was written moved the document on.
        m_storedCustomer =
            SalesDocuments::headerCustomer(*RovenaDataModule->RovenaDataBase, m_documentNumber);
    }
    // Passed back only at this point, so a refused commit leaves the order form's dates as they
    // were.
    m_form.FactuurDatum = FaktuurdatumMaskEdit->date();
    m_form.AfleverDatum = AfleverdatumMaskEdit->date();
    // Has to be set before accept(), because done() puts the declaration copies at 0 for a dialog
    // that is not Afgerond.
    Afgerond = true;
    // The sale is recorded: whatever the printer does, the dialog closes and the order form goes on.
    try {
        printCopies();
    } catch (const std::exception &error) {
        Prompts::error(QString::fromUtf8(error.what()));
    }
    accept();
}

void TOrderFaktuurForm::printCopies()
{
    // The counter is a member because invoiceData copies it into the report: each copy is laid out
    // on its own and carries its number, so 3 copies give 1, 2 and 3. With AantalFacturen at 0
    // nothing is printed.
    for (Exemplaar = 1; Exemplaar <= AantalFacturen; ++Exemplaar) {
        std::unique_ptr<InvoiceReport> report = makeReport();
        Result result;
        const std::shared_ptr<ReportDocument> document = report->layOutDocument(result);
        // Printing replaces the result of the layout only when that succeeded, so the test below
        // covers both steps.
        if (result.ok)
            result = InvoicePrint::print(*document);
        // The first failure ends the run, so the user gets one message and not one for each copy
        // left.
        if (!result.ok) {
            Prompts::error(result.message);
            break;
        }
        // A copy that printed can still come with a message, which is shown without stopping the
        // run.
        if (!result.message.isEmpty())
            Prompts::information(result.message);
    }
    Exemplaar = 1;
}

void TOrderFaktuurForm::VoorbeeldBitButtonClick()
{
    Exemplaar = 1;
    // The earlier preview window has to go before makeReport's result replaces the report it was
    // opened on. If loading fails, no new window is made and the new report stays until the next
    // release().
    release();
    m_preview = makeReport();
    const Result loaded = m_preview->load();
    if (!loaded.ok) {
        Prompts::error(loaded.message);
        return;
    }
    m_previewForm = new TOrviconPreviewForm;
    // The global is pointed at the new window before ToonVoorbeeld is called; release() clears it
    // again.
    OrviconPreviewForm = m_previewForm;
    ToonVoorbeeld(*m_preview);
}

void TOrderFaktuurForm::AfsluitenBitBtnClick()
{
    setDeclarationCopies(0);
    reject();
}

// QDialog sends accept(), reject() and the closing of the window through here, so a sale left
// unfinished in one of these ways drops its declaration copies and the preview is cleaned up in
// one place.
void TOrderFaktuurForm::done(int result)
{
    if (!Afgerond)
        setDeclarationCopies(0);
    release();
    QDialog::done(result);
}

void TOrderFaktuurForm::release()
{
    // The window is deleted before the report it was opened on. The global is cleared only while
    // it still points to this dialog's window, so a preview opened elsewhere keeps its pointer.
    // This runs from done() and again from the destructor, so it has to cope with nothing being
    // left.
    if (m_previewForm) {
        if (OrviconPreviewForm == m_previewForm)
            OrviconPreviewForm = nullptr;
        delete m_previewForm.data();
    }
    m_preview.reset();
}
