/*
 * Compares the counted money of a cash-up with the balance computed for the till's open session,
 * then closes that session and can print a report of it. The constructor does the checks and may
 * stop early with NietOpenen set, so its caller has to look at that flag before showing the
 * dialog. The session and computed balance it keeps are what the Doorgaan handler stores and the
 * report prints, so the screen, the table and the paper rest on one calculation. Closing comes
 * before printing, and a print that fails does not undo it.
 */
#include "cashoffice/KasOpmaakVervolgForm.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "till/TillSessions.h"

#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKasOpmaakVervolgForm *KasOpmaakVervolgForm = nullptr;

namespace
{

// Read-only and outside the tab order, so Enter and Tab pass over it. Right alignment suits the
// amounts; the constructor sets the two text fields back to the left.
QLineEdit *shownField(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QString amountText(Money amount)
{
    return CashReportText::amountA(amount.toDouble());
}

} // namespace

// The count is copied into m_count, so the form does not depend on the caller's struct afterwards.
// RovenaDataModule must exist by now, because the database reference is taken from it. Both early
// returns leave the balance fields empty.
TKasOpmaakVervolgForm::TKasOpmaakVervolgForm(const CashUpCount &count)
    : m_db(*RovenaDataModule->RovenaDataBase), m_count(count), m_settings(CashReportText::read())
{
    setObjectName(QStringLiteral("KasOpmaakVervolgForm"));
    setWindowTitle(QStringLiteral("Kasopmaak "));

    KassaNrEdit = shownField("KassaNrEdit", this);
    KassaNrEdit->setAlignment(Qt::AlignLeft);
    BediendeEdit = shownField("BediendeEdit", this);
    BediendeEdit->setAlignment(Qt::AlignLeft);
    GeteldEdit = shownField("GeteldEdit", this);
    ComputerEdit = shownField("ComputerEdit", this);
    VerschilEdit = shownField("VerschilEdit", this);
    QFont bold = VerschilEdit->font();
    bold.setBold(true);
    VerschilEdit->setFont(bold);
    VerschilLabel = new QLabel(QStringLiteral("Verschil"), this);
    VerschilLabel->setObjectName(QStringLiteral("VerschilLabel"));
    OpmerkingEdit = new QLineEdit(this);
    OpmerkingEdit->setObjectName(QStringLiteral("OpmerkingEdit"));
    OpmerkingEdit->setMaxLength(40);
    EindsaldoEdit = new AmountEdit(this);
    EindsaldoEdit->setObjectName(QStringLiteral("EindsaldoEdit"));
    EindsaldoEdit->setAlignment(Qt::AlignRight);
    DoorgaanBitBtn = new QPushButton(QStringLiteral("&Doorgaan"), this);
    DoorgaanBitBtn->setObjectName(QStringLiteral("DoorgaanBitBtn"));
    AnnulerenBitBtn = new QPushButton(QStringLiteral("&Annuleren"), this);
    AnnulerenBitBtn->setObjectName(QStringLiteral("AnnulerenBitBtn"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Kassanr."), KassaNrEdit);
    fields->addRow(QStringLiteral("Bediende"), BediendeEdit);
    fields->addRow(QStringLiteral("Geteld kasgeld"), GeteldEdit);
    fields->addRow(QStringLiteral("Volgens computer"), ComputerEdit);
    fields->addRow(VerschilLabel, VerschilEdit);
    fields->addRow(QStringLiteral("Opmerking"), OpmerkingEdit);
    fields->addRow(QStringLiteral("Eindsaldo"), EindsaldoEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DoorgaanBitBtn);
    buttons->addWidget(AnnulerenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    EnterNavigation::install(this, true);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKasOpmaakVervolgForm::DoorgaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TKasOpmaakVervolgForm::AnnulerenBitBtnClick);

    KassaNrEdit->setText(count.kassaNrText);
    BediendeEdit->setText(count.bediendeNaam);

    // Looked up here and not handed over by the first step, since the session may have ended in
    // the meantime.
    const std::optional<CashUp::Session> session = CashUp::openSession(m_db, count.kassaNr);
    if (!session) {
        Prompts::error(QStringLiteral("Geen kassa geopend!"));
        NietOpenen = true;
        return;
    }
    m_session = *session;
    setWindowTitle(QStringLiteral("Kasopmaak van datum: ") + DutchFormat::date(m_session.datum));
    // The window as wide as its caption, which names the day cashed up, with the title bar's buttons.
    QFont title = font();
    title.setBold(true);
    // Has to follow setWindowTitle, because the width is measured from the caption with the date
    // in it.
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + 140);
    m_computer = CashUp::computedBalance(m_db, count.kassaNr, m_session);
    const Money verschil = count.geteld - m_computer;
    // The sign is dropped only for the tolerance test. Counted 250.00 against computed 252.50
    // gives verschil -2.50 and afwijking 2.50: an allowed 2.00 brings the question, an allowed
    // 2.50 does not, as the test is strictly greater.
    const Money afwijking = verschil < Money() ? -verschil : verschil;
    if (afwijking > count.afwijking &&
        !Prompts::yesNo(
            QStringLiteral("Afwijking (geteld en werkelijk) groter dan toegestaan; toch doorgaan ?"))) {
        NietOpenen = true;
        return;
    }

    GeteldEdit->setText(amountText(count.geteld));
    ComputerEdit->setText(amountText(m_computer));
    VerschilEdit->setText(amountText(verschil));
    // A difference of exactly zero keeps the neutral "Verschil" in the default colour. The label
    // is more than decoration: the report takes its wording from it.
    if (verschil > Money()) {
        VerschilLabel->setText(QStringLiteral("Over"));
        VerschilLabel->setStyleSheet(QStringLiteral("color: blue"));
    } else if (verschil < Money()) {
        VerschilLabel->setText(QStringLiteral("Tekort"));
        VerschilLabel->setStyleSheet(QStringLiteral("color: red"));
    }
    // The proposed closing balance is the computed one, not the counted one; the user may
    // overwrite it.
    EindsaldoEdit->setText(DutchFormat::formatFloat(QStringLiteral("#####0.00"), m_computer.toDouble()));
    OpmerkingEdit->setFocus(Qt::OtherFocusReason);
}

// An invalid closing balance returns with nothing written and the dialog still open. If close
// raises, Afgesloten has not been set and the dialog stays open too.
void TKasOpmaakVervolgForm::DoorgaanBitBtnClick()
{
    const std::optional<double> eindSaldo = EindsaldoEdit->amount();
    if (!eindSaldo) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag.").arg(EindsaldoEdit->text()));
        EindsaldoEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    TillSessions::Closing closing;
    // The balances come from the kept Money values, not from the formatted text in the fields.
    closing.bediendeTelling = m_count.bediende;
    closing.geteldSaldo = m_count.geteld;
    closing.computerSaldo = m_computer;
    closing.reden = OpmerkingEdit->text();
    closing.eindSaldo = Money::fromDouble(*eindSaldo);
    // Written before anything is printed: paper saying "closed" always matches the table. A failed
    // write raises, and the guard shows the engine's message.
    if (!TillSessions::close(m_db, m_count.kassaNr, m_session.datum, closing)) {
        // A false result is treated as the session no longer being open: the form ends as rejected
        // and no report is printed.
        Prompts::error(QStringLiteral("Geen kassa geopend!"));
        Afgesloten = false;
        reject();
        return;
    }
    // Set before printing, so giving up on the printer still reports the session as closed.
    Afgesloten = true;
    if (m_count.kasOpmaakBon)
        PrintKasOpmaakRapport();
    accept();
}

// Takes the label, remark and closing balance from the controls, so it must run while they still
// hold what was stored. The closing balance was checked by the Doorgaan handler before this call.
void TKasOpmaakVervolgForm::PrintKasOpmaakRapport()
{
    CashUp::Report report;
    report.datum = m_session.datum;
    report.bediende = m_count.bediendeNaam;
    report.kassaNr = KassaNrEdit->text();
    report.geteld = m_count.geteld;
    report.computer = m_computer;
    report.verschilLabel = VerschilLabel->text();
    report.opmerking = OpmerkingEdit->text();
    report.eindSaldo = Money::fromDouble(EindsaldoEdit->value());
    // Built once, outside the loop, so a repeated print sends the same text with the same time.
    const ReceiptPrinterJob job =
        CashReportText::job(CashUp::reportText(report, m_settings, CashReportText::now()));
    // Each failure shows its message and then asks; answering no ends the method. One failure
    // followed by yes makes two calls to print.
    for (Result sent = job.print(); !sent.ok; sent = job.print()) {
        Prompts::error(sent.message);
        if (!Prompts::yesNo(QStringLiteral("Opnieuw afdrukken ?")))
            return;
    }
}

void TKasOpmaakVervolgForm::AnnulerenBitBtnClick()
{
    // Nothing has been written up to this point, so the session stays open.
    Afgesloten = false;
    reject();
}
