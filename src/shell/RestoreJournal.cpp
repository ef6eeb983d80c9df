/*
 * Puts the files of an unpacked backup in place of the live ones so that an interrupted swap can
 * be finished or undone later. Swap::begin() records size and digest of each new file in a
 * journal, databaseCommitted() notes that the database is in, and finish() moves the files and
 * cleans up; recover() picks up a journal left behind. The state they share is on disk: the
 * journal, the unpacked folder and a folder with the old files, all under TempUpd. A SQLite
 * restore succeeds or is rolled back as a whole, whereas a committed PostgreSQL restore goes
 * forward even if some files fail. Errors leave as Failure with a text for the user.
 */
#include "shell/RestoreJournal.h"

#include "platform/sys/FaultText.h"
#include "shell/BackupArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace RestoreJournal
{

namespace
{

// readJournal() demands this exact first line, so changing it makes a journal already on disk
// unreadable and recover() fail on it.
const QString Magic = QStringLiteral("rovena-terugzetten 1");
const QString SqliteFile = QString::fromLatin1(BackupArchive::SqliteSnapshot);
// The one step recover() tests for: on PostgreSQL it means the commit is still in doubt. Any other
// step, "database" or "bestand 1", counts as committed.
const QString Prepared = QStringLiteral("voorbereid");
const QString Committed = QStringLiteral("database");
// The journals of a SQLite database belong to it: they go aside with the old file and come back
// with it, and never meet the restored one.
const QStringList Sidecars = {QStringLiteral("-journal"), QStringLiteral("-wal")};

StepObserver &observer()
{
    // One observer for the whole process, made on first use and shared by setStepObserver() and
    // reachedStep().
    static StepObserver o;
    return o;
}

[[noreturn]] void fail(const QString &message)
{
    throw Failure{message};
}

QString systemText()
{
    // Reads errno at the moment of the call, so it has to come straight after the failing call,
    // before anything else can change the value.
    return FaultText::systemReason(errno);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool renameOver(const QString &from, const QString &to)
{
    // rename() replaces an existing target in one step, where QFile::rename() refuses one. It
    // works within a single file system and leaves its reason in errno for systemText().
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString workFolder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("TempUpd"));
}

// Size and digest describe the new file, not the one it replaces. hadOld is fixed before anything
// moves and tells rollBack() whether to put an old file back or remove the new one.
struct Entry {
    QString name;
    qint64 size = 0;
    QByteArray digest;
    bool hadOld = false;
};

// The token ties the parts of one restore together: it names the folder of old files and is in the
// mark on the database. Only the staging folder's name is kept, and its path is rebuilt from the
// data folder.
struct Journal {
    QString token;
    bool postgres = false;
    QString staging; // folder name in TempUpd
    QList<Entry> entries;
    QString step;
};

// SHA-256 as hex, since it is stored as text between tabs in the journal; empty when the file
// cannot be opened or read.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// The file at path is the new one of the entry, whole.
bool isNew(const QString &path, const Entry &e)
{
    // The cheap tests come first, so a file of another size is not read through. A symbolic link
    // does not count, even if it leads to the right contents.
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && info.size() == e.size && digestOf(path) == e.digest;
}

// The three places a file can be during a swap: live, staged or kept. With token ab12 the old
// files are kept in TempUpd/oud-ab12. It computes paths and creates no folder.
class Paths
{
public:
    Paths(const QString &dataFolder, const Journal &j)
        : data(dataFolder), staging(QDir(workFolder(dataFolder)).filePath(j.staging)),
          kept(QDir(workFolder(dataFolder)).filePath(QStringLiteral("oud-") + j.token))
    {
    }
    QString live(const QString &name) const { return data.filePath(name); }
    QString staged(const QString &name) const { return QDir(staging).filePath(name); }
    QString old(const QString &name) const { return QDir(kept).filePath(name); }

    QDir data;
    QString staging;
    QString kept;
};

void writeJournal(const QString &dataFolder, const Journal &j)
{
    // A line reads "bestand", name, size, digest and "oud" or "nieuw", split by tabs; the empty
    // string at the end gives the last line its newline. readJournal() must accept what is written
    // here, so change both together.
    QStringList lines = {Magic, QStringLiteral("token\t") + j.token,
                         QStringLiteral("engine\t") + (j.postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite")),
                         QStringLiteral("map\t") + j.staging};
    for (const Entry &e : j.entries)
        lines << QStringLiteral("bestand\t%1\t%2\t%3\t%4")
                     .arg(e.name)
                     .arg(e.size)
                     .arg(QString::fromLatin1(e.digest), e.hadOld ? QStringLiteral("oud") : QStringLiteral("nieuw"));
    lines << QStringLiteral("stap\t") + j.step << QString();

    const QString path = journalFile(dataFolder);
    // Written beside the journal and renamed over it, so a stop leaves the previous journal or the
    // new one, not half of one.
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    // Does not return, because fail() throws. Its argument is evaluated before the call, so errno
    // is read before closing and removing can change it.
    const auto failed = [&](const QString &why) {
        file.close();
        QFile::remove(temporary);
        fail(QStringLiteral("Het journaal %1 van het terugzetten kan niet worden geschreven:\r%2").arg(native(path), why));
    };
    // Cleared so that a failure inside Qt that sets no errno is not explained by an older error.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        failed(FaultText::fileReason(file, errno));
    const QByteArray bytes = lines.join(u'\n').toUtf8();
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        failed(FaultText::fileReason(file, errno));
    // flush() hands the bytes to the system; fsync() brings them to the disk. It must precede the
    // rename, or a power cut could leave the journal's name on missing contents, and it needs the
    // handle, so it precedes close().
    if (::fsync(file.handle()) != 0)
        failed(systemText());
    file.close();
    if (!renameOver(temporary, path))
        failed(systemText());
    if (!BackupArchive::syncFolder(workFolder(dataFolder)))
        failed(systemText());
}

// No value means there is no journal. One that exists but cannot be understood throws instead, so
// an interrupted restore is not taken for none.
std::optional<Journal> readJournal(const QString &dataFolder)
{
    const QString path = journalFile(dataFolder);
    // A journal never finished was never in force: nothing had moved yet.
    QFile::remove(path + QStringLiteral(".tmp"));
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    const auto unreadable = [&] {
        fail(QStringLiteral("Een terugzetting van een reservekopie is onderbroken, maar haar journaal %1 is "
                            "onleesbaar. Het programma start niet: laat de gegevensmap %2 nakijken.")
                 .arg(native(path), native(dataFolder)));
    };
    if (!file.open(QIODevice::ReadOnly))
        unreadable();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first() != Magic)
        unreadable();
    Journal j;
    // The lines may come in any order, but an unknown key, a wrong number of fields or a file name
    // that isBackupName() rejects makes the whole journal unreadable. split() gives at least one
    // field, so f[0] exists.
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(u'\t');
        if (f[0] == u"token" && f.size() == 2)
            j.token = f[1];
        else if (f[0] == u"engine" && f.size() == 2)
            j.postgres = f[1] == u"postgres";
        else if (f[0] == u"map" && f.size() == 2)
            j.staging = f[1];
        else if (f[0] == u"bestand" && f.size() == 5 && BackupArchive::isBackupName(f[1]))
            j.entries.append({f[1], f[2].toLongLong(), f[3].toLatin1(), f[4] == u"oud"});
        else if (f[0] == u"stap" && f.size() == 2)
            j.step = f[1];
        else
            unreadable();
    }
    // The names come from the journal: none may lead out of the work folder.
    if (j.token.isEmpty() || j.step.isEmpty() || !BackupArchive::isBackupName(j.staging) ||
        !BackupArchive::isBackupName(QStringLiteral("oud-") + j.token))
        unreadable();
    return j;
}

// One file in: the old one linked into the kept folder first (copied where the disk has no
// links), then the new one renamed over it, so the data folder always holds one of the two.
void moveIn(const Paths &p, const Entry &e)
{
    // Makes the move repeatable: after a stop between the rename and the next journal entry,
    // recover() comes here again and finds the file already placed.
    const QString live = p.live(e.name);
    if (isNew(live, e))
        return;
    if (!QDir().mkpath(p.kept))
        fail(QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(native(p.kept)));
    const QString old = p.old(e.name);
    // An old file already kept is left alone. After a stop between link and rename the second run
    // therefore skips this and goes on to the rename.
    if (e.hadOld && QFileInfo::exists(live) && !QFileInfo::exists(old)) {
        if (::link(QFile::encodeName(live).constData(), QFile::encodeName(old).constData()) != 0) {
            // Copied under another name and renamed when whole, because the existence test above
            // takes any file at the kept name for a complete one.
            const QString partial = old + QStringLiteral(".tmp");
            QFile::remove(partial);
            if (!QFile::copy(live, partial) || !BackupArchive::syncFile(partial) || !renameOver(partial, old))
                fail(QStringLiteral("Het huidige bestand %1 kan niet opzij worden gezet:\r%2").arg(native(live), systemText()));
        }
        BackupArchive::syncFolder(p.kept);
    }
    reachedStep(QStringLiteral("opzij ") + e.name);
    // SQLite would apply a -wal or hot -journal lying next to a database to that database, so
    // those of the old one must be gone before the new file takes its name. The -shm file is an
    // index that SQLite rebuilds from the -wal, so it need not be kept.
    if (e.name == SqliteFile) {
        for (const QString &suffix : Sidecars)
            if (QFileInfo::exists(live + suffix) && !renameOver(live + suffix, old + suffix))
                fail(QStringLiteral("Het huidige bestand %1 kan niet opzij worden gezet:\r%2")
                         .arg(native(live + suffix), systemText()));
        QFile::remove(live + QStringLiteral("-shm"));
    }
    // Uses up the staged file: from here on the new one exists only at its live path, which is why
    // recover() looks in both places.
    if (!renameOver(p.staged(e.name), live))
        fail(QStringLiteral("Het bestand %1 uit de reservekopie kan niet op zijn plaats worden gezet:\r%2")
                 .arg(e.name, systemText()));
    // Makes the rename durable before finish() records the step in the journal.
    if (!BackupArchive::syncFolder(p.data.path()))
        fail(QStringLiteral("De gegevensmap %1 kan niet worden weggeschreven:\r%2").arg(native(p.data.path()), systemText()));
    reachedStep(QStringLiteral("geplaatst ") + e.name);
}

// Every old file back where it was, and a new file that had no old one gone again.
void rollBack(const Paths &p, const Journal &j)
{
    // Failures are gathered instead of thrown at once, so one stuck file does not keep the others
    // from going back.
    QStringList failed;
    for (auto e = j.entries.crbegin(); e != j.entries.crend(); ++e) {
        const QString live = p.live(e->name);
        const QString old = p.old(e->name);
        if (e->hadOld) {
            // No kept file means this one was not set aside, or went back in an earlier attempt,
            // so a rollback can be repeated. If both names are still links to the same file,
            // rename() succeeds and changes nothing.
            if (QFileInfo::exists(old) && !renameOver(old, live))
                failed << e->name;
            if (e->name == SqliteFile)
                for (const QString &suffix : Sidecars)
                    if (QFileInfo::exists(old + suffix) && !renameOver(old + suffix, live + suffix))
                        failed << e->name + suffix;
        } else if (isNew(live, *e)) {
            // Reached only if the contents match the new file; anything else under that name is
            // left alone.
            QFile::remove(live);
        }
    }
    BackupArchive::syncFolder(p.data.path());
    // Thrown before the callers get to cleanUp(), so the journal and the kept files remain for
    // another attempt.
    if (!failed.isEmpty())
        fail(QStringLiteral("Het terugzetten van een reservekopie kon niet worden teruggedraaid: %1 staan nog in %2. "
                            "Het programma start niet: laat de gegevensmap nakijken.")
                 .arg(failed.join(QStringLiteral(", ")), native(p.kept)));
}

// The old files a finished restore kept aside: the replaced SQLite database becomes the safety copy
// in TempUpd (once the journal is gone, nothing else in the folder is wanted), the rest goes.
void tidyKept(const QString &dataFolder, const QString &kept, bool keepSafetyCopy)
{
    const QString old = QDir(kept).filePath(SqliteFile);
    const QString safety = QDir(workFolder(dataFolder)).filePath(SqliteFile);
    // Without a kept SQLite file the earlier safety copy stays as it is.
    if (keepSafetyCopy && QFileInfo::exists(old)) {
        // The previous safety copy goes together with its journals first, so that an old -wal
        // cannot end up beside another database. The empty suffix stands for the database file
        // itself.
        for (const QString &suffix : QStringList{QString()} + Sidecars)
            QFile::remove(safety + suffix);
        for (const QString &suffix : QStringList{QString()} + Sidecars)
            if (QFileInfo::exists(old + suffix))
                renameOver(old + suffix, safety + suffix);
    }
    QDir(kept).removeRecursively();
}

// The journal goes first: what follows is tidying up, which a stop may leave half done for the next
// backup or restore to finish (removeLeftovers).
void cleanUp(const QString &dataFolder, const Paths &p, bool keepSafetyCopy)
{
    // Removing the journal is what ends the restore. If that fails, the staged and kept folders
    // are still untouched and recover() can use them.
    if (!QFile::remove(journalFile(dataFolder)))
        fail(QStringLiteral("Het journaal %1 van het terugzetten kan niet worden verwijderd.").arg(native(journalFile(dataFolder))));
    BackupArchive::syncFolder(workFolder(dataFolder));
    reachedStep(QStringLiteral("klaar"));
    QDir(p.staging).removeRecursively();
    reachedStep(QStringLiteral("uitgepakte map weg"));
    tidyKept(dataFolder, p.kept, keepSafetyCopy);
}

QString markText(const QString &token)
{
    return QStringLiteral("rovena-terugzetten ") + token;
}

// Whether the restore's transaction committed: its last statement marked the company table.
// A server still busy with that transaction (its program stopped during the commit) is waited
// for first, through the lock the transaction holds: a mark not yet visible is no rollback.
bool databaseMarked(const ConnectionSettings &settings, const QString &token)
{
    try {
        // Opens its own connection, since the one that ran the restore may have ended with the
        // earlier program.
        Database db(settings);
        const QString key = transactionLock(settings);
        // Blocks until the transaction holding the same key has ended. The lock is released at
        // once because only the waiting matters. Reading the mark before this could miss a commit
        // still under way.
        db.selectValue(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {key});
        db.selectValue(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {key});
        // The mark is the comment on the table. A missing table or comment gives null, hence an
        // empty text, which cannot equal a mark.
        const QVariant mark = db.selectValue(
            QStringLiteral("SELECT obj_description(c.oid, 'pg_class') FROM pg_class c JOIN pg_namespace n ON "
                           "n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = 'BEDRIJF'"),
            {settings.schema.isEmpty() ? QStringLiteral("public") : settings.schema});
        return mark.toString() == markText(token);
    } catch (const DatabaseError &e) {
        // An unreachable server leaves the outcome unknown, so this throws rather than answering
        // false, which would make recover() roll back files of a committed database.
        fail(QStringLiteral("Een terugzetting van een reservekopie is onderbroken; of de database al was "
                            "teruggezet, kan niet worden nagegaan:\r%1")
                 .arg(e.message()));
    }
}

// A data folder without its database while TempUpd holds one: a start would make a new, empty
// shop there, and the next restore would take the one kept aside.
void checkDatabasePresent(const ConnectionSettings &settings)
{
    // A PostgreSQL database is not a file in the data folder, so there is nothing to look for.
    if (settings.driver == ConnectionSettings::Driver::PostgreSQL)
        return;
    const QDir data(settings.dataFolder);
    if (QFileInfo::exists(data.filePath(SqliteFile)))
        return;
    const QDir work(workFolder(settings.dataFolder));
    QStringList kept;
    if (QFileInfo::exists(work.filePath(SqliteFile)))
        kept << work.filePath(SqliteFile);
    // Looks one level down, which covers both an unpacked backup and a folder of old files. The
    // message names the first one found, and the safety copy directly in TempUpd comes before
    // those.
    for (const QString &folder : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(QDir(work.filePath(folder)).filePath(SqliteFile)))
            kept << QDir(work.filePath(folder)).filePath(SqliteFile);
    if (kept.isEmpty())
        return;
    fail(QStringLiteral("De database %1 ontbreekt, maar in de map %2 staat een eerdere database (%3). Het programma "
                        "start niet, zodat er geen nieuwe, lege database voor in de plaats komt. Zet de juiste "
                        "database terug in de gegevensmap en start het programma opnieuw.")
             .arg(native(data.filePath(SqliteFile)), native(work.path()), native(kept.first())));
}

} // namespace

