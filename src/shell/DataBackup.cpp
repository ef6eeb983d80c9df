#include "shell/DataBackup.h"

#include "platform/db/LiveTables.h"
#include "platform/db/OwnObjects.h"
#include "platform/sys/FaultText.h"
#include "platform/sys/FileClaim.h"
#include "platform/sys/FilePermissions.h"
#include "shell/BackupLeftovers.h"
#include "shell/DumpCheck.h"
#include "shell/RestoreJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <csignal>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <unistd.h>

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
    // The server's list of sessions shows whose restore or backup it is.
    parts << QStringLiteral("application_name=") + quoted(QStringLiteral("rovena-%1").arg(::getpid()));
    return parts.join(u' ');
}

// Runs a PostgreSQL client program with an argument list (no shell) and waits for it. It never
// asks for a password: libpq takes it from PGPASSFILE, ~/.pgpass or the environment. The client
// runs in a process group of its own that goes with the program: a psql that outlived a stopped
// program would go on replacing the schema while the data folder's files stay old.
QString runClient(const QString &program, const QStringList &arguments, const QString &user,
                  const QString &what, const QString &startedStep = QString())
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([parent = ::getpid()] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        FaultText::log(program, process.errorString());
        fail(QStringLiteral("%1: het programma %2 kan niet worden gestart:\r%3")
                 .arg(what, program,
                      process.error() == QProcess::FailedToStart
                          ? QStringLiteral("het is niet gevonden of mag niet worden uitgevoerd")
                          : QStringLiteral("het stopte meteen")));
    }
    const qint64 group = process.processId();
    const auto stop = qScopeGuard([&] {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(-group), SIGKILL);
            process.waitForFinished(-1);
        }
    });
    if (!startedStep.isEmpty())
        RestoreJournal::reachedStep(startedStep);
    process.waitForFinished(-1);
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The program's own output is English: it goes to the log, the message says what it means.
        FaultText::log(program, errors.isEmpty() ? process.errorString() : errors);
        const QString reason = FaultText::postgresClientReason(errors, user);
        if (process.exitStatus() != QProcess::NormalExit)
            fail(QStringLiteral("%1: %2 is afgebroken.").arg(what, program));
        if (reason.isEmpty())
            fail(QStringLiteral("%1: %2 meldt een fout (code %3).")
                     .arg(what, program)
                     .arg(process.exitCode()));
        fail(QStringLiteral("%1: %2 meldt een fout (code %3):\r%4.")
                 .arg(what, program)
                 .arg(process.exitCode())
                 .arg(reason));
    }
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
    runClient(QStringLiteral("pg_dump"), arguments, s.user,
              QStringLiteral("Het maken van de kopie van de database is mislukt"),
              QStringLiteral("pg_dump gestart"));
}

std::unique_ptr<BackupLeftovers::WorkFolder> freshFolder(const QString &dataFolder, const char *prefix)
{
    try {
        return std::make_unique<BackupLeftovers::WorkFolder>(dataFolder, QLatin1String(prefix));
    } catch (const BackupArchive::Failure &f) {
        fail(f.message);
    }
}

// A restore tidies up first too: what a stopped one left takes room on the data folder's disk.
std::unique_ptr<BackupLeftovers::WorkFolder> restoreFolder(const ConnectionSettings &s, const QString &archive,
                                                           QStringList &removed)
{
    removed = BackupLeftovers::remove(s.dataFolder, QFileInfo(archive).absolutePath());
    return freshFolder(s.dataFolder, BackupLeftovers::RestorePrefix);
}

QString schemaOf(const ConnectionSettings &s)
{
    return s.schema.isEmpty() ? QStringLiteral("public") : s.schema;
}

