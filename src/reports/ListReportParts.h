#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <QVariant>
#include <functional>

// A customer as the list reports print one: "VoorNaam Naam", or the last name alone.
QString listedCustomerName(const QVariant &voorNaam, const QVariant &naam);
// "1234 AB Plaats" when the postcode is given, else the place alone.
QString listedCustomerPlace(const QVariant &pc, const QVariant &plaats);

// A field worked out from the row as the band prints, in the display format given.
ReportElement &addRowValue(ReportBand &band, const char *name, const QRectF &rectMm,
                           std::function<QVariant(const ReportContext &)> value,
                           const QString &displayFormat = {}, bool right = false);

// The list reports print their column titles and lines in Courier 8 pt, so that their columns fit
// across the page. A left-aligned text of a line that is wider than its column is cut to what the
// column holds, so it never prints into the next one; numbers are right-aligned in columns wide
// enough for them. The page header's own lines keep their type.
void useListType(Report &report);
