// Backup and restore of the data folder: the demo shop, and a database of 1,000,000 customers
// (ROVENA_BENCH_ROWS to change it), on SQLite and, when ROVENA_TEST_PG is set, on PostgreSQL. Run:
// build/bench/bench_backup. Five interleaved runs of each against a bare baseline in the same run:
// on SQLite a plain copy of the data folder's files to the medium (the backup) and back into a fresh
// folder (the restore); on PostgreSQL the bare pg_dump of the schema (the backup) and pg_restore
// reading that dump back (the restore). On SQLite also the backup's check of its copy (the quick
// check and a read of every row) against the engine's full integrity check of the same file, which
// the backup made before and the restore still makes. Prints each run, the medians and ranges, and
// the ratios.
#include "BenchDemoShop.h"
#include "BenchEngines.h"
#include "Interleaved.h"

#include "shell/BackupArchive.h"
#include "shell/DataBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

int rows()
{
    return qEnvironmentVariableIsEmpty("ROVENA_BENCH_ROWS") ? 1000000 : qEnvironmentVariableIntValue("ROVENA_BENCH_ROWS");
}

void copyFiles(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), QDir(to).filePath(f.fileName()));
}

void runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, arguments);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        throw DatabaseError(program + QStringLiteral(" failed"));
}

QString pgConnInfo(const ConnectionSettings &s)
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(s.host).arg(s.port).arg(s.database, s.user);
}

void run(const std::string &what, Database &db, const QString &drive)
{
    const ConnectionSettings settings = db.settings();
    const bool pg = db.isPostgres();
    QTemporaryDir bareFolder;
    DataBackup::Made made;
    const QString &archive = made.archive;
    int run = 0;
    // The snapshot of the first backup, read back from its archive once.
    QTemporaryDir readBack;
    QString copy;
    const auto snapshotCopy = [&] {
        if (copy.isEmpty()) {
            BackupArchive::extract(archive, readBack.path());
            copy = QDir(readBack.path()).filePath(QString::fromLatin1(BackupArchive::SqliteSnapshot));
        }
        return copy;
    };
    std::vector<Interleaved::Pair> pairs = {
        {what + " backup",
         [&] { return Interleaved::seconds([&] { made = DataBackup::make(settings, drive); }); },
         [&] {
             const QString target = QDir(bareFolder.path()).filePath(QString::number(++run));
             return Interleaved::seconds([&] {
                 if (pg)
                     runTool(QStringLiteral("pg_dump"), {"--format=custom", "--file=" + target,
                                                         "--schema=\"" + settings.schema + "\"",
                                                         "--dbname=" + pgConnInfo(settings)});
                 else
                     copyFiles(settings.dataFolder, target);
             });
         },
         pg ? "bare pg_dump" : "file copy"},
        {what + " restore",
         [&] {
             return Interleaved::seconds([&] {
                 DataBackup::Restore restore(settings, archive);
                 restore.swapIn(db);
             });
         },
         [&] {
             const QString source = QDir(bareFolder.path()).filePath(QString::number(run));
             return Interleaved::seconds([&] {
                 if (pg)
                     runTool(QStringLiteral("pg_restore"), {"--file=/dev/null", source});
                 else
                     copyFiles(source, source + QStringLiteral("-back"));
             });
         },
         pg ? "pg_restore of the bare dump" : "file copy back"}};
    if (!pg)
        pairs.push_back({what + " check of the copy",
                         [&] {
                             const QString file = snapshotCopy();
                             return Interleaved::seconds(
                                 [&] { BackupArchive::checkSqlite(file, BackupArchive::SqliteCheck::Quick); });
                         },
                         [&] {
                             const QString file = snapshotCopy();
                             return Interleaved::seconds(
                                 [&] { BackupArchive::checkSqlite(file, BackupArchive::SqliteCheck::Full); });
                         },
                         "full integrity check"});
    Interleaved::run(what.c_str(), pairs);
    std::printf("archive %.1f MB; %s\n\n", QFileInfo(archive).size() / 1e6, qPrintable(made.check));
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
    const std::string what = QStringLiteral("%1 customers, %2").arg(rows()).arg(QLatin1String(engine)).toStdString();
    QTemporaryDir data;
    QTemporaryDir drive;
    settings.dataFolder = data.path();
    Database db(settings);
    std::fprintf(stderr, "filling %d customers (%s)...\n", rows(), what.c_str());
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
