/*
 * Checks the band and element features of a report through the document that prepare() returns. An
 * invoice-like report tests hooks, sub-detail, child bands and amounts carried over pages, by way
 * of one running amount that its hooks share. Other tests lay out pictures, rich text, lines,
 * frames and charts, and then look at pixels of the rendered page. Positions in the text dump are
 * in page millimetres, so they include the page margin of 10.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A dump line holds page, name, left, top and text, separated by tabs. That is why the tests take
// section 4 to get the text.
QStringList dumpLines(const ReportDocument &doc)
{
    return reportTextDump(doc).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The page counts from 1 and must exist; the index is not checked here.
QStringList namesOnPage(const ReportDocument &doc, int page)
{
    QStringList names;
    for (const ReportItem &item : doc.pages[page - 1].items)
        names.append(item.name);
    return names;
}

// Invoice-like: a master row per document, its lines as sub-detail, a trade-in child printed
// instead of its parent, running amounts kept by hooks.
struct LinesReport {
    // A single record, so the detail band prints once and the lines below it come from the
    // sub-detail alone.
    RecordListDataSource documents{QVector<QVariantMap>{{{QStringLiteral("Nummer"), 1}}}};
    RecordListDataSource lines;
    Report report;
    // Shared by the hooks, which capture this: the line bands add to it, the header and footer
    // print it, and the summary tests its sign. The object must therefore stay in place while its
    // report is used.
    double running = 0;
    int detailHookCalls = 0;

    explicit LinesReport(int lineCount)
    {
        QVector<QVariantMap> rows;
        // Every third line is a trade-in. Three lines give 250 + 250 - 100 = 400, and 30 lines
        // give 4000.
        for (int i = 0; i < lineCount; ++i)
            rows.append(
                {{QStringLiteral("Soort"), i % 3 == 2 ? QStringLiteral("Inruil") : QStringLiteral("Nieuw")},
                 {QStringLiteral("Prys"), i % 3 == 2 ? -100.0 : 250.0},
                 {QStringLiteral("Omschrijving"), QStringLiteral("Regel %1").arg(i + 1)}});
        lines.setRecords(rows);
        report.dataSource = &documents;
        // Runs at the start of each prepare(), so a second run does not go on from the amount of
        // the first.
        report.beforePrint = [this](Report &) { running = 0; };

        ReportBand &detail = report.addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
        detail.beforePrint = [this](ReportBand &, ReportContext &) {
            ++detailHookCalls;
            return true;
        };
        ReportBand &bike = report.addBand(BandType::SubDetail, QStringLiteral("TweewielerBand"), 20);
        bike.subDetailSource = [this](const ReportContext &) { return &lines; };
        // Returning false leaves out this band, but its child still gets its turn. The child tests
        // the opposite condition, so a line prints in one of the two bands and its amount is added
        // once. The field is asked for as "soort" while the record says "Soort": if case mattered,
        // no line would be recognised here as a trade-in and 30 bikes would print instead of 20.
        bike.beforePrint = [this](ReportBand &, ReportContext &ctx) {
            if (ctx.value(QStringLiteral("soort")).toString() == QLatin1String("Inruil"))
                return false;
            running += ctx.value(QStringLiteral("Prys")).toDouble();
            return true;
        };
        bike.addLabel(QStringLiteral("TweewielerTekst"), QRectF(0, 0, 30, 5), QStringLiteral("Tweewieler"));
        bike.addField(QStringLiteral("Prys"), QRectF(140, 0, 30, 5), QStringLiteral("Prys"),
                      QStringLiteral("0.00"));
        ReportBand &tradeIn = bike.addChild(QStringLiteral("InruilBand"), 10);
        // Must remain the exact opposite of the parent's test. If both accepted a line it would
        // print twice and count twice; if both refused it, its amount would be lost.
        tradeIn.beforePrint = [this](ReportBand &, ReportContext &ctx) {
            if (ctx.value(QStringLiteral("Soort")).toString() != QLatin1String("Inruil"))
                return false;
            running += ctx.value(QStringLiteral("Prys")).toDouble();
            return true;
        };
        tradeIn.addLabel(QStringLiteral("InkoopTekst"), QRectF(80, 0, 30, 5), QStringLiteral("[Inkoop]"));
        tradeIn.addField(QStringLiteral("InruilPrys"), QRectF(140, 0, 30, 5), QStringLiteral("Prys"),
                         QStringLiteral("0.00"));

        ReportBand &header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 10);
        ReportBand &transport = header.addChild(QStringLiteral("TransportBand"), 6);
        // The first page has nothing to carry over, so the band starts at page 2.
        transport.beforePrint = [](ReportBand &, ReportContext &ctx) { return ctx.pageNumber > 1; };
        ReportElement &carried =
            transport.addLabel(QStringLiteral("Transport"), QRectF(140, 0, 30, 5), QString());
        // The text is filled in at the moment of printing. The header of a new page comes before
        // its lines, so the amount is still the one in the footer of the page before.
        carried.beforePrint = [this](ReportElement &e, ReportContext &) {
            e.printedText = QString::number(running, 'f', 2);
        };

        ReportBand &totals = report.addBand(BandType::Summary, QStringLiteral("TotalenBand"), 40);
        totals.alignToBottom = true;
        ReportElement &toPay =
            totals.addLabel(QStringLiteral("TeBetalen"), QRectF(100, 0, 30, 5), QStringLiteral("Te betalen"));
        // Changes the text only for a negative amount; otherwise the label's own text stays.
        toPay.beforePrint = [this](ReportElement &e, ReportContext &) {
            if (running < 0)
                e.printedText = QStringLiteral("Te ontvangen");
        };
        totals.beforePrint = [](ReportBand &, ReportContext &) { return true; };

        ReportBand &footer = report.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"), 15);
        // Leaves out the footer on the last page. Its 15 mm stay reserved there, as the position
        // of the totals in the test shows.
        footer.beforePrint = [](ReportBand &, ReportContext &ctx) { return !ctx.lastPage; };
        ReportElement &carry =
            footer.addLabel(QStringLiteral("TeTransporteren"), QRectF(140, 0, 30, 5), QString());
        carry.beforePrint = [this](ReportElement &e, ReportContext &) {
            e.printedText = QString::number(running, 'f', 2);
        };
    }
};

} // namespace

TEST(ReportBands, SubDetailChildAndHooksCarryAmountsOverPages)
{
    LinesReport r(30); // 20 bikes of 20 mm and 10 trade-ins of 10 mm: more than one page
    const auto doc = r.report.prepare();
    // Why three pages: between the margins of 10 a page has 277 mm. Header, footer and detail band
    // leave 247 mm for lines on page 1, and the extra carry-over band leaves 246 on page 2.
    // Together that is 493 mm, less than the 500 mm of lines. The check ends the test on failure,
    // because the loop below indexes pages 1 to 3.
    ASSERT_EQ(doc->pages.size(), 3u);
    EXPECT_EQ(r.detailHookCalls, 1);

    const QStringList lines = dumpLines(*doc);
    EXPECT_EQ(lines.filter(QLatin1String("\tTweewielerTekst\t")).size(), 20);
    EXPECT_EQ(lines.filter(QLatin1String("\tInkoopTekst\t")).size(), 10);
    // The format is written "0.00", yet the printed amount has a decimal comma.
    EXPECT_EQ(lines.filter(QLatin1String("\tInruilPrys\t")).first().section(QLatin1Char('\t'), 4),
              QStringLiteral("-100,00"));

    // "Te transporteren" on every page but the last, "Transport" with the same amount on the next page.
    for (int p = 1; p <= 3; ++p) {
        const QStringList names = namesOnPage(*doc, p);
        EXPECT_EQ(names.contains(QStringLiteral("TeTransporteren")), p < 3) << p;
        EXPECT_EQ(names.contains(QStringLiteral("Transport")), p > 1) << p;
    }
    const QStringList carried = lines.filter(QLatin1String("\tTeTransporteren\t"));
    // The tabs around the name matter: without them "Transport" would also match the lines of
    // "TeTransporteren".
    const QStringList transported = lines.filter(QLatin1String("\tTransport\t"));
    ASSERT_EQ(carried.size(), 2);
    ASSERT_EQ(transported.size(), 2);
    // Both lists are in page order, so entry 0 pairs the footer of page 1 with the header of page
    // 2, and entry 1 pairs pages 2 and 3.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(carried[i].section(QLatin1Char('\t'), 4), transported[i].section(QLatin1Char('\t'), 4));

    // The totals band sits at the bottom of the last page, above the footer space: 297 - 10 - 15 - 40.
    const QStringList toPay = lines.filter(QLatin1String("\tTeBetalen\t"));
    ASSERT_EQ(toPay.size(), 1);
    // The left side is 100 plus the margin of 10. The 30 lines come to 4000, which is not
    // negative, so the label keeps its text.
    EXPECT_EQ(toPay[0], QStringLiteral("3\tTeBetalen\t110.0\t232.0\tTe betalen"));
}

TEST(ReportBands, RunningTwiceStartsAfresh)
{
    LinesReport r(3);
    const QString first = reportTextDump(*r.report.prepare());
    // The same report object is used again, so a data source left at its last row, for instance,
    // would show as a shorter second dump.
    const QString second = reportTextDump(*r.report.prepare());
    EXPECT_EQ(first, second);
}

TEST(ReportElements, PictureRichTextChartLinesAndFramesLayOutAndRender)
{
    QTemporaryDir dir;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString logoFile = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoFile));

    Report report;
    ReportBand &title = report.addBand(BandType::Title, QStringLiteral("TitleBand"), 120);
    // An empty rectangle asks for the picture in its own size.
    title.addPicture(QStringLiteral("Logo"), QRectF(0, 0, 0, 0), logoFile);
    // This file was never written. The picture without a source must not stop the layout or the
    // rendering.
    title.addPicture(QStringLiteral("GeenLogo"), QRectF(50, 0, 10, 10),
                     dir.filePath(QStringLiteral("weg.png")));
    title.addRichText(QStringLiteral("Voorwaarden"), QRectF(0, 20, 100, 20),
                      QStringLiteral("<b>Let op:</b> garantie"));
    title.addLine(QStringLiteral("Streep"), QRectF(0, 45, 190, 0));
    title.addFrame(QStringLiteral("Kader"), QRectF(0, 50, 190, 60));
    // The callback makes a new chart. The series takes over the set and the chart takes over the
    // series, so the returned chart is the one object left to own.
    title.addChart(QStringLiteral("Omzet"), QRectF(5, 55, 120, 50), [] {
        auto *chart = new QChart;
        chart->setTitle(QStringLiteral("Omzet per maand"));
        auto *set = new QBarSet(QStringLiteral("2024"));
        *set << 10 << 30 << 20;
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        return chart;
    });
    const auto doc = report.prepare();
    const QStringList lines = dumpLines(*doc);
    // The dump shows rich text without its tags, a chart by its title and a line with empty text,
    // hence the tab at the end of the last one. The positions are the band's own plus 10, so 20
    // becomes 30.
    EXPECT_TRUE(lines.contains(QStringLiteral("1\tVoorwaarden\t10.0\t30.0\tLet op: garantie")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1\tOmzet\t15.0\t65.0\tOmzet per maand")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1\tStreep\t10.0\t55.0\t")));

    // The page index starts at 0 here, unlike the page numbers in the dump.
    const QImage page = renderReportPageImage(*doc, 0, 1.0);
    // The logo in its own size (40 x 20 pixels at 96 dpi) at the page margin.
    const int margin = qRound(10 / 25.4 * 96);
    // The margin of 10 mm is 38 pixels at 96 dpi, so this looks at the middle of the logo. The
    // next check looks 45 pixels in, just past its width of 40.
    EXPECT_EQ(page.pixelColor(margin + 20, margin + 10), QColor(Qt::red));
    EXPECT_NE(page.pixelColor(margin + 45, margin + 10), QColor(Qt::red));
    // The chart drew something inside its rectangle.
    int inked = 0;
    // The area is the chart's rectangle moved by the margin: 15 to 135 mm across and 65 to 115 mm
    // down. Sampling every third pixel gives about 9500 points, of which more than 100 must not be
    // white. The frame around the chart lies outside this area and does not count.
    for (int y = qRound(65 / 25.4 * 96); y < qRound(115 / 25.4 * 96); y += 3)
        for (int x = qRound(15 / 25.4 * 96); x < qRound(135 / 25.4 * 96); x += 3)
            inked += page.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(inked, 100);
}

TEST(ReportElements, ChartKeepsToItsRectangleAtEveryResolution)
{
    Report report;
    ReportBand &title = report.addBand(BandType::Title, QStringLiteral("TitleBand"), 120);
    title.addChart(QStringLiteral("Omzet"), QRectF(0, 0, 100, 50), [] {
        auto *chart = new QChart;
        chart->setTitle(QStringLiteral("Omzet per maand"));
        auto *set = new QBarSet(QStringLiteral("2024"));
        *set << 10 << 30 << 20;
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        return chart;
    });
    // Laid out once and rendered three times, so a difference between the zooms comes from the
    // rendering.
    const auto doc = report.prepare();
    // The chart fills page millimetres 10-110 across and 10-60 down, on screen as on paper.
    for (const double zoom : {1.0, 1.5, 3.0}) {
        const QImage page = renderReportPageImage(*doc, 0, zoom);
        // Pixels per millimetre: about 3.78 at zoom 1.0 and 11.34 at zoom 3.0.
        const double px = 96 * zoom / 25.4;
        int inside = 0, outside = 0;
        for (int y = 0; y < page.height(); y += 2) {
            for (int x = 0; x < page.width(); x += 2) {
                if (page.pixelColor(x, y) == QColor(Qt::white))
                    continue;
                // Allows 1 mm around the rectangle, for rounding and soft edges. The chart is the
                // sole element of this report, so anything that is not white beyond that limit was
                // drawn by it.
                const bool in = x >= 9 * px && x <= 111 * px && y >= 9 * px && y <= 61 * px;
                ++(in ? inside : outside);
            }
        }
        EXPECT_GT(inside, 100) << zoom;
        EXPECT_EQ(outside, 0) << zoom;
    }
}