// The dump's table of contents reads, and it holds this alias's company table: the restore
// replaces the alias's schema, so a dump of another schema would leave it empty. Returns the list.
QString checkDump(const ConnectionSettings &s, const QString &file)
{
    const QString list =
        runClient(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, s.user,
                  QStringLiteral("De kopie van de database in de reservekopie is onbruikbaar"));
    // A line of the list: "<id>; <class> <oid> TABLE <schema> <name> <owner>".
    const QString company = QStringLiteral(" TABLE %1 BEDRIJF ").arg(schemaOf(s));
    for (const QStringView line : QStringView(list).split(u'\n'))
        if (!line.startsWith(u';') && line.contains(company, Qt::CaseInsensitive))
            return list;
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

// The script of the dump, made before anything is changed and read whole: a dump holds SQL texts
// that pg_restore hands on as they stand, so its table of contents and every statement of the
// script must be what a backup of the program's tables holds (DumpCheck).
std::unique_ptr<BackupLeftovers::WorkFolder> checkedScript(const ConnectionSettings &s, const QString &dump,
                                                           const QString &list)
{
    // A folder of its own: the extracted backup's folder may hold a file of any backup name.
    std::unique_ptr<BackupLeftovers::WorkFolder> folder =
        freshFolder(s.dataFolder, BackupLeftovers::ScriptPrefix);
    const QString script = folder->filePath(QStringLiteral("terugzetten.sql"));
    runClient(QStringLiteral("pg_restore"),
              {QStringLiteral("--no-owner"), QStringLiteral("--file=") + script, dump}, s.user,
              QStringLiteral("De kopie van de database in de reservekopie is onbruikbaar"));
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("De kopie van de database in de reservekopie kan niet worden gelezen:\r%1")
                 .arg(FaultText::fileReason(file, errno)));
    QStringList foreign = DumpCheck::foreignInList(list, schemaOf(s));
    foreign << DumpCheck::foreignInScript(file.readAll(), schemaOf(s));
    if (!foreign.isEmpty())
        fail(BackupArchive::foreignObjectsRefusal(foreign));
    return folder;
}

// Marks the refusal of the check that runs after the script, inside its transaction.
const QString ForeignMark = QStringLiteral("rovena-vreemd:");

// The last net, after the script and before the commit: the schema holds only the program's tables
// and indexes, and the script made nothing outside it. A find rolls the whole restore back.
QString afterLoadCheck(const ConnectionSettings &s)
{
    const QString schema = u'\'' + QString(schemaOf(s)).replace(u'\'', QStringLiteral("''")) + u'\'';
    const QString madeElsewhere =
        QStringLiteral(
            "SELECT 'functie \"' || p.proname || '\" in schema ' || n.nspname "
            "  FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
            "  WHERE p.xmin = pg_catalog.pg_current_xact_id()::pg_catalog.xid AND n.nspname <> %1 "
            "UNION ALL SELECT 'extensie \"' || e.extname || '\"' FROM pg_catalog.pg_extension e "
            "  WHERE e.xmin = pg_catalog.pg_current_xact_id()::pg_catalog.xid "
            "UNION ALL SELECT 'schema \"' || n.nspname || '\"' FROM pg_catalog.pg_namespace n "
            "  WHERE n.xmin = pg_catalog.pg_current_xact_id()::pg_catalog.xid AND n.nspname <> %1 "
            "UNION ALL SELECT 'object \"' || c.relname || '\" in schema ' || n.nspname "
            "  FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "  WHERE c.xmin = pg_catalog.pg_current_xact_id()::pg_catalog.xid "
            "  AND n.nspname NOT IN (%1, 'pg_toast') "
            "UNION ALL SELECT 'trigger \"' || t.tgname || '\" in schema ' || n.nspname "
            "  FROM pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
            "  JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "  WHERE t.xmin = pg_catalog.pg_current_xact_id()::pg_catalog.xid AND NOT t.tgisinternal "
            "  AND n.nspname <> %1")
            .arg(schema);
    const QString found = OwnObjects::postgresQuery(schema) + QStringLiteral(" UNION ALL ") + madeElsewhere;
    return QStringLiteral("DO $rovena$DECLARE found pg_catalog.text; BEGIN "
                          "SELECT pg_catalog.string_agg(f.what, ', ') INTO found FROM (%1) AS f(what); "
                          "IF found IS NOT NULL THEN RAISE EXCEPTION '%2%', found; END IF; END$rovena$")
        .arg(found, ForeignMark);
}

