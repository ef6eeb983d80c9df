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
