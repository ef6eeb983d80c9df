/*
 * Builds the period row that derived report dialogs start from and checks its two dates. The
 * constructor leaves the form layout in Fields, so a derived dialog can add its own rows under the
 * period.
 */
#include "sales/PeriodReportDialog.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"

#include <QDate>
#include <QFormLayout>

PeriodReportDialog::PeriodReportDialog(const char *objectName, const QString &caption, int helpTopic)
{
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setHelpContext(this, helpTopic);
    // The year is read once, so both ends fall in the same year even when the dialog opens around
    // midnight on New Year's Eve.
    const QString year = QString::number(QDate::currentDate().year());
    PeriodeVanafMaskEdit = named(new DateEdit, "PeriodeVanafMaskEdit");
    PeriodeVanafMaskEdit->setText(QStringLiteral("01-01-") + year);
    PeriodeTotEnMetMaskEdit = named(new DateEdit, "PeriodeTotEnMetMaskEdit");
    PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-12-") + year);
    Fields = new QFormLayout;
    Fields->addRow(QStringLiteral("Periode"),
                   FormWidgets::pair(PeriodeVanafMaskEdit, QStringLiteral("t / m"), PeriodeTotEnMetMaskEdit));
    SelectionLayout->addLayout(Fields);
    SluitenBitBtn = addSluitenButton();
}

bool PeriodReportDialog::periodIsValid(const QString &badDateMessage)
{
    // Checked from left to right, stopping at the first failure: with two bad dates the user gets
    // one message and the focus lands on the start date.
    for (DateEdit *edit : {PeriodeVanafMaskEdit, PeriodeTotEnMetMaskEdit}) {
        if (!edit->hasValidDate()) {
            Prompts::information(badDateMessage);
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}
