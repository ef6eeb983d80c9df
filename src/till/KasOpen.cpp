/*
 * Builds the dialog that opens a till's session for one day and writes that session when the form
 * is accepted. The constructor fills the staff list and a proposed start balance and adds a
 * numeric pad that edits the balance field. The balance text is checked by rewriteStartSaldo, both
 * when the focus reaches the Doorgaan button and again in its click handler; m_reported links the
 * two, so one mouse click on a wrong amount gives one message. The click handler checks cashier,
 * balance and password in that order and calls TillSessions::open last.
 */
#include "till/KasOpen.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/PasswordEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "till/CashierAuth.h"
#include "till/TillModule.h"
#include "till/TillSessions.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The database is held by reference from the shared data module, which must outlive the dialog.
// The till number and the date are fixed here, so the session is opened for the day shown in the
// title however long the dialog stays up.
TKassaOpenenForm::TKassaOpenenForm(int kassaNr, const QDate &today)
    : m_db(*RovenaDataModule->RovenaDataBase), m_kassaNr(kassaNr), m_today(today)
{
    setObjectName(QStringLiteral("KassaOpenenForm"));
    setWindowTitle(QStringLiteral("Kassa openen van datum: ") + DutchFormat::date(today));

    BediendeComboBox = new QComboBox(this);
    BediendeComboBox->setObjectName(QStringLiteral("BediendeComboBox"));
    // The staff number travels as the item's data and is read back in DoorgaanBitBtnClick; the
    // name is for display.
    for (const CashierAuth::Staff &person : CashierAuth::staff(m_db))
        BediendeComboBox->addItem(person.naam, person.nummer);
    // A filled combo box selects its first entry by itself. Index -1 undoes that, and it is the
    // state the click handler tests to ask for a cashier.
    BediendeComboBox->setCurrentIndex(-1);
    WachtwoordEdit = new PasswordEdit(this);
    WachtwoordEdit->setObjectName(QStringLiteral("WachtwoordEdit"));
    WachtwoordEdit->setMaxLength(10);
    KassaNrEdit = new QLineEdit(QString::number(kassaNr), this);
    KassaNrEdit->setObjectName(QStringLiteral("KassaNrEdit"));
    KassaNrEdit->setReadOnly(true);
    KassaNrEdit->setFocusPolicy(Qt::NoFocus);
    KassaNrEdit->setStyleSheet(QStringLiteral("background-color: yellow"));
    StartSaldoEdit = new AmountEdit(this);
    StartSaldoEdit->setObjectName(QStringLiteral("StartSaldoEdit"));
    StartSaldoEdit->setAlignment(Qt::AlignRight);
    StartSaldoEdit->setText(DutchFormat::formatFloat(QStringLiteral("#####0.00"),
                                                     TillSessions::proposal(m_db, kassaNr, today).toDouble()));

    NumPadPanel = new QWidget(this);
    NumPadPanel->setObjectName(QStringLiteral("NumPadPanel"));
    auto *pad = new QGridLayout(NumPadPanel);
    const QStringList keys{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("AC"),
                           QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("C"),
                           QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("-"),
                           QStringLiteral("0"), QStringLiteral("00"), QStringLiteral(","), QStringLiteral("Enter")};
    // The keys are listed row by row, four to a row: index 14, the comma, lands in row 3, column
    // 2. A key added in the middle shifts the ones after it, and their object names too.
    for (int i = 0; i < keys.size(); ++i) {
        auto *key = new QPushButton(keys[i], NumPadPanel);
        key->setObjectName(QStringLiteral("NumPad%1Btn").arg(i));
        // Without a focus policy a pressed pad key does not pull the focus away from the fields.
        key->setFocusPolicy(Qt::NoFocus);
        // The key's text is captured by value, because the local list is gone by the time a key is
        // clicked.
        connect(key, &QPushButton::clicked, this, [this, text = keys[i]] { padKey(text); });
        pad->addWidget(key, i / 4, i % 4);
    }
    // The pad is built in either case and merely hidden on a till without touch screen, so
    // NumPadPanel is never null.
    NumPadPanel->setVisible(TillModule::touchFace());

    DoorgaanBitBtn = new QPushButton(QStringLiteral("&Doorgaan"), this);
    DoorgaanBitBtn->setObjectName(QStringLiteral("DoorgaanBitBtn"));
    AnnulerenBitBtn = new QPushButton(QStringLiteral("&Annuleren"), this);
    AnnulerenBitBtn->setObjectName(QStringLiteral("AnnulerenBitBtn"));
    // Lets eventFilter see the moment the focus arrives on the button, which comes before the
    // click when the mouse is used.
    DoorgaanBitBtn->installEventFilter(this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Bediende"), BediendeComboBox);
    fields->addRow(QStringLiteral("Wachtwoord"), WachtwoordEdit);
    fields->addRow(QStringLiteral("Kassanr."), KassaNrEdit);
    fields->addRow(QStringLiteral("Startsaldo"), StartSaldoEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DoorgaanBitBtn);
    buttons->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(NumPadPanel);
    layout->addLayout(buttons);
    setTabOrder(BediendeComboBox, WachtwoordEdit);
    setTabOrder(WachtwoordEdit, StartSaldoEdit);
    setTabOrder(StartSaldoEdit, DoorgaanBitBtn);
    setTabOrder(DoorgaanBitBtn, AnnulerenBitBtn);
    EnterNavigation::install(this, true);

    connect(DoorgaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TKassaOpenenForm::DoorgaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TKassaOpenenForm::AnnulerenBitBtnClick);
}

// The order of the conditions matters: rewriteStartSaldo may show a message and move the focus, so
// it runs last. An empty balance is left to the click handler, which has its own message for it.
// The event is passed on in each case, so the button handles its focus as usual.
bool TKassaOpenenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DoorgaanBitBtn && event->type() == QEvent::FocusIn && !StartSaldoEdit->text().isEmpty() &&
        !rewriteStartSaldo())
        m_reported = StartSaldoEdit->text();
    return QDialog::eventFilter(watched, event);
}

