#pragma once

#include <QDate>
#include <QDateTime>

// The ISO-8601 week number (1..53) of a date: weeks start on Monday, week 1 holds the year's first
// Thursday. The time of day is ignored.
int WeekNummer(const QDate &date);
int WeekNummer(const QDateTime &dateTime);
