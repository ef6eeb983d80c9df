/*
 * A dialog that asks for a period and a sort order and builds one kind of repair list from them.
 * The constructor adds the order combo box to the period fields of the base dialog and puts an
 * event filter on both date edits, which checks a date when the user leaves it. createReport()
 * then takes the fields as one RepairListSelection and hands that same selection to the check for
 * data and to the report.
 */
#include "reports/RepairListForm.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "reports/SalesReportForm.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QTimer>
#include <QToolButton>

RepairListForm::RepairListForm(const char *objectName, const QString &caption, int helpTopic, RepairList kind,
                               const QStringList &orders)
    : PeriodReportDialog(objectName, caption, helpTopic), m_kind(kind)
{
    useUitvoerComboBox();
    UitvoerComboBox->setProperty("Tag", 1);
    PeriodeVanafDateTimePicker = PeriodeVanafMaskEdit->calendarButton();
    PeriodeVanafDateTimePicker->setObjectName(QStringLiteral("PeriodeVanafDateTimePicker"));
    PeriodeTotEnMetDateTimePicker = PeriodeTotEnMetMaskEdit->calendarButton();
    PeriodeTotEnMetDateTimePicker->setObjectName(QStringLiteral("PeriodeTotEnMetDateTimePicker"));
    for (DateEdit *edit : {PeriodeVanafMaskEdit, PeriodeTotEnMetMaskEdit})
        edit->installEventFilter(this);
    VolgordeComboBox = FormWidgets::named(new QComboBox, "VolgordeComboBox");
    VolgordeComboBox->setProperty("Tag", 1);
    VolgordeComboBox->addItems(orders);
    Fields->addRow(QStringLiteral("Volgorde"), VolgordeComboBox);
}

bool RepairListForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<DateEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        // After the click that gave the focus, which would place the cursor.
        edit->selectAll();
        // With the edit as context object, the call is dropped if the edit is destroyed before the
        // event loop runs it.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The calendar popup or another window taking the focus is no leaving of the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !edit->text().trimmed().isEmpty() && !edit->hasValidDate()) {
            Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
            // Focus coming back passes through the FocusIn branch above, so the refused text is
            // selected again, ready to be typed over.
            edit->setFocus(Qt::OtherFocusReason);
        }
    }
    return PeriodReportDialog::eventFilter(watched, event);
}

RepairListSelection RepairListForm::listSelection() const
{
    RepairListSelection s;
    s.fromText = PeriodeVanafMaskEdit->text();
    s.toText = PeriodeTotEnMetMaskEdit->text();
    s.from = PeriodeVanafMaskEdit->date();
    s.to = PeriodeTotEnMetMaskEdit->date();
    // Goes by position, not by text: the second of the orders given to the constructor must be the
    // one per monteur. Index 0, or -1 for an empty list, gives false.
    s.perMonteur = VolgordeComboBox->currentIndex() == 1;
    return s;
}

std::unique_ptr<Report> RepairListForm::createReport()
{
    if (!periodIsValid())
        return nullptr;
    Database &db = *RovenaDataModule->RovenaDataBase;
    const RepairListSelection selection = listSelection();
    // Without headers in this selection there is no report, and the caller gets the same null as
    // for an invalid period.
    if (!RepairListReport::anyHeaders(db, m_kind, selection))
        return nullptr;
    return makeReport(db, selection);
}