// pg_restore --clean drops only what the dump holds, and a schema only when nothing else is in
// it: a table made after the backup would stay, or stop every restore. The schema is cleared
// instead and the backup's checked script run after it, all in one transaction: a failure
// anywhere leaves the database as it was.
void restorePostgres(const ConnectionSettings &s, const QString &script, const QString &mark)
{
    const QString what = QStringLiteral("Het terugzetten van de database is mislukt");
    runClient(QStringLiteral("psql"),
              {QStringLiteral("--no-psqlrc"), QStringLiteral("--no-password"), QStringLiteral("--quiet"),
               QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"),
               // A lock nobody gives up ends the restore, as it ends the dump, instead of hanging it.
               QStringLiteral("--command=SET LOCAL lock_timeout = %1").arg(s.busyTimeoutMs),
               // Held to the transaction's end: the next start waits on it for a commit in flight.
               QStringLiteral("--command=DO $$BEGIN PERFORM pg_advisory_xact_lock(hashtext('%1')); END$$")
                   .arg(RestoreJournal::transactionLock(s).replace(u'\'', QStringLiteral("''"))),
               QStringLiteral("--command=") + clearingStatement(s), QStringLiteral("--file=") + script,
               QStringLiteral("--command=SET search_path = pg_catalog, pg_temp"),
               QStringLiteral("--command=") + afterLoadCheck(s),
               // Last in the transaction: the next start sees from it whether the restore committed.
               QStringLiteral("--command=COMMENT ON TABLE %1.%2 IS '%3'")
                   .arg(Database::quoteIdentifier(schemaOf(s)),
                        Database::quoteIdentifier(QStringLiteral("BEDRIJF")), mark),
               QStringLiteral("--dbname=") + conninfo(s)},
              s.user, what, QStringLiteral("psql gestart"));
}

// The backup's script runs with the rights of the alias's role: a superuser, or a role that may
// start programs on the server, would run whatever a crafted dump holds (COPY ... TO PROGRAM).
void checkRestoringRole(const ConnectionSettings &s)
{
    QString role;
    bool mighty = false;
    try {
        Database db(s);
        const QList<SqlRow> rows = db.select(QStringLiteral(
            "SELECT rolname, rolsuper OR pg_has_role(oid, 'pg_execute_server_program', 'MEMBER') "
            "FROM pg_roles WHERE rolname = current_user"));
        if (!rows.isEmpty()) {
            role = rows.first()[0].toString();
            mighty = rows.first()[1].toBool();
        }
    } catch (const DatabaseError &e) {
        fail(QStringLiteral("De rechten van de gebruiker van de database kunnen niet worden nagegaan:\r%1").arg(e.message()));
    }
    if (mighty)
        fail(QStringLiteral("De gebruiker \"%1\" van de database is beheerder van de databaseserver of mag er "
                            "programma's op starten. Met die rechten wordt geen reservekopie teruggezet: gebruik de "
                            "gewone gebruiker van de winkel (zie de README).")
                 .arg(role));
}

// Why SQLite could not make the copy at target, in the shop's words.
QString snapshotProblem(int code, const QString &target)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return FaultText::diskFullReason(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral(
            "een andere werkplek houdt de database bezet; probeer het over een ogenblik opnieuw");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("de database in de gegevensmap is beschadigd");
    case SQLITE_CANTOPEN:
        return QStringLiteral("de database of de kopie kan niet worden geopend");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return FaultText::systemReason(EACCES);
    default:
        return QStringLiteral("SQLite gaf fout %1").arg(code);
    }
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
        const int code = sqlite3_extended_errcode(db);
        FaultText::log(QStringLiteral("kopie van de database"), QString::fromUtf8(sqlite3_errmsg(db)));
        close();
        fail(QStringLiteral("Het maken van de kopie van de database is mislukt:\r%1")
                 .arg(snapshotProblem(code, target)));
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

// What the backup's message says, in the shop's words, of the check its copy passed.
QString checkMade(const ConnectionSettings &settings)
{
    return isPostgres(settings)
               ? QStringLiteral(
                     "Controle: de kopie is teruggelezen; elke rij van elke tabel staat erin zoals "
                     "hij is weggeschreven, de bedrijfsgegevens ook.")
               : QStringLiteral(
                     "Controle: de kopie is teruggelezen; ze is gelijk aan wat is weggeschreven en "
                     "elke tabel, rij en index ervan is in orde.");
}