void setStepObserver(StepObserver o)
{
    observer() = std::move(o);
}

void reachedStep(const QString &step)
{
    // Runs in the middle of the swap, between two steps on disk, so an exception from the observer
    // interrupts the swap at that point.
    if (observer())
        observer()(step);
}

// The existence of this file is the sign that a restore is unfinished: begin() refuses,
// removeLeftovers() holds off and recover() acts on it.
QString journalFile(const QString &dataFolder)
{
    return QDir(workFolder(dataFolder)).filePath(QStringLiteral("terugzetten.journaal"));
}

QString databaseMark(const QString &token)
{
    return markText(token);
}

QString transactionLock(const ConnectionSettings &settings)
{
    // The restore's transaction has to hold the lock under this same key for databaseMarked() to
    // wait for it. An empty schema and "public" give one key, "rovena-terugzetten public".
    return QStringLiteral("rovena-terugzetten ") + (settings.schema.isEmpty() ? QStringLiteral("public") : settings.schema);
}

// Touches nothing on disk yet. The order is begin(), databaseCommitted() once a PostgreSQL
// transaction has committed, then finish(); abandon() is for stopping before finish().
Swap::Swap(const ConnectionSettings &settings, const QString &staging, const QStringList &names)
    : m_settings(settings), m_staging(staging), m_names(names)
{
}

