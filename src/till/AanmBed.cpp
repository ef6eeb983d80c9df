/*
 * Logs a cashier on by name and password and leaves the outcome in the shared TillContext. The
 * constructor fills the staff list and clears Aangemeld; Enter in the password field runs the
 * check. Success stores the cashier and accepts, a database error stores its message and rejects,
 * and a wrong password counts as an attempt and leaves the dialog open until the limit is passed.
 */
#include "till/AanmBed.h"

#include "platform/db/DbError.h"
#include "platform/ui/PasswordEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "till/CashierAuth.h"
#include "till/TillContext.h"

#include <QComboBox>
#include <QFormLayout>

TAanmeldenBediendeForm::TAanmeldenBediendeForm(TillContext &context, int lockedNummer)
    : m_context(context), m_db(*RovenaDataModule->RovenaDataBase)
{
    setObjectName(QStringLiteral("AanmeldenBediendeForm"));
    setWindowTitle(QStringLiteral("aanmelden bediende"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("TAanmeldenBediendeForm { background-color: red; }"));
    // Cleared before anything is shown, so a dialog that ends without a successful check counts as
    // not logged on.
    m_context.Aangemeld = false;

    BediendeComboBox = new QComboBox(this);
    BediendeComboBox->setObjectName(QStringLiteral("BediendeComboBox"));
    for (const CashierAuth::Staff &person : CashierAuth::staff(m_db))
        BediendeComboBox->addItem(person.naam, person.nummer);
    // A lockedNummer of 0 means that the choice is free. A number not in the staff list makes
    // findData() return -1, which leaves the box without a selection.
    const int preselected = lockedNummer ? lockedNummer : m_context.BediendeNummer;
    BediendeComboBox->setCurrentIndex(BediendeComboBox->findData(preselected));
    BediendeComboBox->setEnabled(lockedNummer == 0);
    WachtwoordEdit = new PasswordEdit(this);
    WachtwoordEdit->setObjectName(QStringLiteral("WachtwoordEdit"));
    WachtwoordEdit->setMaxLength(10);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Bediende"), BediendeComboBox);
    layout->addRow(QStringLiteral("Wachtwoord"), WachtwoordEdit);
    WachtwoordEdit->setFocus(Qt::OtherFocusReason);
    setFocusProxy(WachtwoordEdit);
    connect(WachtwoordEdit, &QLineEdit::returnPressed, this,
            guardedSlot(this, &TAanmeldenBediendeForm::WachtwoordEditEnter));
}

void TAanmeldenBediendeForm::WachtwoordEditEnter()
{
    QString typed = WachtwoordEdit->take();
    // With nobody selected, 0 is passed to the check as the number.
    const int nummer = BediendeComboBox->currentIndex() >= 0 ? BediendeComboBox->currentData().toInt() : 0;
    bool verified = false;
    try {
        verified = CashierAuth::verify(m_db, nummer, typed);
    } catch (const DatabaseError &error) {
        // Not a wrong password: the till tells it and waits for the next log-on.
        m_context.logOnFailure = error.message();
        reject();
        return;
    }
    if (verified) {
        m_context.BediendeNummer = nummer;
        m_context.Aangemeld = true;
        accept();
        return;
    }
    // A wrong password also drops the previous cashier, whereas the database error above leaves
    // BediendeNummer alone and costs no attempt.
    m_context.BediendeNummer = TillContext::NoCashier;
    Prompts::information(CashierAuth::WrongEntry);
    ++m_context.AanmeldPogingen;
    // The counter lives in the context and isn't reset here, so attempts add up over successive
    // dialogs. With three failures allowed, the count of 4 is the first to pass the limit.
    if (m_context.AanmeldPogingen > TillContext::AllowedFailures) {
        Prompts::information(QStringLiteral("Programma wordt afgesloten!"));
        m_context.Aangemeld = false;
        reject();
        return;
    }
    WachtwoordEdit->setFocus(Qt::OtherFocusReason);
}
