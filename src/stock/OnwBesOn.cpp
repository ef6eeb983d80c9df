/*
 * Lays out a parts list whose lines are filtered while printing. The constructor only builds bands
 * and installs callbacks that run later. The detail callback decides whether an article appears
 * and adds it to the running totals, which the summary callbacks read at the end, so the reset has
 * to come before the first line.
 */
#include "stock/OnwBesOn.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"

namespace
{

const QString NumberFormat = QStringLiteral("##,###,##0");

} // namespace

TBestelAdviesOnderdelenQuickReport::TBestelAdviesOnderdelenQuickReport(Database &db,
                                                                       const PartsListSelection &selection)
    : PartsListReport(db, selection, QStringLiteral("Besteladvies onderdelen"))
{
    name = QStringLiteral("BestelAdviesOnderdelenQuickReport");
    // The left edges and widths repeat those of the detail elements below; a column moved here
    // must move there too.
    addArticleTitles({{"VoorraadTitel", QStringLiteral("Voorraad"), 162, 20, true},
                      {"InkprijsTitel", QStringLiteral("Ink.prijs"), 182, 25, true},
                      {"MinimumTitel", QStringLiteral("Minimum"), 207, 20, true},
                      {"BestellenTitel", QStringLiteral("Bestellen"), 227, 25, true}});
    ReportBand &detail =
        addArticleLine({{"VoorraadQRDBText", QStringLiteral("Voorraad"), 162, 20, true},
                        {"Inkoopprijs1QRDBText", QStringLiteral("Inkoopprijs1"), 182, 25, true, PriceFormat},
                        {"MinimumQRDBText", QStringLiteral("Minimum"), 207, 20, true}});
    // Widened to qint64 before subtracting, so extreme figures cannot overflow int. Minimum 10
    // with stock -3 gives 13.
    auto toOrder = [](const ReportContext &context) {
        return qint64(context.value(QStringLiteral("Minimum")).toInt()) -
               context.value(QStringLiteral("Voorraad")).toInt();
    };
    ReportElement &bestellen =
        detail.add(ElementType::Expression, QStringLiteral("BestellenQRExpr"), QRectF(227, 0, 25, 5));
    bestellen.expression = ExpressionKind::Custom;
    bestellen.alignment = Qt::AlignRight | Qt::AlignTop;
    bestellen.valueOf = [toOrder](const ReportContext &context) {
        return QVariant(formatReportNumber(NumberFormat, double(toOrder(context))));
    };
    // The stock figures alone decide: neither stock counting nor outstanding orders play a part.
    detail.beforePrint = [this, toOrder](ReportBand &, ReportContext &context) {
        const QVariant voorraad = context.value(QStringLiteral("Voorraad"));
        const QVariant minimum = context.value(QStringLiteral("Minimum"));
        // A minimum of 0 leaves the article out even when its stock is negative. Stock 4 with
        // minimum 10 is kept and adds 4, 10 and 6 to the totals; stock 10 with minimum 10 is
        // skipped and adds nothing.
        if (voorraad.isNull() || minimum.isNull() || minimum.toInt() == 0 || voorraad.toInt() >= minimum.toInt())
            return false;
        voorraadTotaal += voorraad.toInt();
        minimumTotaal += minimum.toInt();
        bestellenTotaal += toOrder(context);
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 9);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(0, 1, PageWidth, 0));
    summary.addLabel(QStringLiteral("TotaalQRLabel"), QRectF(0, 2, 40, 5), QStringLiteral("Totaal"));
    // The total boxes are wider than their columns but share the right edge: 157 + 25 equals 162 +
    // 20.
    addComputedText(summary, QStringLiteral("VoorraadTotaalQRExpr"), QRectF(157, 2, 25, 5),
                    [this] { return formatReportNumber(NumberFormat, double(voorraadTotaal)); });
    addComputedText(summary, QStringLiteral("MinimumTotaalQRExpr"), QRectF(202, 2, 25, 5),
                    [this] { return formatReportNumber(NumberFormat, double(minimumTotaal)); });
    addComputedText(summary, QStringLiteral("BestellenTotaalQRExpr"), QRectF(227, 2, 25, 5),
                    [this] { return formatReportNumber(NumberFormat, double(bestellenTotaal)); });

    // Without this reset a second run of the same report object would add to the totals of the
    // first.
    beforePrint = [this](Report &) {
        voorraadTotaal = 0;
        minimumTotaal = 0;
        bestellenTotaal = 0;
    };
}
