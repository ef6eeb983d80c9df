/*
 * Edits the till settings held in an ini file and shows a grid of till buttons painted from a
 * database table. Most settings travel between record and control through the binder; the radio
 * pairs, the comma box and the tolerance are moved by hand, read in showSpecialValues and written
 * in save. Keys are registered while the pages are built, before the record becomes the form's
 * source. Saving checks everything first, then fills the record and posts it once. The grid stands
 * apart from this: a click opens a dialog, after which the table is read again.
 */
#include "cashoffice/KasPar.h"

#include "cashoffice/KasKnop.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordSource.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/WindowsColour.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{

// The exact words stored in the ini file. They are compared case-sensitively, so "ja" does not
// count as Ja.
const QString Ja = QStringLiteral("JA");
const QString Nee = QStringLiteral("NEE");
const QString ToleranceMask = QStringLiteral("#####0.00");

// Display, rewriting and saving share this one parser, so a text accepted by one is accepted by
// the others.
std::optional<double> tolerance(const QString &text)
{
    return DutchFormat::parseAmount(text);
}

QString notANumber(const QString &text)
{
    return QStringLiteral("'%1' is geen geldig getal.").arg(text.trimmed());
}

// Created without a parent; the layout it is put in gives it one.
QRadioButton *radio(const char *name, const QString &caption)
{
    return named(new QRadioButton(caption), name);
}

QCheckBox *box(const char *name, const QString &caption)
{
    return named(new QCheckBox(caption), name);
}

} // namespace