namespace
{
Journal journalOf(const ConnectionSettings &settings, const QString &staging, const QStringList &names,
                  const QString &token)
{
    Journal j;
    j.token = token;
    j.postgres = settings.driver == ConnectionSettings::Driver::PostgreSQL;
    // Only the last part of the path is recorded, so the staging folder must lie directly in
    // TempUpd, where Paths looks for it.
    j.staging = QFileInfo(staging).fileName();
    j.step = Prepared;
    for (const QString &name : names) {
        const QString file = QDir(staging).filePath(name);
        // The new files reach the disk before the journal that vouches for them is written.
        if (!BackupArchive::syncFile(file))
            fail(QStringLiteral("Het bestand %1 uit de reservekopie kan niet worden weggeschreven:\r%2").arg(name, systemText()));
        j.entries.append({name, QFileInfo(file).size(), digestOf(file),
                          QFileInfo::exists(QDir(settings.dataFolder).filePath(name))});
    }
    BackupArchive::syncFolder(staging);
    return j;
}
} // namespace

void Swap::begin()
{
    // Writing over a pending journal would lose the record needed to finish or undo the earlier
    // restore.
    if (QFileInfo::exists(journalFile(m_settings.dataFolder)))
        fail(QStringLiteral("Er staat nog een onderbroken terugzetting in %1; start het programma opnieuw.")
                 .arg(native(journalFile(m_settings.dataFolder))));
    // Two random 64-bit numbers in hex without padding, so at most 32 digits: 255 and 16 would
    // give "ff10".
    m_token = QString::number(QRandomGenerator::system()->generate64(), 16) +
              QString::number(QRandomGenerator::system()->generate64(), 16);
    writeJournal(m_settings.dataFolder, journalOf(m_settings, m_staging, m_names, m_token));
    reachedStep(QStringLiteral("journaal"));
}

