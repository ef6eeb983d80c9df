#include "reports/ListReportParts.h"

#include "platform/report/ReportColumns.h"

namespace
{

constexpr int ListPointSize = 8;

void useListType(ReportBand &band)
{
    for (const auto &element : band.elements)
        if (band.type != BandType::PageHeader || element->name.endsWith(QLatin1String("Titel")))
            element->font.setPointSize(ListPointSize);
    if (band.child)
        useListType(*band.child);
}

} // namespace

QString listedCustomerName(const QVariant &voorNaam, const QVariant &naam)
{
    const QString first = voorNaam.toString();
    return first.isEmpty() ? naam.toString() : first + QLatin1Char(' ') + naam.toString();
}

QString listedCustomerPlace(const QVariant &pc, const QVariant &plaats)
{
    const QString postcode = pc.toString();
    if (postcode.isEmpty())
        return plaats.toString();
    return postcode.left(4) + QLatin1Char(' ') + postcode.mid(4, 2) + QLatin1Char(' ') + plaats.toString();
}

ReportElement &addRowValue(ReportBand &band, const char *name, const QRectF &rectMm,
                           std::function<QVariant(const ReportContext &)> value, const QString &displayFormat,
                           bool right)
{
    ReportElement &e = band.add(ElementType::Expression, QString::fromLatin1(name), rectMm);
    e.expression = ExpressionKind::Custom;
    e.valueOf = std::move(value);
    e.displayFormat = displayFormat;
    if (right)
        e.alignment = Qt::AlignRight | Qt::AlignTop;
    return e;
}

void useListType(Report &report)
{
    for (const auto &band : report.bands())
        useListType(*band);
    cutLinesToColumns(report);
}
