/*
 * Turns a typed week and year into the Monday-to-Sunday period of the report. The constructor
 * fills both fields in from today, and chosenPeriod() tests the week, then the year, then the two
 * together. Whatever fails gives no period.
 */
#include "cashoffice/AfdWRapp.h"

#include "platform/core/WeekNummer.h"
#include "platform/ui/DigitsEdit.h"

#include <QGroupBox>

TAfdrukkenWeekRapportForm *AfdrukkenWeekRapportForm = nullptr;

TAfdrukkenWeekRapportForm::TAfdrukkenWeekRapportForm()
    : PeriodCashReportForm("AfdrukkenWeekRapportForm", QStringLiteral("Kassa weekrapport"))
{
    // Today's week of its ISO year: 30-12-2024 is in week 1 of 2025, 1-1-2027 in week 53 of 2026.
    const QDate today = CashReportText::now().date();
    int isoYear = today.year();
    today.weekNumber(&isoYear);
    // The week and isoYear come from the same date and belong together: with the calendar year,
    // 30-12-2024 would open as week 1 of 2024.
    WeeknrEdit = numberField("WeeknrEdit", "WeekSpinButton", WeekNummer(today), 1, &WeekSpinButton);
    addSelection(QStringLiteral("Week"), WeeknrEdit->parentWidget());
    addYear(isoYear);
}

std::optional<CashPeriod::Period> TAfdrukkenWeekRapportForm::chosenPeriod()
{
    if (WeeknrEdit->text().isEmpty())
        return refuse(QStringLiteral("Weeknummer invullen a.u.b. !"), WeeknrEdit);
    const int week = WeeknrEdit->text().toInt();
    if (week < 1 || week > 53)
        return refuse(QStringLiteral("Week niet juist ingevuld !"), WeeknrEdit);
    const std::optional<int> year = checkedYear();
    if (!year)
        return std::nullopt;
    // Week 53 exists only in the years whose last week reaches it.
    std::optional<CashPeriod::Period> period = CashPeriod::isoWeek(*year, week);
    // Week 53 of 2026 passes, as 28-12-2026 to 3-1-2027; week 53 of 2025 is refused here.
    if (!period)
        return refuse(QStringLiteral("Week niet juist ingevuld !"), WeeknrEdit);
    return period;
}
