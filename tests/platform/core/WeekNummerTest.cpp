/*
 * Compares the week number computed for a date with a table of dates around New Year, with other
 * times on the same day, and with Qt's ISO 8601 week number for each day from 1990 through 2039.
 */
#include "platform/core/WeekNummer.h"

#include <gtest/gtest.h>

TEST(WeekNummer, YearBoundaries)
{
    struct Case {
        int y, m, d, week;
    };
    // 3 January 2010 is a Sunday and still falls in week 53 of 2009; the Monday after it opens
    // week 1.
    const Case cases[] = {
        {2009, 12, 31, 53}, {2010, 1, 1, 53},  {2010, 1, 3, 53}, {2010, 1, 4, 1},   {2008, 12, 29, 1},
        {2018, 12, 31, 1},  {2012, 1, 1, 52},  {2016, 1, 1, 53}, {2017, 1, 1, 52},  {2020, 12, 31, 53},
        {2021, 1, 3, 53},   {2024, 12, 30, 1}, {2026, 1, 1, 1},  {2026, 6, 15, 25}, {2015, 12, 31, 53},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WeekNummer(QDate(c.y, c.m, c.d)), c.week) << c.d << "-" << c.m << "-" << c.y;
}

TEST(WeekNummer, IgnoresTimeOfDay)
{
    const QDate date(2010, 1, 3);
    EXPECT_EQ(WeekNummer(QDateTime(date, QTime(23, 59))), WeekNummer(QDateTime(date, QTime(0, 0))));
    EXPECT_EQ(WeekNummer(QDateTime(date, QTime(23, 59, 59))), 53);
}

TEST(WeekNummer, AgreesWithIsoOverFiftyYears)
{
    for (QDate d(1990, 1, 1); d < QDate(2040, 1, 1); d = d.addDays(1))
        ASSERT_EQ(WeekNummer(d), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
}
