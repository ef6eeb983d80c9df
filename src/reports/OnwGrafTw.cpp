/*
 * Turns sales lines into one bar, line, area, scatter or pie chart with a point per brand. The
 * report's detail and group bands print nothing: the detail band stores each row in lines, the
 * brand's group footer turns these into a point in entries, and the summary band draws the chart
 * from entries. This works only because the query sorts by brand number, so that a brand's lines
 * arrive together. The free functions for the figures, colours and drawing touch no report state
 * and can be called without a report.
 */
#include "reports/OnwGrafTw.h"

#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>

namespace
{

// Shared by the page header and the options line; the chart, which ends at 14 + 248 = 262, stays
// inside it.
constexpr double PageWidth = 277;

// The points of a line or scatter chart, each in its own colour with its value beside it.
void addPoints(QXYSeries &series, const QList<SalesGraphEntry> &entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        // A category axis centres its category i on x = i, so the index is the x that lines a
        // point up with its category.
        series.append(i, double(entries[i].waarde));
        series.setPointConfiguration(i, QXYSeries::PointConfiguration::Color, salesGraphColour(i));
    }
    series.setPointsVisible(true);
    series.setPointLabelsVisible(true);
    series.setPointLabelsFormat(QStringLiteral("@yPoint"));
    series.setPointLabelsClipping(false);
}

// The names keep the order of the entries, the same order in which the points get their x.
QStringList brandNames(const QList<SalesGraphEntry> &entries)
{
    QStringList names;
    for (const SalesGraphEntry &entry : entries)
        names << entry.merk;
    return names;
}

// Bars: one set per brand, so that each bar has its own colour and the legend names it.
template <class Series> QAbstractSeries *bars(const QList<SalesGraphEntry> &entries)
{
    // Made without a parent: it belongs to nobody until salesGraphChart adds it to the chart,
    // which then owns it.
    auto *series = new Series;
    for (int i = 0; i < entries.size(); ++i) {
        // A set holds a single value, so all sets fall in the first category and stand side by
        // side there. That is why the brand axis needs just one category for bars.
        auto *set = new QBarSet(entries[i].merk);
        *set << double(entries[i].waarde);
        set->setColor(salesGraphColour(i));
        set->setLabelColor(Qt::black);
        series->append(set);
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    return series;
}

} // namespace

QList<SalesGraphEntry> salesGraphEntries(const QList<SalesGraphLine> &lines, SalesGraphBasis basis)
{
    QList<SalesGraphEntry> entries;
    // There is no increment here: the inner loop moves i on, at least once per round because the
    // first line equals itself, so the loop always ends.
    for (qsizetype i = 0; i < lines.size();) {
        const SalesGraphLine &first = lines[i];
        qint64 count = 0;
        Money amount;
        for (; i < lines.size() && lines[i].merk == first.merk; ++i) {
            const Money prijs = Money::fromDouble(lines[i].prijs);
            // A price of exactly 0 counts as a sale. Three sales and one line at a negative price
            // give 3 - 1 = 2.
            count += prijs.cents() >= 0 ? 1 : -1;
            amount += prijs - Money::fromDouble(lines[i].korting);
        }
        // The sum in cents is exact, so a half stays a half when it is rounded.
        const qint64 waarde = basis == SalesGraphBasis::Aantallen ? count : qint64(std::nearbyint(amount.toDouble()));
        // This drops a brand whose sales and returns cancel out, and also a turnover that rounds
        // to 0, such as 0.50. The index is already past the brand's lines, so the loop goes on
        // with the next brand.
        if (waarde == 0)
            continue;
        const QString name =
            first.merkNaam.isEmpty() ? QStringLiteral("Onbekend merk %1").arg(first.merk) : first.merkNaam;
        entries.append({name, waarde});
    }
    return entries;
}

QColor salesGraphColour(int index)
{
    // QColor ignores the alpha part of a QRgb, so these values without one still give opaque
    // colours. Two of the colours occur twice, so points less than seventeen apart can look the
    // same.
    static const QRgb colours[] = {0x000080, 0x0000FF, 0x00FFFF, 0xFF0000, 0x800000, 0x800080,
                                   0x808080, 0x008000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x808000,
                                   0x808080, 0x000000, 0xC0C0C0, 0x008080, 0xC0C0C0};
    constexpr int count = int(sizeof colours / sizeof colours[0]);
    // Adding count before the second remainder keeps a negative index inside the table: 17 gives
    // 0, and -1 gives (-1 + 17) % 17 = 16.
    return QColor(colours[((index % count) + count) % count]);
}