void Swap::databaseCommitted()
{
    // Needs the journal from begin(), and must follow the actual commit: from this step on
    // recover() goes forward without asking the database.
    Journal j = *readJournal(m_settings.dataFolder);
    j.step = Committed;
    writeJournal(m_settings.dataFolder, j);
    reachedStep(QStringLiteral("database vastgelegd"));
}

// Returns the names that could not be replaced, which can happen on PostgreSQL only. On SQLite the
// list is empty, or the first failure undoes the whole swap and is thrown on.
QStringList Swap::finish()
{
    Journal j = *readJournal(m_settings.dataFolder);
    const Paths p(m_settings.dataFolder, j);
    QStringList notReplaced;
    for (qsizetype i = 0; i < j.entries.size(); ++i) {
        try {
            moveIn(p, j.entries[i]);
        } catch (const Failure &) {
            // The database committed already: the other files still go in.
            if (j.postgres) {
                notReplaced << j.entries[i].name;
                continue;
            }
            // If the rollback itself fails, its own Failure leaves here instead, and cleanUp() is
            // skipped so that the journal stays.
            rollBack(p, j);
            cleanUp(m_settings.dataFolder, p, false);
            throw;
        }
        // The entry at index 0 gives "bestand 1". recover() does not resume from this number;
        // isNew() tells it which files are already in place.
        j.step = QStringLiteral("bestand %1").arg(i + 1);
        writeJournal(m_settings.dataFolder, j);
        reachedStep(j.step);
    }
    // Only a SQLite restore replaced a database file, so only then is there a safety copy to keep.
    cleanUp(m_settings.dataFolder, p, !j.postgres);
    return notReplaced;
}