// Normalises the text as a side effect of the check: "12,5" becomes "12,50". On a wrong amount the
// text is left as typed, so it can be corrected and so the caller can remember it in m_reported.
bool TKassaOpenenForm::rewriteStartSaldo()
{
    const std::optional<double> amount = StartSaldoEdit->amount();
    if (!amount) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag.").arg(StartSaldoEdit->text()));
        StartSaldoEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    StartSaldoEdit->setText(DutchFormat::formatFloat(QStringLiteral("#####0.00"), *amount));
    return true;
}

// Edits the balance at its end, wherever the cursor stands. The focus is put in the field first,
// so that Enter moves on from there to the Doorgaan button, as the tab order says, and so sets off
// the check in eventFilter.
void TKassaOpenenForm::padKey(const QString &key)
{
    StartSaldoEdit->setFocus(Qt::OtherFocusReason);
    QString text = StartSaldoEdit->text();
    if (key == QLatin1String("AC"))
        text.clear();
    else if (key == QLatin1String("C"))
        text.chop(1);
    else if (key == QLatin1String("Enter")) {
        focusNextChild();
        return;
    } else
        text += key;
    // The pad obeys the field's own rules: what it would refuse typed, it refuses from the pad.
    int pos = text.size();
    // QLineEdit::setText does not consult the validator, hence the check here. Just Invalid is
    // refused; an intermediate text passes, or a half-entered amount could not be built up key by
    // key.
    if (!StartSaldoEdit->validator() || StartSaldoEdit->validator()->validate(text, pos) != QValidator::Invalid)
        StartSaldoEdit->setText(text);
}

void TKassaOpenenForm::DoorgaanBitBtnClick()
{
    if (BediendeComboBox->currentIndex() < 0) {
        Prompts::information(QStringLiteral("Eerst bediende selecteren!"));
        BediendeComboBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (StartSaldoEdit->text().isEmpty()) {
        Prompts::information(QStringLiteral("Startsaldo invoeren!"));
        StartSaldoEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A click that moved the focus onto the button has just reported this text.
    const bool reported = !m_reported.isEmpty() && m_reported == StartSaldoEdit->text();
    // Cleared on each click that gets this far, so the remembered text silences one click and a
    // later one is checked afresh.
    m_reported.clear();
    if (reported || !rewriteStartSaldo())
        return;
    // The password is taken after the exits above, so a missing cashier or a wrong balance leaves
    // it untouched.
    const int opener = BediendeComboBox->currentData().toInt();
    QString typed = WachtwoordEdit->take();
    if (!CashierAuth::verify(m_db, opener, typed)) {
        Prompts::information(CashierAuth::WrongEntry);
        WachtwoordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The dereference relies on rewriteStartSaldo having just accepted this text; keep anything
    // that changes the field out of the steps between. Should the call throw, Geopend stays false
    // and the dialog is not accepted.
    TillSessions::open(m_db, m_kassaNr, m_today, opener, Money::fromDouble(*StartSaldoEdit->amount()));
    Geopend = true;
    accept();
}

void TKassaOpenenForm::AnnulerenBitBtnClick()
{
    Geopend = false;
    reject();
}
