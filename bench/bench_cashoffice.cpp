// The cash office over the shop data set's till year (ShopDataSet.h: three tills, 30,000 receipts
// and 90,000 lines of 2025), on SQLite and on PostgreSQL, each step interleaved with the same
// statements sent bare through the engine's C API (Interleaved::Replay; a statement the engine
// refuses ends the run):
// CashUp: the cash-up's second step works out what the drawer of till 1 should hold on a day of
// the year; and, on SQLite, over a till table of its own whose day holds 10,000 of 100,000 receipts
// (at most 1 s);
// YearCashReport: the year report gathers the year's receipts and lines into its scratch table and
// lays the text out (at most 1 s).
// Then, through Google Benchmark: BM_CashJournalYear selects the cash journal of the whole year,
// lays it out and draws it to PDF, at 50 pages a second or more on wall time (counter
// pages_per_s); BM_CashJournalYearBare steps the journal's statement through the C API.
// BM_JournalExportYear writes the year's export file for the bookkeeping, in 1 s or less;
// BM_JournalExportYearBare steps its two statements through the C API. Each pair runs in
// interleaved repetitions and the summary gives their medians and ranges.
#include "BareSelection.h"
#include "Interleaved.h"
#include "MedianReporter.h"
#include "ReportPages.h"
#include "ShopReports.h"
#include "cashoffice/CashPeriod.h"
#include "cashoffice/CashUp.h"
#include "cashoffice/JournalEntries.h"
#include "cashoffice/OnwKasJnpas.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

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
const QDate FirstDay = ShopReports::FirstDay;
const QDate LastDay = ShopReports::LastDay;

CashJournalSelection wholeYear()
{
    return {FirstDay, LastDay, QStringLiteral("01-01-2025"), QStringLiteral("31-12-2025")};
}

template <bool Postgres> void cashJournal(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (db)
        layOutAndDraw(state, [db] { return std::make_unique<TKassaJournaalQuickReport>(*db, wholeYear()); });
}

template <bool Postgres> void cashJournalBare(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    CApiStatement bare(*db, TKassaJournaalQuickReport(*db, wholeYear()).RowsQuery.sql());
    for (auto _ : state)
        benchmark::DoNotOptimize(stepBare(bare, {QStringLiteral("ONBEKEND"), FirstDay, LastDay}));
}

QString exportPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("KORVEXTB.K00"));
}

template <bool Postgres> void journalExport(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file = JournalEntries::exportBytes(*db, FirstDay, LastDay);
        if (!JournalEntries::writeExportFile(exportPath(), file))
            state.SkipWithError("the export file could not be written");
        bytes += file.size();
    }
    state.counters["bytes"] = benchmark::Counter(double(bytes) / double(state.iterations()));
    state.counters["limit_ms"] = 1000;
}

// The export's two statements as the export runs them: the settled lines with their accounts,
// then the cash in and out.
template <bool Postgres> void journalExportBare(benchmark::State &state)
{
    Database *db = ShopReports::shopOrSkip(state, Postgres);
    if (!db)
        return;
    const QString lines = QStringLiteral(
        "SELECT R.\"Bonnummer\", R.\"Bonregel\", R.\"Datum\", H.\"Datum\", R.\"Omschrijving\", R.\"Aantal\", "
        "R.\"Totaal\", R.\"BtwBedr\", R.\"BtwCode\", R.\"Inkoopprijs\", G.\"RekNrOmzet\", G.\"RekNrBtw\", "
        "G.\"RekNrInkoop\", G.\"RekNrVoorraad\" FROM \"Kassahfd\" H JOIN \"Kassargl\" R ON R.\"Bonnummer\" = "
        "H.\"Bonnummer\" LEFT JOIN \"GrbRek\" G ON G.\"SubgroepNr\" = R.\"Subgroep\" WHERE H.\"Status\" = ? "
        "AND H.\"Datum\" >= ? AND H.\"Datum\" <= ? ORDER BY H.\"Datum\", H.\"Bonnummer\", R.\"Bonregel\"");
    const QString cash = QStringLiteral("SELECT \"Datum\", \"WeekNr\", \"InUit\", \"Bedrag\", \"Omschrijving\" FROM "
                                        "\"InUitKas\" WHERE \"Datum\" >= ? AND \"Datum\" <= ? AND \"Bedrag\" <> 0 "
                                        "ORDER BY \"Datum\", \"Volgnr\"");
    CApiStatement bareLines(*db, lines), bareCash(*db, cash);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stepBare(bareLines, {QStringLiteral("Afgerekend"), FirstDay, LastDay}));
        benchmark::DoNotOptimize(stepBare(bareCash, {FirstDay, LastDay}));
    }
}

} // namespace journal