// The order matters: the pages exist before the build methods fill them, the keys and bindings
// exist before setSource, and the table is open before paintButtons reads it.
TKassaParametersForm::TKassaParametersForm()
    : KassaGrpTable(RovenaDataModule->KassaGrpTable(this)),
      m_settings(new IniRecord(RovenaSettings().fileName(), this))
{
    present("KassaParametersForm", QStringLiteral("Kassa parameters"), 0, OnClose::Delete);

    KassaPageControl = named(new QTabWidget, "KassaPageControl");
    AlgemeenTabSheet = named(new QWidget, "AlgemeenTabSheet");
    GroepenTabSheet = named(new QWidget, "GroepenTabSheet");
    BetaalwijzeTabSheet = named(new QWidget, "BetaalwijzeTabSheet");
    KassaPageControl->addTab(AlgemeenTabSheet, QStringLiteral("Algemeen"));
    KassaPageControl->addTab(GroepenTabSheet, QStringLiteral("Groepen"));
    KassaPageControl->addTab(BetaalwijzeTabSheet, QStringLiteral("Betaalwijze"));
    buildAlgemeen();
    buildGroepen();

    auto *panel = new QVBoxLayout(GegevensPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(KassaPageControl);
    auto *buttons = new QHBoxLayout;
    editButtons().addTo(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GegevensPanel);
    layout->addLayout(buttons);

    // The binder does not know the hand-kept controls, so they must be shown again whenever the
    // record is reloaded.
    connect(m_settings, &RecordSource::reloaded, this, &TKassaParametersForm::showSpecialValues);
    // Without this the form's eventFilter would not see the cursor leave the field, and the
    // tolerance would be checked only on saving.
    AfwijkingEdit->installEventFilter(this);

    setSource(m_settings);
    showSpecialValues();
    enterState(State::Browsing);
    KassaPageControl->setCurrentWidget(AlgemeenTabSheet);

    KassaGrpTable->open();
    paintButtons();
}

TKassaParametersForm::~TKassaParametersForm() = default;

// Keys whose control is bound are registered right where the control is made. The names kept in
// members belong to values that showSpecialValues and save move themselves.
void TKassaParametersForm::buildAlgemeen()
{
    using namespace RovenaIni;
    m_touch = addKey(*m_settings, KassaTouch);
    m_aanmelden = addKey(*m_settings, KassaAanmelden);
    m_komma = addKey(*m_settings, KassaKomma);
    m_afwijking = addKey(*m_settings, KassaAfwijking);
    // The repair ticket prints the logo by its own key; this form keeps the two alike.
    m_werkplaatsLogo = addKey(*m_settings, WerkplaatsLogoOpBon);

    auto *devices = named(new QGroupBox(QStringLiteral("Randapparatuur")), "RandapparatuurGroupBox");
    FormRows deviceRows(devices, &binder());
    // Qt makes radio buttons with the same parent exclusive. A group box of its own keeps this
    // pair independent of the log-on pair.
    auto *variant = named(new QGroupBox(QStringLiteral("Afrekensoort")), "AfrekensoortGroupBox");
    auto *variantLayout = new QVBoxLayout(variant);
    ToetsenbordRadioButton = radio("ToetsenbordRadioButton", QStringLiteral("Toetsenbord"));
    TouchscreenRadioButton = radio("TouchscreenRadioButton", QStringLiteral("Touchscreen"));
    variantLayout->addWidget(ToetsenbordRadioButton);
    variantLayout->addWidget(TouchscreenRadioButton);
    deviceRows.span().row(QString(), variant);
    LogoOpBonCheckBox =
        deviceRows.span().field(box("LogoOpBonCheckBox", QStringLiteral("Logo afdrukken op bon")), QString(),
                                addKey(*m_settings, KassaLogoOpBon), Ja, Nee);
    HandterminalCheckBox =
        deviceRows.span().field(box("HandterminalCheckBox", QStringLiteral("Handterminal")), QString(),
                                addKey(*m_settings, KassaHandterminal), Ja, Nee);

    auto *cashUp = named(new QGroupBox(QStringLiteral("Kasopmaak")), "KasopmaakGroupBox");
    FormRows cashUpRows(cashUp, &binder());
    KasopmaakBonCheckBox =
        cashUpRows.span().field(box("KasopmaakBonCheckBox", QStringLiteral("Verslag op bonprinter")),
                                QString(), addKey(*m_settings, KassaKasopmaakBon), Ja, Nee);
    // No key is passed, so the binder leaves this field alone: a stored text that is no number
    // must still be shown as it stands.
    AfwijkingEdit =
        cashUpRows.field(FormRows::amount("AfwijkingEdit"), QStringLiteral("Toegestane afwijking"));
    AfwijkingEdit->setAlignment(Qt::AlignRight);

    auto *logOn = named(new QGroupBox(QStringLiteral("Aanmelden")), "AanmeldenGroupBox");
    FormRows logOnRows(logOn, &binder());
    OpAanvraagRadioButton = radio("OpAanvraagRadioButton", QStringLiteral("Op aanvraag"));
    NaIedereTransactieRadioButton =
        radio("NaIedereTransactieRadioButton", QStringLiteral("Na iedere transactie"));
    logOnRows.span().row(QString(), OpAanvraagRadioButton);
    logOnRows.span().row(QString(), NaIedereTransactieRadioButton);
    GrafischAanmeldenCheckBox =
        logOnRows.span().field(box("GrafischAanmeldenCheckBox", QStringLiteral("Grafisch aanmeldscherm")),
                               QString(), addKey(*m_settings, KassaAanmeldenGrafisch), Ja, Nee);

    auto *comma = named(new QGroupBox(QStringLiteral("Komma")), "KommaGroupBox");
    KommaCheckBox = box("KommaCheckBox", QStringLiteral("Komma gebruiken bij invoer ?"));
    // The null binder means the row only lays out the box. Its value is handled by hand because an
    // absent setting has to show as ticked.
    FormRows(comma, nullptr).span().row(QString(), KommaCheckBox);

    auto *receipt = named(new QGroupBox(QStringLiteral("Kassabon")), "KassabonGroupBox");
    AantalBonnenEdit = FormRows(receipt, &binder())
                           .field(FormRows::digits("AantalBonnenEdit", 1, true),
                                  QStringLiteral("Aantal bonnen"), addKey(*m_settings, KassaAantalNotas));
    AantalBonnenEdit->setMaximumWidth(40);

    auto *ledger = named(new QGroupBox(QStringLiteral("Grootboek")), "GrootboekGroupBox");
    RekNrKassaEdit = FormRows(ledger, &binder())
                         .field(FormRows::digits("RekNrKassaEdit", 0, true),
                                QStringLiteral("Rekeningnr. Kassa"), addKey(*m_settings, KassaRekNrKassa));

    auto *page = new QGridLayout(AlgemeenTabSheet);
    page->addWidget(devices, 0, 0, 2, 1);
    page->addWidget(cashUp, 0, 1);
    page->addWidget(logOn, 1, 1);
    page->addWidget(comma, 2, 0);
    page->addWidget(receipt, 2, 1);
    page->addWidget(ledger, 3, 0);
    // The empty last row takes up the spare height, so the groups stay together at the top.
    page->setRowStretch(4, 1);
}

void TKassaParametersForm::buildGroepen()
{
    auto *page = new QVBoxLayout(GroepenTabSheet);
    page->addWidget(new QLabel(QStringLiteral("Druk op een toets om de eigenschappen in te stellen")));
    auto *grid = new QGridLayout;
    for (int row = 1; row <= 7; ++row)
        for (int column = 1; column <= 3; ++column) {
            // The number is both the key in Buttons and the value looked up from the table's Knop
            // field. Row 2, column 3 gives 23, placed at grid cell (1, 2) because the layout
            // counts from zero.
            const int knop = 10 * row + column;
            auto *button = new QPushButton;
            button->setObjectName(QStringLiteral("Button%1").arg(knop));
            button->setMinimumSize(150, 40);
            // Push buttons in a QDialog are auto-default, so without this Enter could press a grid
            // button.
            button->setAutoDefault(false);
            // knop is captured by value: the loop variable is gone by the time the button is
            // clicked.
            connect(button, &QPushButton::clicked, this, guardedSlot([this, knop] { ButtonClick(knop); }));
            grid->addWidget(button, row - 1, column - 1);
            Buttons.insert(knop, button);
        }
    page->addLayout(grid);
    page->addStretch();
}

// The counterpart of the setValue calls in save; a change to how a value is stored there has to be
// made here as well.
void TKassaParametersForm::showSpecialValues()
{
    // Only an exact JA selects the touchscreen; a missing or unknown value shows as the keyboard.
    const bool touch = m_settings->text(m_touch) == Ja;
    TouchscreenRadioButton->setChecked(touch);
    ToetsenbordRadioButton->setChecked(!touch);
    // The same rule: whatever is not TRANSACTIE shows as logging on at request.
    const bool perTransaction = m_settings->text(m_aanmelden) == QLatin1String("TRANSACTIE");
    NaIedereTransactieRadioButton->setChecked(perTransaction);
    OpAanvraagRadioButton->setChecked(!perTransaction);
    // The default is the other way round here: only NEE clears the box, so a missing value shows
    // it ticked.
    KommaCheckBox->setChecked(m_settings->text(m_komma) != Nee);
    // A stored value that is no number is shown as it stands; saving refuses it.
    const QString stored = m_settings->text(m_afwijking);
    const std::optional<double> value = tolerance(stored);
    AfwijkingEdit->setText(value ? DutchFormat::formatFloat(ToleranceMask, *value) : stored);
}

void TKassaParametersForm::paintButtons()
{
    // Every button goes back to its bare number and the standard colour first, so one whose row
    // has disappeared from the table does not keep its old text.
    for (auto it = Buttons.cbegin(); it != Buttons.cend(); ++it) {
        it.value()->setText(QString::number(it.key()));
        WindowsColour::paintButton(it.value(), WindowsColour::ButtonFace, 0);
    }
    // Fetches the rows anew, so that changes made in the button dialog show up.
    KassaGrpTable->refresh();
    for (KassaGrpTable->first(); !KassaGrpTable->eof(); KassaGrpTable->next()) {
        // A Knop that is not on the grid, such as 14, yields a null pointer and its row is
        // skipped.
        QPushButton *button = Buttons.value(KassaGrpTable->field(QStringLiteral("Knop")).asInteger());
        if (!button)
            continue;
        // Shortcut A with text Koffie reads "(A) Koffie". Both values go into one arg call, so a
        // "%1" or "%2" inside a stored text is not replaced in turn.
        button->setText(
            QStringLiteral("(%1) %2").arg(KassaGrpTable->field(QStringLiteral("Sneltoets")).asString(),
                                          KassaGrpTable->field(QStringLiteral("KnopTekst")).asString()));
        WindowsColour::paintButton(button, KassaGrpTable->field(QStringLiteral("KnopKleur")).asLargeInt(),
                                   KassaGrpTable->field(QStringLiteral("TekstKleur")).asLargeInt());
    }
}

void TKassaParametersForm::ButtonClick(int knop)
{
    GekozenKnop = knop;
    {
        // The inner block destroys the dialog before the grid is painted again. The dialog's
        // result is not looked at, so the repaint follows a cancelled dialog as well.
        auto dialog = ModalForms::create<TKassaGroepenKnoppenForm>(GekozenKnop);
        ModalForms::show(dialog.get());
    }
    paintButtons();
}

// Returns false so that a check can end with "return refuse(...)". The tab comes forward before
// the focus is set, since the field may be on a hidden page. The page is fixed: a field on another
// tab would need its own page passed in.
bool TKassaParametersForm::refuse(const QString &message, QWidget *field)
{
    Prompts::error(message);
    KassaPageControl->setCurrentWidget(AlgemeenTabSheet);
    field->setFocus();
    return false;
}

// The field's text is replaced by the value in the two-decimal mask, so further decimals are gone
// before save reads the text again. Repeating the call on an already rewritten text changes
// nothing.
bool TKassaParametersForm::rewriteTolerance()
{
    const std::optional<double> value = tolerance(AfwijkingEdit->text());
    if (!value)
        return refuse(notANumber(AfwijkingEdit->text()), AfwijkingEdit);
    AfwijkingEdit->setText(DutchFormat::formatFloat(ToleranceMask, *value));
    return true;
}

bool TKassaParametersForm::eventFilter(QObject *watched, QEvent *event)
{
    // The tolerance is rewritten, or refused, when the cursor leaves it for another field; going to
    // "&Opslaan" checks it there once, "&Annuleren" drops it, and a closing form checks nothing.
    if (watched == AfwijkingEdit && event->type() == QEvent::FocusOut && editing() && !m_closing) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Qt has already moved the focus when FocusOut arrives, so this is the widget the cursor
        // goes to. Null or a widget in another window, such as a message box, means the user is
        // not moving on within the form, and nothing is checked.
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            next != OpslaanBitBtn && next != AnnulerenBitBtn && next && window() == next->window())
            rewriteTolerance();
    }
    // The event is passed on in every case; the check above never swallows it.
    return EditForm::eventFilter(watched, event);
}

