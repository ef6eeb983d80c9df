// Backup and restore of the data folder: the demo shop, and a database of 1,000,000 customers
// (ROVENA_BENCH_ROWS to change it), on SQLite and, when ROVENA_TEST_PG is set, on PostgreSQL.
// Run: build/bench/bench_backup. Prints the seconds of the backup (snapshot, archive, read back and
// check) and of the restore (extract and check, then the swap) and the archive's size.
#include "BenchDemoShop.h"
#include "BenchEngines.h"

#include "shell/DataBackup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

int rows()
{
    return qEnvironmentVariableIsEmpty("ROVENA_BENCH_ROWS") ? 1000000 : qEnvironmentVariableIntValue("ROVENA_BENCH_ROWS");
}

void run(const char *what, Database &db, const QString &drive)
{
    const ConnectionSettings settings = db.settings();
    QElapsedTimer timer;
    timer.start();
    const QString archive = DataBackup::make(settings, drive);
    const double made = timer.nsecsElapsed() / 1e9;
    timer.restart();
    DataBackup::Restore restore(settings, archive);
    const double checked = timer.nsecsElapsed() / 1e9;
    timer.restart();
    restore.swapIn(db);
    const double swapped = timer.nsecsElapsed() / 1e9;
    std::printf("%-34s backup %7.2f s   restore %7.2f s (extract and check %.2f s, swap %.2f s)   archive %.1f MB\n",
                what, made, checked + swapped, checked, swapped, QFileInfo(archive).size() / 1e6);
    std::fflush(stdout);
}

void fillCustomers(Database &db)
{
    for (const TableDef &def : TableDefs::all())
        if (!def.optional)
            db.createTable(def);
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\") VALUES (1, 'Fietsen Jansen')"));
    db.exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", "
                           "\"Plaats\", \"Telefoon\") SELECT g, 'J.', 'Klant ' || g, 'Dorpsstraat', "
                           "CAST(g % 200 AS TEXT), '8011AB', 'Zwolle', '038-' || (g % 1000000) FROM (") +
            benchNumberSeries(db, rows()) + QStringLiteral(") t"));
    tx.commit();
}

void runCustomers(const char *engine, ConnectionSettings settings)
{
    const QByteArray label = QStringLiteral("%1 customers, %2").arg(rows()).arg(QLatin1String(engine)).toUtf8();
    const char *what = label.constData();
    QTemporaryDir data;
    QTemporaryDir drive;
    settings.dataFolder = data.path();
    Database db(settings);
    std::fprintf(stderr, "filling %d customers (%s)...\n", rows(), what);
    fillCustomers(db);
    run(what, db, drive.path());
    if (settings.driver == ConnectionSettings::Driver::PostgreSQL) {
        Database cleanup(settings);
        cleanup.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    {
        // Made first: it also declares every table the customer runs create.
        BenchDemoShop::instance();
        QTemporaryDir drive;
        run("demo shop, SQLite", *RovenaDataModule->RovenaDataBase, drive.path());
    }
    runCustomers("SQLite", ConnectionSettings::sqlite(QString()));
    const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
    if (!pg.isEmpty()) {
        ConnectionSettings settings = ConnectionSettings::postgres(pg);
        settings.schema = QStringLiteral("bench_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        runCustomers("PostgreSQL", settings);
    }
    return 0;
}
