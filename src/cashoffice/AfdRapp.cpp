/*
 * Builds the daily cash report form around a date field and m_reportDate, which starts as today.
 * Edits to the field reach m_reportDate only when they form a valid date, and chosenPeriod() reads
 * that member instead of the field.
 */
#include "cashoffice/AfdRapp.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/Prompts.h"

#include <QGroupBox>
#include <QToolButton>

TAfdrukkenRapportenForm *AfdrukkenRapportenForm = nullptr;

TAfdrukkenRapportenForm::TAfdrukkenRapportenForm()
    : PeriodCashReportForm("AfdrukkenRapportenForm", QStringLiteral("Kassa dagrapport"), true),
      m_reportDate(CashReportText::now().date())
{
    DagDatumMaskEdit = new DateEdit(SelectieGroupBox);
    DagDatumMaskEdit->setObjectName(QStringLiteral("DagDatumMaskEdit"));
    DagDatumMaskEdit->setDate(m_reportDate);
    DagDatumDateTimePicker = DagDatumMaskEdit->calendarButton();
    DagDatumDateTimePicker->setObjectName(QStringLiteral("DagDatumDateTimePicker"));
    addSelection(QStringLiteral("Datum"), DagDatumMaskEdit);
    // Half-typed or cleared text leaves the last valid date in place.
    connect(DagDatumMaskEdit, &QLineEdit::textChanged, this, [this] {
        if (const QDate date = DagDatumMaskEdit->date(); date.isValid())
            m_reportDate = date;
    });
    connect(DagDatumMaskEdit, &QLineEdit::editingFinished, this, [this] {
        // An empty field passes without a message; other invalid text gives an error and returns
        // the focus here.
        if (!DagDatumMaskEdit->text().trimmed().isEmpty() && !DagDatumMaskEdit->hasValidDate()) {
            Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
            DagDatumMaskEdit->setFocus(Qt::OtherFocusReason);
        }
    });
    EnterNavigation::install(this, true);
}

std::optional<CashPeriod::Period> TAfdrukkenRapportenForm::chosenPeriod()
{
    return CashPeriod::day(m_reportDate);
}
