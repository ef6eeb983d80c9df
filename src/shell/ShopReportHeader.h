#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportColumns.h"

#include <QString>

// Where a report's own lines start in the band addShopPageHeader makes.
inline constexpr double ShopPageHeaderTop = 12;

// The page header of the shop's list reports, heightMm high: the shop's name, the title, "Datum : "
// with today's date and "Bladnr. " with the page number, across widthMm. A name too long for the
// room beside the title prints whole, and the title on a row of its own below it. The report adds
// its own lines below ShopPageHeaderTop.
ReportBand &addShopPageHeader(Report &report, const QString &title, double widthMm, double heightMm);

// A row of the report's own header lines that repeat what was chosen (a group, a brand, a type) at
// top mm: a label per column, each cut at its column, so that a long choice never prints into the
// next one or off the page.
void addSelectionLabels(ReportBand &header, double top, const QList<ReportColumn> &columns);
