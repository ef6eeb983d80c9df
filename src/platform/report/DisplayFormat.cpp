/*
 * Turns report values into text. formatReportValue() chooses by the type held in the variant:
 * dates and times go through a translated Qt format, numbers through DutchFormat, and other types
 * use their own text and ignore the format.
 */
#include "platform/report/DisplayFormat.h"

#include "platform/core/DutchFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace
{

// Rewrites a Delphi date format for Qt, where M is the month and m the minute. An m counts as
// minutes once an h has passed, until the next d or y: "dd/mm/yyyy hh:mm" becomes "dd-MM-yyyy
// hh:mm". An n is always minutes.
QString delphiToQtDateFormat(const QString &format)
{
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i).toLower();
        if (c == QLatin1Char('m')) {
            out += afterHour ? QLatin1Char('m') : QLatin1Char('M');
        } else if (c == QLatin1Char('n')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('/')) {
            out += QLatin1Char('-');
        } else {
            if (c == QLatin1Char('h'))
                afterHour = true;
            else if (c == QLatin1Char('d') || c == QLatin1Char('y'))
                afterHour = false;
            out += c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('h') ||
                           c == QLatin1Char('s')
                       ? c
                       : format.at(i);
        }
    }
    return out;
}

} // namespace

QString formatReportNumber(const QString &format, double value)
{
    return DutchFormat::formatFloat(format, value);
}

QString formatReportValue(const QVariant &value, const QString &format)
{
    // A null field prints as empty text, not as 0 or False.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd-MM-yyyy")
                                                        : delphiToQtDateFormat(format));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd-MM-yyyy hh:mm:ss")
                                                            : delphiToQtDateFormat(format));
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("hh:mm:ss")
                                                        : delphiToQtDateFormat(format));
    case QMetaType::Double:
    case QMetaType::Float:
        return formatReportNumber(format, value.toDouble());
    // Whole numbers without a format print as plain digits; floating-point values go to
    // DutchFormat even when the format is empty.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return format.isEmpty() ? value.toString() : formatReportNumber(format, value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    return value.toString();
}