// The caller gets a chart without a parent and has to take ownership of it; the chart in turn owns
// its series and axes.
QChart *salesGraphChart(const QList<SalesGraphEntry> &entries, SalesGraphKind kind)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Verkoop overzicht"));
    QFont titleFont(QStringLiteral("Arial"), 12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(QColor(0x0000FF));
    chart->setAnimationOptions(QChart::NoAnimation);

    QAbstractSeries *series = nullptr;
    switch (kind) {
    case SalesGraphKind::Staaf:
        series = bars<QBarSeries>(entries);
        break;
    case SalesGraphKind::HorizStaaf:
        series = bars<QHorizontalBarSeries>(entries);
        break;
    case SalesGraphKind::Taart: {
        auto *pie = new QPieSeries;
        for (int i = 0; i < entries.size(); ++i) {
            // A slice cannot have a negative size, so it is drawn by the absolute figure while the
            // label keeps the sign: -3 gives a slice of size 3 labelled with -3.
            QPieSlice *slice = pie->append(QStringLiteral("%1 %2").arg(entries[i].merk).arg(entries[i].waarde),
                                           double(qAbs(entries[i].waarde)));
            slice->setColor(salesGraphColour(i));
            slice->setLabelVisible(true);
        }
        series = pie;
        break;
    }
    case SalesGraphKind::Gebied: {
        // An area is one surface, in the first colour; its bounding line stays plain, as Qt Charts
        // fails on an area whose line carries settings of its own.
        auto *upper = new QLineSeries;
        for (int i = 0; i < entries.size(); ++i)
            upper->append(i, double(entries[i].waarde));
        auto *area = new QAreaSeries(upper);
        upper->setParent(area); // an area series does not own its bounding line
        area->setColor(salesGraphColour(0));
        area->setPointsVisible(true);
        area->setPointLabelsVisible(true);
        area->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series = area;
        break;
    }
    case SalesGraphKind::Punt: {
        auto *scatter = new QScatterSeries;
        addPoints(*scatter, entries);
        series = scatter;
        break;
    }
    // Both line kinds are drawn in the same way.
    case SalesGraphKind::Lijn:
    case SalesGraphKind::SnelleLijn: {
        auto *line = new QLineSeries;
        addPoints(*line, entries);
        series = line;
        break;
    }
    }
    // The chart takes ownership here, and the series has to be in the chart before axes can be
    // attached to it below. A pie has no axes and is finished after this.
    chart->addSeries(series);
    if (kind == SalesGraphKind::Taart)
        return chart;

    // The brands along one axis, the figures along the other; every point in view with its label.
    qint64 low = 0;
    // Both ends start at 0, so the zero line is in view even when all figures lie on one side of
    // it.
    qint64 high = 0;
    for (const SalesGraphEntry &entry : entries) {
        low = qMin(low, entry.waarde);
        high = qMax(high, entry.waarde);
    }
    auto *values = new QValueAxis;
    // A tenth of the spread leaves room for the labels; the minimum of 1 keeps the range from
    // collapsing when there are no entries.
    const double margin = qMax<double>(1, double(high - low) * 0.1);
    // The figures are whole numbers: ticks a whole step apart (1, 2 or 5 times a power of ten, about
    // five of them), so that no two labels read alike.
    const double span = double(high - low) + 2 * margin;
    // The step goes 1, 2, 5, 10, 20 and so on: times 2.5 after a 2, otherwise times 2. For figures
    // up to 100 the margin is 10 and the span 120; step 10 would give 12 parts, step 20 gives 6,
    // so 20 is kept.
    double tick = 1;
    while (span / tick > 8)
        tick *= QString::number(qint64(tick)).startsWith(QLatin1Char('2')) ? 2.5 : 2;
    // Both ends are rounded outward to a whole step. With figures from -30 to 100 the margin is 13
    // and the step 20, so -43 becomes -60 and 113 becomes 120. The lower margin is added only when
    // there are negative figures, so that positive ones stand on 0.
    values->setRange(std::floor((double(low) - (low < 0 ? margin : 0)) / tick) * tick,
                     std::ceil((double(high) + margin) / tick) * tick);
    values->setTickType(QValueAxis::TicksDynamic);
    // Dynamic ticks are counted from the anchor, so 0 itself gets a tick and the others are
    // multiples of the step.
    values->setTickAnchor(0);
    values->setTickInterval(tick);
    values->setLabelFormat(QStringLiteral("%.0f"));
    auto *brands = new QBarCategoryAxis;
    const bool barKinds = kind == SalesGraphKind::Staaf || kind == SalesGraphKind::HorizStaaf;
    // A bar chart holds one category with a bar per brand; the legend names them.
    brands->append(barKinds ? QStringList{QString()} : brandNames(entries));
    if (!barKinds && entries.isEmpty())
        brands->append(QString());
    brands->setLabelsVisible(!barKinds);
    const bool horizontal = kind == SalesGraphKind::HorizStaaf;
    QAbstractAxis *valueAxis = values;
    QAbstractAxis *brandAxis = brands;
    // Horizontal bars swap the axes: figures along the bottom, brands up the left side. Both axes
    // must be in the chart before the series is attached to them.
    chart->addAxis(horizontal ? valueAxis : brandAxis, Qt::AlignBottom);
    chart->addAxis(horizontal ? brandAxis : valueAxis, Qt::AlignLeft);
    series->attachAxis(brands);
    series->attachAxis(values);
    chart->legend()->setVisible(barKinds);
    return chart;
}

