/*
 * Holds the steps shared by dialogs that finish a sales document: filling fields, checking dates,
 * and leaving when another workstation finished the document first. A derived dialog passes that
 * refusal to finishedElsewhere and names the date field that event() focuses.
 */
#include "sales/FinishingDialog.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "sales/LineDialogOwner.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

FinishingDialog::FinishingDialog(LineDialogOwner &owner, const QString &objectName, const QString &caption)
    : m_owner(owner)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

QLineEdit *FinishingDialog::figureEdit(const char *name)
{
    auto *edit = FormWidgets::named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

void FinishingDialog::fillExtraTexts(Database &db, QComboBox *box)
{
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(q("Tekst"), q("TEKST"), q("Nummer"))))
        box->addItem(row.value(0).toString());
    // A combo box selects its first item as soon as one is added, so that choice is taken back
    // here.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void FinishingDialog::showStoredDates(Database &db, int number, DateEdit *datum, DateEdit *afleverdatum)
{
    // Without a stored header both edits keep what they show.
    if (const auto dates = SalesDocuments::storedDates(db, number)) {
        datum->setDate(dates->datum);
        afleverdatum->setDate(dates->afleverdatum);
    }
}

bool FinishingDialog::datesAreValid(std::initializer_list<DateEdit *> edits, const QString &message)
{
    for (DateEdit *edit : edits)
        if (!edit->hasValidDate()) {
            Prompts::error(message);
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

void FinishingDialog::finishedElsewhere(const SalesDocuments::FinishedElsewhere &gone)
{
    // The user reads the message while the dialog is still open; the owner is told before reject()
    // closes it.
    Prompts::error(gone.message());
    m_owner.documentFinishedElsewhere();
    reject();
}

bool FinishingDialog::event(QEvent *event)
{
    // Activation also follows a return from another window, so the focus moves back to this field
    // then too.
    if (event->type() == QEvent::WindowActivate && m_firstDate && m_firstDate->isEnabled())
        m_firstDate->setFocus(Qt::OtherFocusReason);
    return QDialog::event(event);
}