void Swap::abandon()
{
    // Drops the journal, the staged files and the kept folder without putting anything back, so it
    // must not be called once files have been moved. Without a journal it does nothing.
    if (const std::optional<Journal> j = readJournal(m_settings.dataFolder))
        cleanUp(m_settings.dataFolder, Paths(m_settings.dataFolder, *j), false);
}

QString removeLeftovers(const QString &dataFolder)
{
    // With a journal present these folders still belong to an unfinished restore and are needed by
    // recover().
    if (QFileInfo::exists(journalFile(dataFolder)))
        return {};
    QFile::remove(journalFile(dataFolder) + QStringLiteral(".tmp"));
    // Only a restore stopped after its journal went leaves a kept folder: it was finished (its
    // database is the one kept aside) or rolled back (nothing of the database is in it).
    const QDir work(workFolder(dataFolder));
    QStringList tidied;
    for (const QString &name : work.entryList({QStringLiteral("oud-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        tidied << native(work.filePath(name));
        tidyKept(dataFolder, work.filePath(name), true);
    }
    if (tidied.isEmpty())
        return {};
    return QStringLiteral("wat een gestopte terugzetting opzij zette in %1").arg(tidied.join(QStringLiteral(", ")));
}

QString recover(const ConnectionSettings &settings)
{
    const std::optional<Journal> found = readJournal(settings.dataFolder);
    if (!found) {
        checkDatabasePresent(settings);
        return {};
    }
    const Journal &j = *found;
    const bool postgres = settings.driver == ConnectionSettings::Driver::PostgreSQL;
    // The journal's engine decides how to go forward or back, so settings for the other engine
    // stop here before any file is touched.
    if (j.postgres != postgres)
        fail(QStringLiteral("Een terugzetting van een reservekopie van een database van een andere soort is onderbroken "
                            "(%1). Het programma start niet: laat de gegevensmap nakijken.")
                 .arg(native(journalFile(settings.dataFolder))));
    const Paths p(settings.dataFolder, j);
    const QString interrupted = QStringLiteral("Het terugzetten van een reservekopie is onderbroken.\r");

    // The server is asked only while the commit is in doubt; a later step already proves it.
    // SQLite needs no such question, as its database is one of the files being moved.
    if (postgres && j.step == Prepared && !databaseMarked(settings, j.token)) {
        rollBack(p, j);
        cleanUp(settings.dataFolder, p, false);
        checkDatabasePresent(settings);
        return interrupted + QStringLiteral("De database was nog niet teruggezet; er is niets gewijzigd.");
    }

    // A new file may be in place already or still be staged; it is broken if whole in neither.
    // With A moved and B waiting at the stop, nothing is broken: moveIn() below skips A and places
    // B.
    QStringList broken;
    for (const Entry &e : j.entries)
        if (!isNew(p.live(e.name), e) && !isNew(p.staged(e.name), e))
            broken << e.name;
    // One damaged file undoes a whole SQLite restore. A PostgreSQL database has committed by now
    // and cannot go back, so there the broken files are skipped and reported.
    if (!broken.isEmpty() && !postgres) {
        rollBack(p, j);
        cleanUp(settings.dataFolder, p, false);
        checkDatabasePresent(settings);
        return interrupted + QStringLiteral("Niet alle bestanden uit de reservekopie waren heel (%1); de gegevens zijn "
                                            "teruggebracht zoals ze voor het terugzetten waren.")
                                 .arg(broken.join(QStringLiteral(", ")));
    }
    for (const Entry &e : j.entries) {
        if (broken.contains(e.name))
            continue;
        try {
            moveIn(p, e);
        } catch (const Failure &) {
            if (!postgres) {
                rollBack(p, j);
                cleanUp(settings.dataFolder, p, false);
                throw;
            }
            // Joins the files that were damaged beforehand, so the closing message names both
            // kinds.
            broken << e.name;
        }
    }
    cleanUp(settings.dataFolder, p, !postgres);
    checkDatabasePresent(settings);
    if (!broken.isEmpty())
        return interrupted + QStringLiteral("De database is alsnog teruggezet, maar deze bestanden uit de reservekopie "
                                            "niet: %1.")
                                 .arg(broken.join(QStringLiteral(", ")));
    return interrupted + QStringLiteral("Het is nu afgemaakt: de gegevens zijn die van de reservekopie.");
}

} // namespace RestoreJournal
