// The wholesalers' catalogue readers against bare prepared statements through the engine's C API:
// 100,000 lines of an inserting layout (Juncker) read into an empty catalogue, against the same rows
// written by one prepared INSERT per row in one transaction; and the second run of an updating layout
// (Kruitbosch, every key present), against one prepared UPDATE by key per row. Run:
// build/bench/bench_catalogue_readers (PostgreSQL too when ROVENA_TEST_PG is set). The summary gives
// each reader's rate as a share of the bare statements of the same run.
#include "BenchEngines.h"
#include "BenchMain.h"
#include "platform/db/Database.h"
#include "stock/Catalogue.h"
#include "stock/CatalogueImport.h"
#include "stock/CatalogueRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <map>
#include <vector>

namespace
{

constexpr int Lines = 100000;

struct Row {
    QString code, description, barcode;
    double purchase, sale;
};

struct Files {
    QTemporaryDir dir;
    QString inserting, updating;
    QList<Row> rows;
};

Files &files()
{
    static Files f = [] {
        Files out;
        out.inserting = QDir(out.dir.path()).filePath("juncker.txt");
        out.updating = QDir(out.dir.path()).filePath("kruitbosch.txt");
        QFile junckerFile(out.inserting), kruitboschFile(out.updating);
        junckerFile.open(QIODevice::WriteOnly);
        kruitboschFile.open(QIODevice::WriteOnly);
        const char *kinds[] = {"Buitenband", "Binnenband", "Ketting", "Slot", "Koplamp", "Fietsbel"};
        for (int i = 0; i < Lines; ++i) {
            Row r;
            r.code = QStringLiteral("A%1").arg(i, 8, 10, QChar(u'0'));
            r.description = QStringLiteral("%1 %2 type %3").arg(kinds[i % 6]).arg(i % 29 + 12).arg(i % 997);
            r.barcode = QStringLiteral("8712%1").arg(i, 9, 10, QChar(u'0'));
            r.purchase = (i % 9000 + 100) / 100.0;
            r.sale = r.purchase * 2;
            const QString buy = QString::number(r.purchase, 'f', 2), sell = QString::number(r.sale, 'f', 2);
            junckerFile.write(QStringLiteral("%1,%2,%3,%4,%5\r\n")
                                  .arg(r.code, r.description, buy, sell, r.barcode)
                                  .toLatin1());
            kruitboschFile.write(QStringLiteral("x;y;z;%1;%2;%3;%4;%5;\r\n")
                                     .arg(r.code, r.description, QString(buy).replace(u'.', u','), r.barcode,
                                          QString(sell).replace(u'.', u','))
                                     .toLatin1());
            out.rows << r;
        }
        return out;
    }();
    return f;
}

Database *engine(bool postgres)
{
    return benchEngine(postgres, QStringLiteral("bench_catalogue"),
                       [](Database &db) { db.createTable(QStringLiteral("Catalogi")); });
}

// The same rows through one statement of the engine's C API sent per row, in one transaction;
// returns seconds.
double bare(Database &db, const QString &levKey, bool update)
{
    const QString sql = update ? QStringLiteral("UPDATE \"Catalogi\" SET \"InkoopPrijs\" = ?, \"VerkoopPrijs\" = ?, "
                                                "\"Barcode\" = ?, \"Marge\" = 0, \"Gemuteerd\" = 'W' "
                                                "WHERE \"Code\" = ? AND \"LevKey\" = ?")
                               : QStringLiteral("INSERT INTO \"Catalogi\" (\"Code\", \"LevKey\", \"Omschrijving\", "
                                                "\"Barcode\", \"InkoopPrijs\", \"VerkoopPrijs\", \"Marge\", "
                                                "\"Gemuteerd\") VALUES (?, ?, ?, ?, ?, ?, 0, 'N')");
    return bareStatements(db, sql, files().rows, [&](const Row &r) {
        return update ? QVariantList{r.purchase, r.sale, r.barcode, r.code, levKey}
                      : QVariantList{r.code, levKey, r.description, r.barcode, r.purchase, r.sale};
    });
}

double read(Database &db, const CatalogueLayouts::Layout &layout, const QString &file)
{
    // The form's progress bar, brought up to date as the form does.
    QProgressBar bar;
    CatalogueRunProgress progress(&bar);
    QElapsedTimer timer;
    timer.start();
    const CatalogueImportResult r =
        CatalogueImport::importFile(db, layout, file, CatalogueImport::errorFileFor(file), progress.callback());
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!r.succeeded() || r.inserted + r.updated != Lines)
        throw DatabaseError(QStringLiteral("read ended with \"%1\" after %2 rows").arg(r.failure).arg(r.inserted + r.updated));
    return seconds;
}

void run(benchmark::State &state, bool postgres, bool update)
{
    Database *db = engineOrSkip(state, engine(postgres));
    if (!db)
        return;
    const CatalogueLayouts::Layout &layout = *CatalogueLayouts::find(update ? "Kruitbosch" : "Juncker");
    const QString &file = update ? files().updating : files().inserting;
    double bareTime = 0, readTime = 0;
    std::vector<double> ratios; // each iteration's reader against the bare run beside it
    // On PostgreSQL each timed run starts on a vacuumed table: the dead rows of the run before would
    // slow whichever run comes next, and autovacuum, when it comes, favours one side at random.
    const auto clean = [db] {
        if (db->isPostgres())
            db->exec("VACUUM ANALYZE \"Catalogi\"");
    };
    for (auto _ : state) {
        double bareNow = 0;
        db->exec("DELETE FROM \"Catalogi\"");
        clean();
        if (update) {
            read(*db, layout, file); // the first run: every key present afterwards
            clean();
            bareNow = bare(*db, layout.levKey, true);
        } else {
            bareNow = bare(*db, layout.levKey, false);
            db->exec("DELETE FROM \"Catalogi\"");
        }
        clean();
        const double t = read(*db, layout, file);
        bareTime += bareNow;
        readTime += t;
        ratios.push_back(bareNow / t);
        state.SetIterationTime(t);
    }
    const std::string name =
        std::string(postgres ? "PostgreSQL " : "SQLite ") + (update ? "updating, second run" : "inserting");
    reportRates(state, Lines, readTime, bareTime, "reader_rows_per_s", name);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    state.counters["ratio_low"] = *low;
    state.counters["ratio_high"] = *high;
    benchRatioRanges()[name] = {*low, *high};
}

} // namespace

BENCHMARK_CAPTURE(run, SQLite_inserting, false, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, SQLite_updating_again, false, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, PostgreSQL_inserting, true, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, PostgreSQL_updating_again, true, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv, declareCatalogue, [] {
        printBenchRatios("reader rate");
        closeBenchEngines();
    });
}
