#include "cashoffice/AfdWRapp.h"

#include "platform/core/WeekNummer.h"
#include "platform/ui/DigitsEdit.h"

#include <QGroupBox>

TAfdrukkenWeekRapportForm *AfdrukkenWeekRapportForm = nullptr;

TAfdrukkenWeekRapportForm::TAfdrukkenWeekRapportForm()
    : PeriodCashReportForm("AfdrukkenWeekRapportForm", QStringLiteral("Kassa weekrapport"))
{
    WeeknrEdit = numberField("WeeknrEdit", "WeekSpinButton", WeekNummer(CashReportText::now().date()), 1,
                             &WeekSpinButton);
    addSelection(QStringLiteral("Week"), WeeknrEdit->parentWidget());
    addYear();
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
    if (!period)
        return refuse(QStringLiteral("Week niet juist ingevuld !"), WeeknrEdit);
    return period;
}