// All checks come before the first value is put into the record, and a false return anywhere
// before postSource skips the write. The refusals put the cursor in the field concerned.
bool TKassaParametersForm::save()
{
    // The till takes the copy count as one digit (0: no receipt, only the drawer) and the journal
    // entries need a whole account number, so neither is stored in a form they cannot read.
    static const QRegularExpression oneDigit(QStringLiteral("^[0-9]$"));
    if (!rewriteTolerance())
        return false;
    // An empty field does not match either, so the number of copies cannot be left blank.
    if (!oneDigit.match(AantalBonnenEdit->text()).hasMatch())
        return refuse(QStringLiteral("Aantal bonnen moet een getal van 0 t/m 9 zijn"), AantalBonnenEdit);
    const QString account = RekNrKassaEdit->text();
    // Empty is allowed here: the account number is optional.
    if (!account.isEmpty() && !parseWholeNumber(account))
        return refuse(QStringLiteral("Rekeningnr. Kassa moet een geheel getal zijn"), RekNrKassaEdit);
    // Takes the bound controls into the record; the values below are the ones the binder does not
    // cover.
    if (!storeValues())
        return false;
    m_settings->setValue(m_touch, TouchscreenRadioButton->isChecked() ? Ja : Nee);
    m_settings->setValue(m_aanmelden, NaIedereTransactieRadioButton->isChecked()
                                          ? QStringLiteral("TRANSACTIE")
                                          : QStringLiteral("AANVRAAG"));
    m_settings->setValue(m_komma, KommaCheckBox->isChecked() ? Ja : Nee);
    // Parses the text that rewriteTolerance put in the field above, which is why the optional can
    // be dereferenced without a test. It is stored without the display mask.
    m_settings->setValue(m_afwijking, DutchFormat::formatFloat(QString(), *tolerance(AfwijkingEdit->text())));
    // The box is bound to the till's own logo key, already filled by storeValues; this gives the
    // workshop key the same value.
    m_settings->setValue(m_werkplaatsLogo, LogoOpBonCheckBox->isChecked() ? Ja : Nee);
    return postSource();
}

void TKassaParametersForm::cancelled(bool)
{
    // Whether an edit was in progress makes no difference: the first tab comes forward either way.
    KassaPageControl->setCurrentWidget(AlgemeenTabSheet);
}

void TKassaParametersForm::done(int result)
{
    // Must be set before QDialog::done: hiding the form can take the focus from the tolerance
    // field, and eventFilter would then check a value that is being dropped.
    m_closing = true;
    QDialog::done(result);
    ProgramEnd::request();
}
