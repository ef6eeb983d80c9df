// Lays out a 200-page report (10,000 detail rows in two levels of groups) and writes it as the
// text dump and as PDF.
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

struct BenchReport {
    RecordListDataSource rows;
    Report report;

    BenchReport()
    {
        QVector<QVariantMap> records;
        records.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            records.append({{QStringLiteral("Hoofdgroep"), 1 + i / 2500},
                            {QStringLiteral("Groep"), 1 + (i / 250) % 10},
                            {QStringLiteral("Omschrijving"), QStringLiteral("Artikel %1").arg(i + 1)},
                            {QStringLiteral("Aantal"), i % 9 + 1},
                            {QStringLiteral("Bedrag"), ((i * 37) % 100000) / 100.0}});
        }
        rows.setRecords(records);
        report.dataSource = &rows;

        ReportBand &header = report.addBand(BandType::PageHeader, QStringLiteral("PageHeaderBand"), 14);
        header.addLabel(QStringLiteral("Winkelnaam"), QRectF(0, 0, 80, 6),
                        QStringLiteral("Tweewielers B.V."));
        header.addLine(QStringLiteral("Streep"), QRectF(0, 8, 190, 0));
        ReportBand &main =
            report.addGroupOnField(QStringLiteral("HoofdgroepBand"), QStringLiteral("Hoofdgroep"), 7, 7);
        main.addField(QStringLiteral("HoofdgroepNr"), QRectF(0, 0, 30, 6), QStringLiteral("Hoofdgroep"));
        main.footer->addSum(QStringLiteral("HoofdgroepTotaal"), QRectF(140, 1, 40, 5),
                            QStringLiteral("Bedrag"), QStringLiteral("##,###,##0.00"));
        ReportBand &group =
            report.addGroupOnField(QStringLiteral("GroepBand"), QStringLiteral("Groep"), 6, 6);
        group.addField(QStringLiteral("GroepNr"), QRectF(10, 0, 30, 5), QStringLiteral("Groep"));
        group.footer->addSum(QStringLiteral("GroepTotaal"), QRectF(140, 1, 40, 5), QStringLiteral("Bedrag"),
                             QStringLiteral("##,###,##0.00"));
        ReportBand &detail = report.addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
        detail.addField(QStringLiteral("Omschrijving"), QRectF(20, 0, 60, 5), QStringLiteral("Omschrijving"));
        detail.addField(QStringLiteral("Aantal"), QRectF(100, 0, 20, 5), QStringLiteral("Aantal"));
        detail.addField(QStringLiteral("Bedrag"), QRectF(140, 0, 40, 5), QStringLiteral("Bedrag"),
                        QStringLiteral("##,###,##0.00"));
        ReportBand &summary = report.addBand(BandType::Summary, QStringLiteral("SummaryBand"), 10);
        summary.addSum(QStringLiteral("EindTotaal"), QRectF(140, 2, 40, 5), QStringLiteral("Bedrag"),
                       QStringLiteral("##,###,##0.00"));
        ReportBand &footer = report.addBand(BandType::PageFooter, QStringLiteral("PageFooterBand"), 10);
        footer.addPageNumber(QStringLiteral("PaginaNr"), QRectF(140, 2, 10, 5));
        footer.addPageCount(QStringLiteral("PaginaAantal"), QRectF(160, 2, 10, 5));
    }
};

void BM_ReportToTextDump(benchmark::State &state)
{
    BenchReport r;
    size_t pages = 0;
    for (auto _ : state) {
        const auto doc = r.report.prepare();
        const QString dump = reportTextDump(*doc);
        benchmark::DoNotOptimize(dump.size());
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ReportToTextDump)->Unit(benchmark::kMillisecond);

void BM_ReportToPdf(benchmark::State &state)
{
    BenchReport r;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    size_t pages = 0;
    for (auto _ : state) {
        const auto doc = r.report.prepare();
        if (!writeReportPdf(*doc, path))
            state.SkipWithError("PDF not written");
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
