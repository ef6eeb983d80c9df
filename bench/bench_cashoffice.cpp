// The cash office over a year of three tills on SQLite (30,000 receipts, 90,000 lines):
// BM_CashJournalYear lays the cash journal of the whole year out, at 50 pages a second or more
// (counter pages_per_s); BM_CashJournalYearBare steps the journal's statement through bare.
// BM_JournalExportYear writes the year's export file for the bookkeeping, in 1 s or less;
// BM_JournalExportYearBare steps its two statements through bare. Each pair runs in interleaved
// repetitions and the summary gives their medians.
#include "BenchTillYear.h"
#include "MedianReporter.h"
#include "cashoffice/JournalEntries.h"
#include "cashoffice/OnwKasJnpas.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Repetitions = 5;

Database &db()
{
    return *BenchTillYear::instance().db;
}

CashJournalSelection wholeYear()
{
    return {BenchTillYear::FirstDay, BenchTillYear::LastDay, QStringLiteral("01-01-2025"),
            QStringLiteral("31-12-2025")};
}

// Steps a statement through bare, dates bound as the layer binds them for SQLite.
qint64 stepBare(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(db().connection());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params[i].typeId() == QMetaType::QDate
                               ? QVariant(params[i].toDate().toString(Qt::ISODate))
                               : params[i]);
    query.exec();
    const int columns = query.record().count();
    qint64 values = 0;
    while (query.next())
        for (int c = 0; c < columns; ++c)
            values += query.value(c).isNull() ? 0 : 1;
    return values;
}

void cashJournal(benchmark::State &state)
{
    size_t pages = 0;
    for (auto _ : state) {
        TKassaJournaalQuickReport report(db(), wholeYear());
        pages += report.prepare()->pages.size();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}

void cashJournalBare(benchmark::State &state)
{
    const QString sql = TKassaJournaalQuickReport(db(), wholeYear()).RowsQuery.sql();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stepBare(sql, {QStringLiteral("ONBEKEND"), BenchTillYear::FirstDay, BenchTillYear::LastDay}));
}

QString exportPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("KORVEXTB.K00"));
}

void journalExport(benchmark::State &state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file =
            JournalEntries::exportBytes(db(), BenchTillYear::FirstDay, BenchTillYear::LastDay);
        if (!JournalEntries::writeExportFile(exportPath(), file))
            state.SkipWithError("the export file could not be written");
        bytes += file.size();
    }
    state.counters["bytes"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}

// The export's two statements as the export runs them: the settled lines with their accounts,
// then the cash in and out.
void journalExportBare(benchmark::State &state)
{
    const QString lines = QStringLiteral(
        "SELECT R.\"Bonnummer\", R.\"Bonregel\", R.\"Datum\", H.\"Datum\", R.\"Omschrijving\", R.\"Aantal\", "
        "R.\"Totaal\", R.\"BtwBedr\", R.\"BtwCode\", R.\"Inkoopprijs\", G.\"RekNrOmzet\", G.\"RekNrBtw\", "
        "G.\"RekNrInkoop\", G.\"RekNrVoorraad\" FROM \"Kassahfd\" H JOIN \"Kassargl\" R ON R.\"Bonnummer\" = "
        "H.\"Bonnummer\" LEFT JOIN \"GrbRek\" G ON G.\"SubgroepNr\" = R.\"Subgroep\" WHERE H.\"Status\" = ? "
        "AND "
        "H.\"Datum\" >= ? AND H.\"Datum\" <= ? ORDER BY H.\"Datum\", H.\"Bonnummer\", R.\"Bonregel\"");
    const QString cash =
        QStringLiteral("SELECT \"Datum\", \"WeekNr\", \"InUit\", \"Bedrag\", \"Omschrijving\" FROM "
                       "\"InUitKas\" WHERE \"Datum\" "
                       ">= ? AND \"Datum\" <= ? AND \"Bedrag\" <> 0 ORDER BY \"Datum\", \"Volgnr\"");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            stepBare(lines, {QStringLiteral("Afgerekend"), BenchTillYear::FirstDay, BenchTillYear::LastDay}));
        benchmark::DoNotOptimize(stepBare(cash, {BenchTillYear::FirstDay, BenchTillYear::LastDay}));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchTillYear::instance();
    registerInterleaved("BM_CashJournalYear", cashJournal, "BM_CashJournalYearBare", cashJournalBare,
                        Repetitions);
    registerInterleaved("BM_JournalExportYear", journalExport, "BM_JournalExportYearBare", journalExportBare,
                        Repetitions);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printMedianRatio(reporter, "BM_CashJournalYear", "BM_CashJournalYearBare", Repetitions);
    printMedianRatio(reporter, "BM_JournalExportYear", "BM_JournalExportYearBare", Repetitions);
    benchmark::Shutdown();
    return 0;
}
