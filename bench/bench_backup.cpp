// Backup and restore of the data folder: the demo shop, and a database of 1,000,000 customers
// (ROVENA_BENCH_ROWS to change it), on SQLite and, when ROVENA_TEST_PG is set, on PostgreSQL. Run:
// build/bench/bench_backup. Five interleaved runs of each against a bare baseline in the same run:
// on SQLite a plain copy of the data folder's files to the medium (the backup) and back into a fresh
// folder (the restore); on PostgreSQL the bare pg_dump of the schema (the backup) and pg_restore
// reading that dump back (the restore). On SQLite also the check of the backup's copy against the
// engine's own checks of the same file on a plain connection: the full integrity check (what the
// backup made before) and the quick check. Prints each run, the medians and ranges, and the ratios.
#include "BenchDemoShop.h"
#include "BenchEngines.h"
#include "BenchLimits.h"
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
#include <cstring>
#include <functional>
#include <sqlite3.h>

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

// The engine's check on a plain read-only connection to the file, every finding read.
void plainCheck(const QString &file, const char *pragma)
{
    sqlite3 *db = nullptr;
    const QByteArray uri = "file:" + QFile::encodeName(QFileInfo(file).absoluteFilePath()) + "?immutable=1";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(statement) == SQLITE_ROW)
        if (std::strcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "ok") != 0)
            throw DatabaseError(QStringLiteral("%1 found a fault").arg(QLatin1String(pragma)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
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
    const auto checked = [&](const std::function<void(const QString &)> &check) {
        return [&, check] {
            const QString file = snapshotCopy();
            return Interleaved::seconds([&] { check(file); });
        };
    };
    const auto backupCheck = [](const QString &file) { BackupArchive::checkSqlite(file); };
    if (!pg) {
        pairs.push_back({what + " check of the copy", checked(backupCheck),
                         checked([](const QString &file) { plainCheck(file, "PRAGMA integrity_check"); }),
                         "plain integrity_check"});
        pairs.push_back({what + " check of the copy", checked(backupCheck),
                         checked([](const QString &file) { plainCheck(file, "PRAGMA quick_check"); }),
                         "plain quick_check"});
    }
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
    const bool pg = settings.driver == ConnectionSettings::Driver::PostgreSQL;
    // A restore refuses a superuser, as the server's own user is: the shop works as a plain role
    // that makes and owns its schema, as an installed shop's user owns its database.
    // The server's own user, on no schema: a connection to the schema would make it, as its owner.
    ConnectionSettings admin = settings;
    admin.schema.clear();
    const QString role = settings.schema + QStringLiteral("_winkel");
    if (pg) {
        Database server(admin);
        server.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(Database::quoteIdentifier(role)));
        server.exec(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2")
                        .arg(Database::quoteIdentifier(admin.database), Database::quoteIdentifier(role)));
        settings.user = role;
    }
    {
        Database db(settings);
        std::fprintf(stderr, "filling %d customers (%s)...\n", rows(), what.c_str());
        fillCustomers(db);
        run(what, db, drive.path());
        if (pg)
            db.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
    }
    if (pg) {
        Database server(admin);
        server.select(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ?"), {role});
        server.exec(QStringLiteral("DROP OWNED BY %1").arg(Database::quoteIdentifier(role)));
        server.exec(QStringLiteral("DROP ROLE %1").arg(Database::quoteIdentifier(role)));
    }
}

void measure()
{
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
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {}, ""))
        return 2;
    // A failed backup or restore says why instead of ending the run without a word.
    try {
        measure();
    } catch (const DataBackup::Failure &f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.message));
        return 1;
    }
    return 0;
}
