// Lays out a 200-page report (10,000 detail rows in two levels of groups): the layout alone, the
// layout written as the text dump and as PDF, and the layout fed from a Table (SQLite) instead of
// a list of records. The first layout in the process (fonts and metrics still to be loaded) is
// timed once before the benchmarks and printed.
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{

constexpr int Details = 10000;

QVariantMap detail(int i)
{
    return {{QStringLiteral("Hoofdgroep"), 1 + i / 2500},
            {QStringLiteral("Groep"), 1 + (i / 250) % 10},
            {QStringLiteral("Omschrijving"), QStringLiteral("Artikel %1").arg(i + 1)},
            {QStringLiteral("Aantal"), i % 9 + 1},
            {QStringLiteral("Bedrag"), ((i * 37) % 100000) / 100.0}};
}

// The same rows in a table, in key order.
struct BenchTable {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> table;

    BenchTable()
    {
        TableDef def;
        def.name = QStringLiteral("BENCHRPT");
        def.fields = {FieldDef::integer(QStringLiteral("Nr")),
                      FieldDef::shortInt(QStringLiteral("Hoofdgroep")),
                      FieldDef::shortInt(QStringLiteral("Groep")),
                      FieldDef::text(QStringLiteral("Omschrijving"), 40),
                      FieldDef::shortInt(QStringLiteral("Aantal")),
                      FieldDef::number(QStringLiteral("Bedrag"), QStringLiteral("0.00"))};
        def.primaryKey = {QStringLiteral("Nr")};
        TableDefs::add(def);
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        db->createTable(def);
        table = std::make_unique<Table>(*db, def.name);
        table->open();
        Transaction tx(*db);
        for (int i = 0; i < Details; ++i) {
            table->append();
            table->field(QStringLiteral("Nr")).setValue(i);
            const QVariantMap values = detail(i);
            for (auto it = values.begin(); it != values.end(); ++it)
                table->field(it.key()).setValue(it.value());
            table->post();
        }
        tx.commit();
    }
};

struct BenchReport {
    RecordListDataSource rows;
    Report report;

    explicit BenchReport(ReportDataSource *source = nullptr)
    {
        QVector<QVariantMap> records;
        records.reserve(Details);
        for (int i = 0; i < Details; ++i)
            records.append(detail(i));
        rows.setRecords(records);
        report.dataSource = source ? source : &rows;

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

void layOut(benchmark::State &state, BenchReport &r)
{
    size_t pages = 0;
    for (auto _ : state) {
        const auto doc = r.report.prepare();
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void BM_ReportLayout(benchmark::State &state)
{
    BenchReport r;
    layOut(state, r);
}
BENCHMARK(BM_ReportLayout)->Unit(benchmark::kMillisecond);

void BM_ReportLayoutFromTable(benchmark::State &state)
{
    BenchTable rows;
    TableDataSource source(*rows.table);
    BenchReport r(&source);
    layOut(state, r);
}
BENCHMARK(BM_ReportLayoutFromTable)->Unit(benchmark::kMillisecond);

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
    {
        BenchReport r;
        QElapsedTimer timer;
        timer.start();
        const auto doc = r.report.prepare();
        std::printf("first layout in the process: %.1f ms (%d pages)\n", timer.nsecsElapsed() / 1e6,
                    int(doc->pages.size()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
