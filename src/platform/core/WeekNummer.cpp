#include "platform/core/WeekNummer.h"

namespace
{

// ISO weekday (Monday 1 .. Sunday 7) of 1 January of a year.
int firstWeekday(int year)
{
    return QDate(year, 1, 1).dayOfWeek();
}

// The week counted from 1 January of the given year, whose first days may belong to the year before.
int weekAgainst(const QDate &date, int year)
{
    const int wd = firstWeekday(year);
    const qint64 days = QDate(year, 1, 1).daysTo(date);
    if (wd > 4)
        return int((days + wd - 8) / 7) + 1;
    return int((days + wd - 1) / 7) + 1;
}

} // namespace

int WeekNummer(const QDate &date)
{
    if (!date.isValid())
        return 0;
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    const int wd = firstWeekday(y);
    // Before the first Monday of a year that starts on Friday..Sunday: the last week of the year before.
    if (m == 1 && wd > 4 && d <= 8 - wd)
        return weekAgainst(date, y - 1);
    // In the week that holds the next 1 January, when that week is week 1 of the next year.
    const int next = firstWeekday(y + 1);
    if (m == 12 && next <= 4 && 32 - d <= next - 1)
        return 1;
    return weekAgainst(date, y);
}

int WeekNummer(const QDateTime &dateTime)
{
    return WeekNummer(dateTime.date());
}
