#pragma once

#include "platform/report/Report.h"

#include <QString>

// Where a report's own lines start in the band addShopPageHeader makes.
inline constexpr double ShopPageHeaderTop = 12;

// The page header of the shop's list reports, heightMm high: the shop's name, the title, "Datum : "
// with today's date and "Bladnr. " with the page number, across widthMm. The report adds its own
// lines below ShopPageHeaderTop.
ReportBand &addShopPageHeader(Report &report, const QString &title, double widthMm, double heightMm);