TVerkoopGrafiekTweeWielersQuickReport::TVerkoopGrafiekTweeWielersQuickReport(Database &db,
                                                                             const SalesReportSelection &selection,
                                                                             SalesGraphKind kind, SalesGraphBasis basis)
    : RowsQuery(db), m_kind(kind), m_basis(basis), m_rows(RowsQuery)
{
    name = QStringLiteral("VerkoopGrafiekTweeWielersQuickReport");
    title = QStringLiteral("Verkoopgrafiek");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;

    const SalesLineFilter filter(db, selection, SalesLineFilter::upTo(SalesLineFilter::TakenIn), SalesLineFilter::PrivateSales::POnly);
    // PostgreSQL sorts nulls last in ascending order unless told otherwise; the suffix puts an
    // empty brand or type first there.
    const QString nullsFirst = db.isPostgres() ? QStringLiteral(" NULLS FIRST") : QString();
    // The brand number has to lead the order, as the group band and salesGraphEntries both rely on
    // adjacent lines. The left join keeps lines whose brand has no MERKEN row. The second arg call
    // fills %10 to %12 and scans the text already put in, so the filter's condition must not
    // contain a percent sign followed by a digit.
    RowsQuery.setSql(
        QStringLiteral("SELECT R.%1, M.%1 AS %2, G.%3, G.%4 FROM %5 LEFT JOIN %6 M ON M.%7 = R.%1 WHERE %8 "
                       "ORDER BY R.%1%9, R.%10%9, R.%11, R.%12")
            .arg(q("Merk"), q("MerkNaam"), q("Prijs"), q("Korting"), SalesLineFilter::fromClause(), q("MERKEN"),
                 q("Nummer"), filter.where(), nullsFirst)
            .arg(q("Type"), q("FactuurNr"), q("VolgNr")));
    for (const QVariant &value : filter.params())
        RowsQuery.addBindValue(value);
    RowsQuery.open();
    // The layout reads title and m_basis, so both must be set before this call.
    layOut(selection);
    dataSource = &m_rows;
    beforePrint = [this](Report &) { VerkoopOverzichtTweeWielersQuickReportBeforePrint(); };
}

QString TVerkoopGrafiekTweeWielersQuickReport::basisText(SalesGraphBasis basis)
{
    return basis == SalesGraphBasis::Aantallen ? QStringLiteral("Aantallen per merk") : QStringLiteral("Omzet per merk");
}

// Without this a second printing of the same report would add its points to those of the first.
void TVerkoopGrafiekTweeWielersQuickReport::VerkoopOverzichtTweeWielersQuickReportBeforePrint()
{
    lines.clear();
    entries.clear();
}

void TVerkoopGrafiekTweeWielersQuickReport::QRGroup1BeforePrint()
{
    lines.clear();
}

// An empty price or discount reads as 0, so a line without a price still counts as one sale.
bool TVerkoopGrafiekTweeWielersQuickReport::DetailQRBandBeforePrint(const ReportContext &context)
{
    lines.append({context.value(QStringLiteral("Merk")).toInt(), context.value(QStringLiteral("MerkNaam")).toString(),
                  context.value(QStringLiteral("Prijs")).toDouble(), context.value(QStringLiteral("Korting")).toDouble()});
    return false; // the lines only gather the figures
}

// The lines are all of one brand here, so this adds one point, or none when the figure is 0.
void TVerkoopGrafiekTweeWielersQuickReport::GroupfooterQRBandBeforePrint()
{
    entries += salesGraphEntries(lines, m_basis);
}

// Builds a new chart on each call. The entries are complete only after the last brand's footer has
// run, which is why the chart belongs in the summary band.
QChart *TVerkoopGrafiekTweeWielersQuickReport::QRSummaryBandBeforePrint() const
{
    return salesGraphChart(entries, m_kind);
}

void TVerkoopGrafiekTweeWielersQuickReport::layOut(const SalesReportSelection &selection)
{
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 28);
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel",
                      QStringLiteral("Periode : %1 t/m %2").arg(selection.fromText, selection.toText), 0, 120},
                     {"BasisQRLabel", basisText(m_basis), 130, 80}});
    addColumnLabels(header, ShopPageHeaderTop + 6,
                    {{"OptiesQRLabel", QStringLiteral("Opties: ") + salesOptionsLine(selection), 0, PageWidth}});

    // A brand's lines gather between its header and its footer, which print nothing.
    ReportBand &group = addGroupOnField(QStringLiteral("QRGroup1"), QStringLiteral("Merk"), 0, 0);
    group.beforePrint = [this](ReportBand &, ReportContext &) {
        QRGroup1BeforePrint();
        return false;
    };
    group.footer->name = QStringLiteral("GroupfooterQRBand");
    group.footer->beforePrint = [this](ReportBand &, ReportContext &) {
        GroupfooterQRBandBeforePrint();
        return false;
    };
    // The band has no height and exists for its callback: without it no lines would be gathered
    // and the chart would stay empty.
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 0);
    detail.beforePrint = [this](ReportBand &, ReportContext &context) { return DetailQRBandBeforePrint(context); };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 153);
    // The chart ends at 1 + 151 = 152, just inside the band's height of 153.
    summary.addChart(QStringLiteral("Chart1"), QRectF(14, 1, 248, 151),
                     [this] { return QRSummaryBandBeforePrint(); });
}
