/*
 * Places the texts of a list report in columns and keeps long values inside them. One column list
 * can lay out captions as well as fields, which then share the same left edges and widths. Cutting
 * works through the elements' beforePrint hooks, so it is applied after the bands are filled and
 * their own hooks are set.
 */
#include "platform/report/ReportColumns.h"

namespace
{

void align(ReportElement &element, const ReportColumn &column)
{
    if (column.right)
        element.alignment = Qt::AlignRight | Qt::AlignTop;
}

void cutLinesToColumns(ReportBand &band)
{
    const bool lines = band.type != BandType::PageHeader && band.type != BandType::Summary;
    for (const auto &element : band.elements) {
        const bool text = element->type == ElementType::DataField || element->type == ElementType::Expression;
        // The alignment is read here, not at print time, so it must be set before this call.
        // Labels keep their full text.
        if (lines && text && !(element->alignment & Qt::AlignRight))
            cutToColumn(*element);
    }
    // A child is judged by its own type, not by its parent's.
    if (band.child)
        cutLinesToColumns(*band.child);
}

} // namespace

void addColumnLabels(ReportBand &band, double top, const QList<ReportColumn> &columns, double height)
{
    for (const ReportColumn &c : columns)
        align(band.addLabel(QString::fromLatin1(c.name), QRectF(c.left, top, c.width, height), c.content), c);
}

void addColumnFields(ReportBand &band, double top, const QList<ReportColumn> &columns, double height)
{
    for (const ReportColumn &c : columns)
        align(band.addField(QString::fromLatin1(c.name), QRectF(c.left, top, c.width, height), c.content,
                            c.displayFormat),
              c);
}

void cutToColumn(ReportElement &element)
{
    // The earlier hook is kept and runs first, so text it changes is cut as well. A hook assigned
    // after this call replaces the cut.
    element.beforePrint = [before = std::move(element.beforePrint)](ReportElement &self,
                                                                    ReportContext &context) {
        if (before)
            before(self, context);
        const int fits = int(self.rect.width() / characterWidthMm(self.font));
        self.printedText.truncate(fits);
    };
}

void cutLinesToColumns(Report &report)
{
    for (const auto &band : report.bands())
        cutLinesToColumns(*band);
}

double characterWidthMm(const QFont &font)
{
    // A point is 25.4 / 72 mm, so at 10 points a character takes about 2.117 mm and an element of
    // 40 mm holds 18.
    return 0.6 * font.pointSize() * 25.4 / 72;
}

ReportElement &addComputedText(ReportBand &band, const QString &name, const QRectF &rectMm,
                               std::function<QString()> text)
{
    ReportElement &e = band.add(ElementType::Expression, name, rectMm);
    e.expression = ExpressionKind::Custom;
    e.alignment = Qt::AlignRight | Qt::AlignTop;
    e.valueOf = [text = std::move(text)](const ReportContext &) { return QVariant(text()); };
    return e;
}