// A medium with room for one archive: the previous one goes before the new one is copied there.
// Until that copy is whole, the checked new archive is the only backup: it waits in TempUpd under
// a name of its own, claimed, which no leftover removal takes; a stop leaves it for the next
// backup, which removes it once its own archive is on a medium.
void replacePrevious(const QString &dataFolder, const QString &made, const QString &archive)
{
    const QString aside = BackupLeftovers::asidePath(dataFolder);
    FileClaim claim;
    if (!claim.hold(made) || !QFile::rename(made, aside) || !BackupArchive::syncFolder(QFileInfo(aside).absolutePath()))
        throw BackupArchive::Failure{
            QStringLiteral("De nieuwe reservekopie kan niet in %1 worden bewaard terwijl de vorige van de drive gaat.")
                .arg(QDir::toNativeSeparators(QFileInfo(aside).absolutePath()))};
    RestoreJournal::reachedStep(QStringLiteral("opzij gezet"));
    if (!QFile::remove(archive))
        throw BackupArchive::Failure{QStringLiteral("De vorige reservekopie %1 kan niet worden verwijderd om plaats te maken.")
                                         .arg(QDir::toNativeSeparators(archive))};
    BackupArchive::syncFolder(QFileInfo(archive).absolutePath());
    RestoreJournal::reachedStep(QStringLiteral("vorige weg"));
    try {
        BackupArchive::place(aside, archive);
    } catch (const BackupArchive::Failure &f) {
        throw BackupArchive::Failure{f.message + QStringLiteral("\rDe vorige reservekopie is al van de drive; de nieuwe, "
                                                                "gecontroleerde staat in %1 tot de volgende reservekopie.")
                                                     .arg(QDir::toNativeSeparators(aside))};
    }
    QFile::remove(aside);
    BackupArchive::syncFolder(QFileInfo(aside).absolutePath());
}

} // namespace

QString workFolder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("TempUpd"));
}

Made make(const ConnectionSettings &settings, const QString &driveFolder)
{
    if (driveFolder.isEmpty() || !FilePermissions::makePrivateFolder(driveFolder))
        fail(QStringLiteral("De map %1 van de drive bestaat niet en kan niet worden aangemaakt.").arg(driveFolder));
    // What a stopped backup or restore left takes room on the medium and in the data folder.
    Made result;
    result.removed = BackupLeftovers::remove(settings.dataFolder, driveFolder);
    RestoreJournal::reachedStep(QStringLiteral("opgeruimd"));
    const std::unique_ptr<BackupLeftovers::WorkFolder> work = freshFolder(settings.dataFolder, BackupLeftovers::BackupPrefix);
    RestoreJournal::reachedStep(QStringLiteral("werkmap"));
    const QString snapshot = work->filePath(snapshotName(settings));
    if (isPostgres(settings))
        dumpPostgres(settings, snapshot);
    else
        copySqlite(settings, snapshot);
    RestoreJournal::reachedStep(QStringLiteral("kopie van de database"));

    QList<QPair<QString, QString>> entries = {{snapshotName(settings), snapshot}};
    QStringList expected = {snapshotName(settings)};
    for (const QString &name : BackupArchive::ordinaryFiles(settings.dataFolder)) {
        entries.append({name, QDir(settings.dataFolder).filePath(name)});
        expected << name;
    }

    // The archive is made and checked in the work folder first: its size is then known before
    // the medium is written, and the medium gets only a whole, checked archive.
    const QString made = work->filePath(QString::fromLatin1(BackupArchive::FileName));
    const QString archive = QDir(driveFolder).filePath(QString::fromLatin1(BackupArchive::FileName));
    try {
        BackupArchive::write(made, entries, [&](const QString &written) {
            const QString readBack = work->filePath(QStringLiteral("controle"));
            QDir().mkpath(readBack);
            QStringList names = BackupArchive::extract(written, readBack);
            names.sort();
            expected.sort();
            if (names != expected)
                throw BackupArchive::Failure{
                    QStringLiteral("Het teruglezen van de reservekopie %1 gaf andere bestanden dan er zijn geschreven.")
                        .arg(archive)};
            const QString copy = QDir(readBack).filePath(snapshotName(settings));
            if (!BackupArchive::sameBytes(snapshot, copy))
                throw BackupArchive::Failure{
                    QStringLiteral("Het teruglezen van de reservekopie %1 gaf een andere kopie van de database dan er "
                                   "is geschreven.")
                        .arg(archive)};
            checkSnapshot(settings, copy);
            QDir(readBack).removeRecursively();
        });
        RestoreJournal::reachedStep(QStringLiteral("archief gecontroleerd"));
        const BackupArchive::Room room = BackupArchive::measure(made, archive);
        if (room.fitsBeside()) {
            BackupArchive::place(made, archive);
        } else {
            if (room.previous <= 0 || !room.fitsInPlace())
                throw BackupArchive::Failure{BackupArchive::tooLarge(archive, room)};
            replacePrevious(settings.dataFolder, made, archive);
            result.replaced = true;
        }
    } catch (const BackupArchive::Failure &f) {
        fail(f.message);
    }
    // An archive set aside by a backup stopped while it replaced the previous one: no longer the
    // only backup now that this one is whole on a medium.
    result.removed << BackupLeftovers::removeSetAside(settings.dataFolder);
    result.archive = archive;
    result.check = checkMade(settings);
    return result;
}

