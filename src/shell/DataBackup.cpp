#include "shell/DataBackup.h"

#include "platform/db/LiveTables.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace DataBackup
{

namespace
{

const QString Snapshot = QString::fromLatin1(BackupArchive::SqliteSnapshot);
const QString Dump = QString::fromLatin1(BackupArchive::PostgresDump);

[[noreturn]] void fail(const QString &message, bool changed = false)
{
    throw Failure{message, changed};
}

bool isPostgres(const ConnectionSettings &settings)
{
    return settings.driver == ConnectionSettings::Driver::PostgreSQL;
}

QString snapshotName(const ConnectionSettings &settings)
{
    return isPostgres(settings) ? Dump : Snapshot;
}

// A libpq connection string: every value quoted, so no value is read as another keyword.
QString conninfo(const ConnectionSettings &s)
{
    const auto quoted = [](QString value) {
        value.replace(u'\\', QStringLiteral("\\\\"));
        value.replace(u'\'', QStringLiteral("\\'"));
        return u'\'' + value + u'\'';
    };
    QStringList parts;
    if (!s.host.isEmpty())
        parts << QStringLiteral("host=") + quoted(s.host);
    parts << QStringLiteral("port=") + quoted(QString::number(s.port));
    if (!s.user.isEmpty())
        parts << QStringLiteral("user=") + quoted(s.user);
    parts << QStringLiteral("dbname=") + quoted(s.database);
    return parts.join(u' ');
}

// Runs a PostgreSQL client program with an argument list (no shell) and waits for it. It never
// asks for a password: libpq takes it from PGPASSFILE, ~/.pgpass or the environment.
QString runClient(const QString &program, const QStringList &arguments, const QString &what)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        fail(QStringLiteral("%1: het programma %2 kan niet worden gestart:\r%3").arg(what, program, process.errorString()));
    process.waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1: %2 meldt een fout (code %3):\r%4")
                 .arg(what, program)
                 .arg(process.exitCode())
                 .arg(errors.isEmpty() ? process.errorString() : errors));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void dumpPostgres(const ConnectionSettings &s, const QString &file)
{
    QStringList arguments = {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                             QStringLiteral("--lock-wait-timeout=%1").arg(s.busyTimeoutMs),
                             QStringLiteral("--file=") + file};
    // The alias's schema alone: another shop on the same server is not in this backup.
    if (!s.schema.isEmpty())
        arguments << QStringLiteral("--schema=\"%1\"").arg(QString(s.schema).replace(u'"', QStringLiteral("\"\"")));
    arguments << QStringLiteral("--dbname=") + conninfo(s);
    runClient(QStringLiteral("pg_dump"), arguments, QStringLiteral("Het maken van de kopie van de database is mislukt"));
}

std::unique_ptr<QTemporaryDir> freshFolder(const QString &dataFolder, const QString &prefix)
{
    const QString work = workFolder(dataFolder);
    if (!FilePermissions::makePrivateFolder(work))
        fail(QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(work));
    auto folder = std::make_unique<QTemporaryDir>(QDir(work).filePath(prefix + QStringLiteral("-XXXXXX")));
    if (!folder->isValid())
        fail(QStringLiteral("In de map %1 kan geen tijdelijke map worden aangemaakt:\r%2").arg(work, folder->errorString()));
    return folder;
}

QString schemaOf(const ConnectionSettings &s)
{
    return s.schema.isEmpty() ? QStringLiteral("public") : s.schema;
}

// The dump's table of contents reads, and it holds this alias's company table: the restore
// replaces the alias's schema, so a dump of another schema would leave it empty.
void checkDump(const ConnectionSettings &s, const QString &file)
{
    const QString list = runClient(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file},
                                   QStringLiteral("De kopie van de database in de reservekopie is onbruikbaar"));
    // A line of the list: "<id>; <class> <oid> TABLE <schema> <name> <owner>".
    const QString company = QStringLiteral(" TABLE %1 BEDRIJF ").arg(schemaOf(s));
    for (const QStringView line : QStringView(list).split(u'\n'))
        if (!line.startsWith(u';') && line.contains(company, Qt::CaseInsensitive))
            return;
    fail(QStringLiteral("De kopie van de database in de reservekopie bevat geen bedrijfsgegevens van schema %1; het is "
                        "geen reservekopie van deze gegevens.")
             .arg(schemaOf(s)));
}

