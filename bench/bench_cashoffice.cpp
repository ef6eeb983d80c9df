// The cash office over a busy shop's till tables on SQLite, each step interleaved with the same
// statements sent bare through the engine's C API (Interleaved::Replay; a statement the engine
// refuses ends the run):
// CashUp: the cash-up's second step works out what the drawer should hold over the 10,000 receipts
// of one day in a Kassahfd of 100,000 (at most 1 s);
// YearCashReport: the year report gathers a year of 30,000 receipts and 90,000 lines into its
// scratch table and lays the text out (at most 1 s).
// Then, over a year of three tills (30,000 receipts, 90,000 lines), through Google Benchmark:
// BM_CashJournalYear lays the cash journal of the whole year out, at 50 pages a second or more
// (counter pages_per_s); BM_CashJournalYearBare steps the journal's statement through bare.
// BM_JournalExportYear writes the year's export file for the bookkeeping, in 1 s or less;
// BM_JournalExportYearBare steps its two statements through bare. Each pair runs in interleaved
// repetitions and the summary gives their medians.
#include "BareSelection.h"
#include "BenchTillYear.h"
#include "Interleaved.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "cashoffice/CashPeriod.h"
#include "cashoffice/CashUp.h"
#include "cashoffice/JournalEntries.h"
#include "cashoffice/OnwKasJnpas.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace cashup
{

// A till table of 100,000 receipts of which the 10,000 of 16-12-2026 belong to the day cashed up,
// with the day's cash in and out and its session.
class BenchCashUpDay
{
public:
    static constexpr int Receipts = 100000;
    static constexpr int OfTheDay = 10000;
    static inline const QDate Day{2026, 12, 16};

    BenchCashUpDay() : db(std::make_unique<Database>(ConnectionSettings::sqlite(m_dir.path())))
    {
        declareModules();
        for (const TableDef &def : TableDefs::all())
            if (!def.optional)
                db->createTable(def);
        Transaction tx(*db);
        const QString insert = QStringLiteral(
            "INSERT INTO \"Kassahfd\" (\"Bonnummer\", \"Datum\", \"WeekNr\", \"KassaNr\", \"Bediende\", "
            "\"Betaalwijze1\", \"BedrBetw1\", \"Betaalwijze2\", \"BedrBetw2\", \"Wisselgeld\", \"Status\") "
            "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)");
        for (int bon = 1; bon <= Receipts; ++bon) {
            // Every tenth receipt is of the day; the others spread over the years before it.
            const bool ofTheDay = bon % 10 == 0;
            const QDate datum = ofTheDay ? Day : Day.addDays(-1 - bon % 1500);
            const double amount = 5 + bon % 300;
            db->exec(insert, {bon, datum, WeekNummer(datum), ofTheDay ? 1 + bon / 10 % 2 : 1 + bon % 3,
                              bon % 3 == 0 ? QStringLiteral("Pin") : QStringLiteral("Kontant"), amount,
                              bon % 7 == 0 ? QStringLiteral("Kontant") : QString(), bon % 7 == 0 ? 2.5 : 0.0,
                              bon % 3 == 0 ? 0.0 : 0.5,
                              bon % 41 == 0 ? QStringLiteral("Verwijderd") : QStringLiteral("Afgerekend")});
        }
        for (int n = 1; n <= 20; ++n)
            db->exec(
                QStringLiteral("INSERT INTO \"InUitKas\" (\"Datum\", \"Volgnr\", \"WeekNr\", \"KassaNr\", "
                               "\"InUit\", \"Bedrag\", \"Omschrijving\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {Day, n, WeekNummer(Day), 1 + n % 2, n % 3 ? QStringLiteral("In") : QStringLiteral("Uit"),
                 10.0 * n, QStringLiteral("Kasgeld")});
        db->exec(
            QStringLiteral("INSERT INTO \"KasSaldo\" (\"Datum\", \"KassaNr\", \"Status\", \"StartSaldo\") "
                           "VALUES (?, 1, 'Open', 150)"),
            {Day});
        tx.commit();
    }

private:
    QTemporaryDir m_dir;

public:
    std::unique_ptr<Database> db;
};

CashReportText::Settings reportSettings()
{
    CashReportText::Settings settings;
    settings.kop = {QStringLiteral("Rijwielhandel De Bank"),
                    QStringLiteral("Dorpsstraat 1"),
                    QString(),
                    QString(),
                    QString(),
                    QString()};
    settings.logoOpBon = true;
    return settings;
}

} // namespace cashup