Restore::Restore(const ConnectionSettings &settings, const QString &archive)
    : m_settings(settings), m_folder(restoreFolder(settings, archive, m_removed))
{
    try {
        if (!QFile::exists(archive))
            fail(QStringLiteral("Er staat geen reservekopie %1.").arg(archive));
        if (isPostgres(settings))
            checkRestoringRole(settings);
        m_names = BackupArchive::extract(archive, m_folder->path());
        const QString snapshot = snapshotName(settings);
        // A backup of this engine never holds the other's snapshot.
        if (m_names.contains(snapshot) && m_names.contains(isPostgres(settings) ? Snapshot : Dump))
            fail(QStringLiteral("De reservekopie %1 bevat een database van twee soorten; zo'n reservekopie wordt niet "
                                "gebruikt.")
                     .arg(archive));
        if (!m_names.contains(snapshot)) {
            const bool otherEngine = m_names.contains(isPostgres(settings) ? Snapshot : Dump);
            fail(otherEngine ? QStringLiteral("De reservekopie %1 is van een database van een andere soort dan deze.")
                                   .arg(archive)
                             : QStringLiteral("De reservekopie %1 bevat geen database.").arg(archive));
        }
        // What is restored holds only the program's own tables and indexes.
        if (isPostgres(settings)) {
            const QString dump = m_folder->filePath(snapshot);
            m_script = checkedScript(settings, dump, checkDump(settings, dump));
        } else {
            BackupArchive::checkSqlite(m_folder->filePath(snapshot), true);
        }
    } catch (const BackupArchive::Failure &f) {
        fail(f.message);
    }
}

Restore::~Restore() = default;

void Restore::swapIn(Database &db)
{
    RestoreJournal::reachedStep(QStringLiteral("uitgepakt"));
    const QString snapshot = snapshotName(m_settings);
    QStringList files = m_names;
    if (isPostgres(m_settings))
        files.removeAll(snapshot);
    RestoreJournal::Swap swap(m_settings, m_folder->path(), files);
    QStringList notReplaced;
    try {
        if (isPostgres(m_settings)) {
            swap.begin();
            // From here the journal says what the folder holds; the next start finishes with it.
            m_folder->setAutoRemove(false);
            try {
                restorePostgres(m_settings, m_script->filePath(QStringLiteral("terugzetten.sql")),
                                RestoreJournal::databaseMark(swap.token()));
            } catch (const Failure &f) {
                swap.abandon();
                // The check after the script found what the checks before it let through.
                const qsizetype mark = f.message.indexOf(ForeignMark);
                if (mark >= 0)
                    fail(BackupArchive::foreignObjectsRefusal(f.message.mid(mark + ForeignMark.size())
                                                                  .section(u'\n', 0, 0)
                                                                  .trimmed()
                                                                  .split(QStringLiteral(", "))));
                throw;
            }
            swap.databaseCommitted();
            // The connection holds no lock outside a transaction, so the program's open tables
            // stood in nobody's way; they are closed once the tables they read have been replaced.
            LiveTables::closeAll(db);
            db.forgetPreparedStatements();
        } else {
            LiveTables::closeAll(db);
            db.close();
            swap.begin();
            m_folder->setAutoRemove(false);
        }
        notReplaced = swap.finish();
    } catch (const RestoreJournal::Failure &f) {
        // On SQLite the old files are back (the program ends, its database closed); on
        // PostgreSQL the database may be the restored one already.
        fail(f.message, isPostgres(m_settings));
    }
    if (!notReplaced.isEmpty())
        fail(QStringLiteral("De database is teruggezet, maar deze bestanden uit de reservekopie niet:\r%1")
                 .arg(notReplaced.join(QStringLiteral(", "))),
             true);
}

} // namespace DataBackup
