#pragma once

#include <QString>
#include <QVariant>

// The report's display formats, with the program's separators whatever the machine's locale:
// "0.00" and "##,###,##0.00" give a decimal comma and a point between thousands; dates print
// as dd-mm-yyyy.
QString formatReportNumber(const QString &format, double value);
QString formatReportValue(const QVariant &value, const QString &format);
