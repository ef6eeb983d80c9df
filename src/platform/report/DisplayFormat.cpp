#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace
{

// Picture formats in the style of the designs: '0' a digit always shown, '#' a digit shown when
// significant, '.' the decimal point, ',' anywhere in the integer part asks for thousands
// separators; text before and after the digits is kept. Up to three sections "pos;neg;zero".
QString formatSection(const QString &format, double value, bool withSign)
{
    int firstDigit = -1;
    int lastDigit = -1;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
        }
    }
    if (firstDigit < 0)
        return format;
    const QString prefix = format.left(firstDigit);
    const QString suffix = format.mid(lastDigit + 1);
    const QString body = format.mid(firstDigit, lastDigit - firstDigit + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? body : body.left(point);
    const QString fracPart = point < 0 ? QString() : body.mid(point + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int decimals =
        static_cast<int>(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    int minDecimals = 0;
    for (int i = 0; i < fracPart.size(); ++i) {
        if (fracPart.at(i) == QLatin1Char('0'))
            minDecimals = static_cast<int>(i) + 1;
    }

    // Round half away from zero; the nudge keeps 1.005 (stored as 1.00499...) at 1,01.
    const double scale = std::pow(10.0, decimals);
    double scaled = std::fabs(value) * scale;
    scaled = std::floor(scaled + 0.5 + scaled * 1e-13);
    const bool negative = value < 0 && scaled > 0;

    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString intDigits = digits.left(digits.size() - decimals);
    QString fracDigits = digits.right(decimals);
    while (fracDigits.size() > minDecimals && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    if (intDigits == QLatin1String("0") && minInt == 0)
        intDigits.clear();
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    if (thousands) {
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char('.'));
    }
    QString out = prefix + intDigits;
    if (!fracDigits.isEmpty())
        out += QLatin1Char(',') + fracDigits;
    out += suffix;
    if (negative && withSign)
        out.prepend(QLatin1Char('-'));
    return out;
}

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
    if (format.isEmpty()) {
        QString text = QString::number(value, 'g', 15);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const QStringList sections = format.split(QLatin1Char(';'));
    if (sections.size() >= 3 && value == 0.0)
        return formatSection(sections[2], 0.0, false);
    if (sections.size() >= 2 && value < 0)
        return formatSection(sections[1], value, false);
    return formatSection(sections[0], value, true);
}

QString formatReportValue(const QVariant &value, const QString &format)
{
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
