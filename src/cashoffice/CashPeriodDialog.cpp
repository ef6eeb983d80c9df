/*
 * Adds date checking to a report dialog with a from and a to date, at two moments. The event
 * filter looks at a field when the user leaves it, and periodChecked() looks at both before a
 * report is made. In both cases the focus goes back to the field that is wrong. vanaf() and
 * totEnMet() just hand over the dates, so call them after periodChecked() has returned true.
 */
#include "cashoffice/CashPeriodDialog.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/Prompts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QToolButton>

CashPeriodDialog::CashPeriodDialog(const char *objectName, const QString &caption, int helpTopic)
    : PeriodReportDialog(objectName, caption, helpTopic)
{
    useUitvoerComboBox();
    PeriodeVanDateTimePicker = PeriodeVanafMaskEdit->calendarButton();
    PeriodeVanDateTimePicker->setObjectName(QStringLiteral("PeriodeVanDateTimePicker"));
    PeriodeTotDateTimePicker = PeriodeTotEnMetMaskEdit->calendarButton();
    PeriodeTotDateTimePicker->setObjectName(QStringLiteral("PeriodeTotDateTimePicker"));
    // The filter is what brings the fields' focus events to eventFilter() below.
    for (DateEdit *edit : {PeriodeVanafMaskEdit, PeriodeTotEnMetMaskEdit})
        edit->installEventFilter(this);
}

QDate CashPeriodDialog::vanaf() const
{
    return PeriodeVanafMaskEdit->date();
}

QDate CashPeriodDialog::totEnMet() const
{
    return PeriodeTotEnMetMaskEdit->date();
}

bool CashPeriodDialog::periodChecked()
{
    const std::pair<DateEdit *, const char *> ends[] = {{PeriodeVanafMaskEdit, "Datum vanaf niet goed!"},
                                                        {PeriodeTotEnMetMaskEdit, "Datum t/m niet goed!"}};
    // Stops at the first wrong date, so the user gets one message at a time, the from date first.
    for (const auto &[edit, message] : ends)
        if (!edit->hasValidDate()) {
            Prompts::information(QString::fromLatin1(message));
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

bool CashPeriodDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field for another control of the form checks it; a popup (the calendar) or another
    // window taking the focus does not.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        (watched == PeriodeVanafMaskEdit || watched == PeriodeTotEnMetMaskEdit)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        auto *edit = static_cast<DateEdit *>(watched);
        // An empty field may be left without a message, so the user can move around a form not yet
        // filled in.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !edit->text().trimmed().isEmpty() && !edit->hasValidDate()) {
            Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
            edit->setFocus(Qt::OtherFocusReason);
        }
    }
    // The event is passed on even after a message, so the field still handles losing the focus.
    return PeriodReportDialog::eventFilter(watched, event);
}