namespace cashup
{

// A day of the data set's year the cash-up is run for, on till 1.
const QDate CashUpDay{2025, 6, 13};

// The cash-up and the year report on a database, each beside the same statements bare.
void addPairs(std::vector<Interleaved::Pair> &pairs, Database &db, const std::string &engine)
{
    const auto cashUp = [&db] {
        benchmark::DoNotOptimize(CashUp::openSession(db, 1));
        benchmark::DoNotOptimize(CashUp::computedBalance(db, 1, CashUp::Session{CashUpDay, Money::fromCents(15000)}));
    };
    const auto yearReport = [&db] {
        CashPeriod::Gathering gathering(db);
        const CashPeriod::Totals totals = gathering.gather(CashPeriod::year(2025));
        benchmark::DoNotOptimize(CashPeriod::reportText(CashPeriod::year(2025), totals,
                                                        CashPeriod::Rates{ShopDataSet::Btw1, ShopDataSet::Btw2},
                                                        reportSettings(), QDateTime(QDate(2026, 1, 2), QTime(9, 0))));
    };
    const auto cashUpReads = std::make_shared<Interleaved::Statements>(Interleaved::record(db, cashUp));
    const auto yearStatements = std::make_shared<Interleaved::Statements>(Interleaved::record(db, yearReport));
    // The year report gathers into its scratch table and reads it back: the bare side makes the
    // table as the gathering does, prepares, and then times every statement, the writes too, sent
    // in one transaction.
    const auto yearBare = [&db, yearStatements] {
        db.createScratchTable(CashPeriod::Gathering::definition());
        double seconds = 0;
        {
            Interleaved::Replay replay(db, *yearStatements, Interleaved::Replay::What::All);
            Transaction tx(db);
            seconds = Interleaved::seconds([&] { replay.run(); });
            tx.commit();
        }
        db.dropScratchTable(CashPeriod::Gathering::Name);
        return seconds;
    };
    pairs.push_back({"CashUp: a day of the year, " + engine,
                     [cashUp] { return Interleaved::seconds(cashUp); },
                     [&db, cashUpReads] {
                         Interleaved::Replay replay(db, *cashUpReads);
                         return Interleaved::seconds([&] { replay.run(); });
                     },
                     "same reads bare", 1});
    pairs.push_back({"YearCashReport, " + engine, [yearReport] { return Interleaved::seconds(yearReport); },
                     yearBare, "same statements bare", 1});
}

// The cash-ups and the year reports before the journal's pairs.
void runBesideSameStatements()
{
    std::printf("filling the cash-up's busy day ...\n");
    std::fflush(stdout);
    BenchCashUpDay day;
    std::vector<Interleaved::Pair> pairs;
    const auto busyCashUp = [&day] {
        const std::optional<CashUp::Session> session = CashUp::openSession(*day.db, 1);
        benchmark::DoNotOptimize(CashUp::computedBalance(*day.db, 1, *session));
    };
    const Interleaved::Statements busyReads = Interleaved::record(*day.db, busyCashUp);
    pairs.push_back({"CashUp: 10,000 receipts of a day in 100,000, SQLite",
                     [&] { return Interleaved::seconds(busyCashUp); },
                     [&] {
                         Interleaved::Replay replay(*day.db, busyReads);
                         return Interleaved::seconds([&] { replay.run(); });
                     },
                     "same reads bare", 1});
    for (const bool postgres : {false, true})
        if (Database *db = ShopDataSet::database(postgres))
            addPairs(pairs, *db, ShopReports::engineName(postgres));
    Interleaved::run("Cash office", pairs);
}

} // namespace cashup

int main(int argc, char **argv)
{
    using namespace journal;
    return runInterleavedPairs(
        argc, argv, [] { cashup::runBesideSameStatements(); },
        {{"BM_CashJournalYear/SQLite", cashJournal<false>, "BM_CashJournalYearBare/SQLite", cashJournalBare<false>},
         {"BM_JournalExportYear/SQLite", journalExport<false>, "BM_JournalExportYearBare/SQLite",
          journalExportBare<false>},
         {"BM_CashJournalYear/PostgreSQL", cashJournal<true>, "BM_CashJournalYearBare/PostgreSQL",
          cashJournalBare<true>},
         {"BM_JournalExportYear/PostgreSQL", journalExport<true>, "BM_JournalExportYearBare/PostgreSQL",
          journalExportBare<true>}},
        Repetitions, [] { ShopDataSet::close(); });
}