// What the restore clears before the backup's script makes the schema's objects again. A schema
// of its own goes as a whole (the script makes it again); the public schema stays, as its owner
// and rights are the server's, and loses every table and sequence. So a table made after the
// backup (a table upgrade, the euro conversion's guard) goes too, as it does on SQLite.
QString clearingStatement(const ConnectionSettings &s)
{
    if (!s.schema.isEmpty())
        return QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(Database::quoteIdentifier(s.schema));
    return QStringLiteral(
        "DO $$DECLARE r record; BEGIN "
        "FOR r IN SELECT tablename FROM pg_tables WHERE schemaname = 'public' LOOP "
        "EXECUTE format('DROP TABLE IF EXISTS public.%I CASCADE', r.tablename); END LOOP; "
        "FOR r IN SELECT sequencename FROM pg_sequences WHERE schemaname = 'public' LOOP "
        "EXECUTE format('DROP SEQUENCE IF EXISTS public.%I CASCADE', r.sequencename); END LOOP; END$$");
}

// pg_restore --clean drops only what the dump holds, and a schema only when nothing else is in
// it: a table made after the backup would stay, or stop every restore. The schema is cleared
// instead and the backup's script run after it, all in one transaction: a failure anywhere
// leaves the database as it was.
void restorePostgres(const ConnectionSettings &s, const QString &dump)
{
    const QString what = QStringLiteral("Het terugzetten van de database is mislukt");
    // A folder of its own: the extracted backup's folder may hold a file of any backup name.
    const std::unique_ptr<QTemporaryDir> folder = freshFolder(s.dataFolder, QStringLiteral("script"));
    const QString script = folder->filePath(QStringLiteral("terugzetten.sql"));
    runClient(QStringLiteral("pg_restore"), {QStringLiteral("--no-owner"), QStringLiteral("--file=") + script, dump},
              what);
    runClient(QStringLiteral("psql"),
              {QStringLiteral("--no-psqlrc"), QStringLiteral("--no-password"), QStringLiteral("--quiet"),
               QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"),
               // A lock nobody gives up ends the restore, as it ends the dump, instead of hanging it.
               QStringLiteral("--command=SET LOCAL lock_timeout = %1").arg(s.busyTimeoutMs),
               QStringLiteral("--command=") + clearingStatement(s), QStringLiteral("--file=") + script,
               QStringLiteral("--dbname=") + conninfo(s)},
              what);
}

// One read transaction over the whole copy: the snapshot is the database as one moment left it,
// while the other workstations go on (a writer waits for the copy, as for any reader).
void copySqlite(const ConnectionSettings &s, const QString &target)
{
    const QByteArray source = QFile::encodeName(QDir(s.dataFolder).filePath(Snapshot));
    sqlite3 *from = nullptr;
    sqlite3 *to = nullptr;
    const auto close = [&] {
        sqlite3_close(from);
        sqlite3_close(to);
    };
    const auto failed = [&](sqlite3 *db) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        close();
        fail(QStringLiteral("Het maken van de kopie van de database is mislukt:\r%1").arg(why));
    };
    if (sqlite3_open_v2(source.constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        failed(from);
    sqlite3_busy_timeout(from, s.busyTimeoutMs);
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        failed(to);
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        failed(to);
    const int step = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        failed(to);
    if (sqlite3_errcode(to) != SQLITE_OK)
        failed(to);
    close();
}

void checkSnapshot(const ConnectionSettings &settings, const QString &file)
{
    if (isPostgres(settings))
        checkDump(settings, file);
    else
        BackupArchive::checkSqlite(file);
}

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool moveFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString workFolder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("TempUpd"));
}