namespace journal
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

void cashJournal(benchmark::State &state)
{
    layOutAndDraw(state, [] { return std::make_unique<TKassaJournaalQuickReport>(db(), wholeYear()); });
}

void cashJournalBare(benchmark::State &state)
{
    CApiStatement bare(db(), TKassaJournaalQuickReport(db(), wholeYear()).RowsQuery.sql());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stepBare(bare, {QStringLiteral("ONBEKEND"), BenchTillYear::FirstDay, BenchTillYear::LastDay}));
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
    CApiStatement bareLines(db(), lines), bareCash(db(), cash);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            stepBare(bareLines, {QStringLiteral("Afgerekend"), BenchTillYear::FirstDay, BenchTillYear::LastDay}));
        benchmark::DoNotOptimize(stepBare(bareCash, {BenchTillYear::FirstDay, BenchTillYear::LastDay}));
    }
}

} // namespace journal

namespace cashup
{

// The cash-up and the year report, each beside the same reads bare, before the journal's pairs.
void runBesideSameReads()
{
    std::printf("filling the cash-up's day and the till year ...\n");
    std::fflush(stdout);
    BenchCashUpDay day;
    Database &year = *BenchTillYear::instance().db;

    Money balance;
    const auto cashUp = [&] {
        const std::optional<CashUp::Session> session = CashUp::openSession(*day.db, 1);
        balance = CashUp::computedBalance(*day.db, 1, *session);
    };
    QByteArray text;
    const auto yearReport = [&] {
        CashPeriod::Gathering gathering(year);
        const CashPeriod::Totals totals = gathering.gather(CashPeriod::year(2025));
        text = CashPeriod::reportText(CashPeriod::year(2025), totals,
                                      CashPeriod::Rates{BenchTillYear::Btw1, BenchTillYear::Btw2},
                                      reportSettings(), QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    };
    const Interleaved::Statements cashUpReads = Interleaved::record(*day.db, cashUp);
    const Interleaved::Statements yearReads = Interleaved::record(year, yearReport);
    std::printf("cash-up balance %s; year report %lld bytes\n", qPrintable(balance.toString()),
                static_cast<long long>(text.size()));

    // The year report gathers into its scratch table and reads it back: the bare side makes the
    // table as the gathering does and sends every statement, the writes too, in one transaction.
    const auto yearBare = [&] {
        year.createScratchTable(CashPeriod::Gathering::definition());
        {
            Transaction tx(year);
            Interleaved::Replay(year, yearReads, Interleaved::Replay::What::All).run();
            tx.commit();
        }
        year.dropScratchTable(CashPeriod::Gathering::Name);
    };
    Interleaved::run(
        "Cash office (SQLite)",
        {{"CashUp: balance over 10,000 receipts of 100,000", [&] { return Interleaved::seconds(cashUp); },
          [&] { return Interleaved::seconds([&] { Interleaved::replayReads(*day.db, cashUpReads); }); },
          "same reads bare"},
         {"YearCashReport: 30,000 receipts, 90,000 lines", [&] { return Interleaved::seconds(yearReport); },
          [&] { return Interleaved::seconds(yearBare); }, "same statements bare"}});
}

} // namespace cashup

int main(int argc, char **argv)
{
    using namespace journal;
    return runInterleavedPairs(
        argc, argv,
        [] {
            cashup::runBesideSameReads();
            BenchTillYear::instance();
        },
        {{"BM_CashJournalYear", cashJournal, "BM_CashJournalYearBare", cashJournalBare},
         {"BM_JournalExportYear", journalExport, "BM_JournalExportYearBare", journalExportBare}},
        Repetitions);
}