QString make(const ConnectionSettings &settings, const QString &driveFolder)
{
    const std::unique_ptr<QTemporaryDir> work = freshFolder(settings.dataFolder, QStringLiteral("reservekopie"));
    const QString snapshot = work->filePath(snapshotName(settings));
    try {
        if (isPostgres(settings))
            dumpPostgres(settings, snapshot);
        else
            copySqlite(settings, snapshot);
    } catch (const Failure &) {
        QFile::remove(snapshot);
        throw;
    }

    QList<QPair<QString, QString>> entries = {{snapshotName(settings), snapshot}};
    QStringList expected = {snapshotName(settings)};
    for (const QString &name : BackupArchive::ordinaryFiles(settings.dataFolder)) {
        entries.append({name, QDir(settings.dataFolder).filePath(name)});
        expected << name;
    }

    if (driveFolder.isEmpty() || !FilePermissions::makePrivateFolder(driveFolder))
        fail(QStringLiteral("De map %1 van de drive bestaat niet en kan niet worden aangemaakt.").arg(driveFolder));
    const QString archive = QDir(driveFolder).filePath(QString::fromLatin1(BackupArchive::FileName));
    try {
        BackupArchive::write(archive, entries, [&](const QString &written) {
            const QString readBack = work->filePath(QStringLiteral("controle"));
            QDir().mkpath(readBack);
            QStringList names = BackupArchive::extract(written, readBack);
            names.sort();
            expected.sort();
            if (names != expected)
                throw BackupArchive::Failure{
                    QStringLiteral("Het teruglezen van de reservekopie %1 gaf andere bestanden dan er zijn geschreven.")
                        .arg(written)};
            checkSnapshot(settings, QDir(readBack).filePath(snapshotName(settings)));
        });
    } catch (const BackupArchive::Failure &f) {
        fail(f.message);
    }
    return archive;
}

Restore::Restore(const ConnectionSettings &settings, const QString &archive)
    : m_settings(settings), m_folder(freshFolder(settings.dataFolder, QStringLiteral("terugzetten")))
{
    try {
        if (!QFile::exists(archive))
            fail(QStringLiteral("Er staat geen reservekopie %1.").arg(archive));
        m_names = BackupArchive::extract(archive, m_folder->path());
        const QString snapshot = snapshotName(settings);
        if (!m_names.contains(snapshot)) {
            const bool otherEngine = m_names.contains(isPostgres(settings) ? Snapshot : Dump);
            fail(otherEngine ? QStringLiteral("De reservekopie %1 is van een database van een andere soort dan deze.")
                                   .arg(archive)
                             : QStringLiteral("De reservekopie %1 bevat geen database.").arg(archive));
        }
        checkSnapshot(settings, m_folder->filePath(snapshot));
    } catch (const BackupArchive::Failure &f) {
        fail(f.message);
    }
}

Restore::~Restore() = default;

void Restore::swapIn(Database &db)
{
    const QDir data(m_settings.dataFolder);
    const QString snapshot = snapshotName(m_settings);
    if (isPostgres(m_settings)) {
        // The connection holds no lock outside a transaction, so the program's open tables stand in
        // nobody's way; they are closed once the tables they read have been replaced.
        restorePostgres(m_settings, m_folder->filePath(snapshot));
        LiveTables::closeAll(db);
        db.forgetPreparedStatements();
    } else {
        LiveTables::closeAll(db);
        db.close();
        const QString live = data.filePath(Snapshot);
        const QDir safety(workFolder(m_settings.dataFolder));
        // The journals go with the safety copy: it stays whole, and the restored file meets none.
        const QStringList sidecars = {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")};
        for (const QString &suffix : sidecars)
            QFile::remove(safety.filePath(Snapshot + suffix));
        // What was set aside goes back when the swap cannot be finished, so the data folder never
        // stays without its database.
        QStringList setAside;
        const auto putBack = [&] {
            for (const QString &suffix : setAside)
                moveFile(safety.filePath(Snapshot + suffix), live + suffix);
        };
        for (const QString &suffix : sidecars) {
            if (!QFile::exists(live + suffix))
                continue;
            if (!moveFile(live + suffix, safety.filePath(Snapshot + suffix))) {
                const QString why = systemText();
                putBack();
                fail(QStringLiteral("De huidige database %1 kan niet opzij worden gezet:\r%2").arg(live + suffix, why));
            }
            setAside << suffix;
        }
        QFile::remove(live + QStringLiteral("-shm"));
        if (!moveFile(m_folder->filePath(Snapshot), live)) {
            const QString why = systemText();
            putBack();
            fail(QStringLiteral("De database uit de reservekopie kan niet op zijn plaats worden gezet:\r%1").arg(why));
        }
    }

    QStringList notReplaced;
    for (const QString &name : m_names)
        if (name != snapshot && !moveFile(m_folder->filePath(name), data.filePath(name)))
            notReplaced << name;
    if (!notReplaced.isEmpty())
        fail(QStringLiteral("De database is teruggezet, maar deze bestanden uit de reservekopie niet:\r%1")
                 .arg(notReplaced.join(QStringLiteral(", "))),
             true);
}

} // namespace DataBackup
