/*
 * Makes, copies, unpacks and checks the shop's backup archives, which are gzipped tar files
 * holding a flat list of files. write() streams files into a temporary copy and lets the caller
 * check it before it is committed; place() copies a finished archive to another path and compares
 * the bytes before committing. extract() unpacks into a folder and takes its own files away again
 * when it refuses, and checkSqlite() tests a database file. These four report trouble by throwing
 * Failure with a message for the user. isBackupName() is the shared rule for names, both when
 * files are gathered and when they are unpacked.
 */
#include "shell/BackupArchive.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/OwnObjects.h"
#include "platform/sys/FaultText.h"
#include "platform/sys/FileClaim.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/WholeFile.h"
#include "shell/RestoreJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QUrl>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace BackupArchive
{

namespace
{

// The step for copying and for archive reads; write() also looks at the free disk space once per
// step of this size.
constexpr qint64 Chunk = 256 * 1024;
// Room left for the database on the data folder's disk: write() stops below it and extract()
// subtracts it from what it may fill.
constexpr qint64 FreeSpaceReserve = qint64(64) * 1024 * 1024;

struct ReadCloser {
    void operator()(archive *a) const { archive_read_free(a); }
};
// Freeing a write archive that is still open also closes it, which can send its last bytes to the
// write callback. The writer behind that callback must therefore outlive the archive.
struct WriteCloser {
    void operator()(archive *a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

QString archiveText(archive *a)
{
    return FaultText::archiveReason(archive_errno(a), archive_error_string(a),
                                    QStringLiteral("het archief gaf een fout"));
}

// Why an archive read stopped, in the shop's words; libarchive's own go to the log.
QString readProblem(archive *a, const QString &otherwise)
{
    return FaultText::archiveReason(archive_errno(a), archive_error_string(a), otherwise);
}

// Makes the data reach the medium before the archive takes the place of the previous one.
bool syncPath(const QString &path, int flags)
{
    // The caller's flags choose what may be opened: with O_DIRECTORY the open fails on anything
    // but a folder.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

[[noreturn]] void fail(const QString &message)
{
    throw Failure{message};
}

// Counts in units of 1024 * 1024 bytes with one decimal, so 67108864 bytes is 64 MB; a negative
// size is shown as zero.
QString sizeText(qint64 bytes)
{
    return DutchFormat::amount(double(std::max<qint64>(bytes, 0)) / (1024 * 1024), 1) + QStringLiteral(" MB");
}

// Takes the bare names extract() collected, not paths. A file that can't be removed is passed
// over, so that the failure which led here is still the one reported.
void removeTaken(const QString &folder, const QStringList &taken)
{
    for (const QString &name : taken)
        QFile::remove(QDir(folder).filePath(name));
}

} // namespace

bool syncFile(const QString &path)
{
    return syncPath(path, O_RDONLY);
}

// Syncing a file does not cover its name in the folder; after a file is created or renamed, the
// folder needs its own sync for the entry to last through a power cut.
bool syncFolder(const QString &path)
{
    return syncPath(path, O_RDONLY | O_DIRECTORY);
}

// Accepts a bare file name of 1 to 200 UTF-16 units, without slashes, backslashes or control
// characters. SQLite's side files are refused because they belong to a running database and not to
// a copy of it. The endings are compared in lower case, so "X.DB-WAL" is refused like "x.db-wal".
bool isBackupName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    const QString lower = name.toLower();
    // TempUpd is the work folder's name: no file of the data folder has it.
    return !(lower.endsWith(u"-journal") || lower.endsWith(u"-wal") || lower.endsWith(u"-shm") ||
             lower == u"rovena.presence" || lower == u"tempupd");
}

// Lists the files directly in the folder, sorted by name, hidden ones included and links left out.
// The two snapshot names are skipped because inside an archive they stand for the database, and a
// plain file with such a name would be taken for it.
QStringList ordinaryFiles(const QString &dataFolder)
{
    QStringList names;
    const QFileInfoList entries =
        QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &info : entries) {
        const QString name = info.fileName();
        if (info.isSymLink() || !info.isFile() || !isBackupName(name) || name == QLatin1String(SqliteSnapshot) ||
            name == QLatin1String(PostgresDump))
            continue;
        names << name;
    }
    return names;
}

// Each pair holds the name inside the archive and the path to read from. The order at the end
// matters: close the archive, finish the temporary file, let check look at it, and then commit it
// to path. A Failure at an earlier point means that commit is not reached.
void write(const QString &path, const QList<QPair<QString, QString>> &entries,
           const std::function<void(const QString &written)> &check)
{
    // The whole shop is in it: for the owner and the group only, whatever the umask and whatever
    // mode an archive it replaces had.
    WholeFile::Writer file(path, FilePermissions::privateFile(), WholeFile::Permissions::Always);
    if (!file.open())
        fail(QStringLiteral("Het archief %1 kan niet worden aangemaakt:\r%2").arg(path, file.reason()));
    const QString temporary = file.temporaryPath();
    // Declared after the writer, so that it is destroyed before it when a Failure passes through:
    // the archive may still call the writer while it is being freed.
    std::unique_ptr<archive, WriteCloser> out(archive_write_new());
    archive_write_add_filter_gzip(out.get());
    archive_write_set_format_pax_restricted(out.get());
    // Every byte goes through the writer, which sees a write cut short.
    archive_write_set_bytes_in_last_block(out.get(), 1);
    // libarchive hands back the client pointer given to archive_write_open, here the writer. It
    // expects the number of bytes taken, or a negative number for a failure.
    const auto written = [](archive *, void *client, const void *buffer, size_t length) -> la_ssize_t {
        auto *writer = static_cast<WholeFile::Writer *>(client);
        return writer->write(QByteArrayView(static_cast<const char *>(buffer), qsizetype(length))) ? la_ssize_t(length)
                                                                                                   : -1;
    };
    if (archive_write_open(out.get(), &file, nullptr, written, nullptr) != ARCHIVE_OK)
        fail(QStringLiteral("Het archief %1 kan niet worden aangemaakt:\r%2").arg(temporary, archiveText(out.get())));

    // A failed write says the system's reason; the archiver's own text says nothing more then.
    const auto why = [&] { return file.reason().isEmpty() ? archiveText(out.get()) : file.reason(); };
    // The archive is released first, because freeing it can still write through the callback;
    // after that the writer can be cancelled. The message is complete before the call, so it may
    // use the archive's error text.
    const auto abandon = [&](const QString &message) {
        out.reset();
        file.cancel();
        fail(message);
    };
    QByteArray buffer;
    for (const auto &[name, source] : entries) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            abandon(QStringLiteral("Het bestand %1 kan niet worden gelezen:\r%2")
                        .arg(source, FaultText::fileReason(in, errno)));
        // The size goes into the header before the data, and exactly this many bytes must follow.
        // A file that grows meanwhile is stored up to this size; one that shrinks gives an empty
        // read below and stops the archive.
        const qint64 size = in.size();
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        // The entry carries the given name and not the source path, as extract() refuses names
        // with a slash.
        archive_entry_set_pathname(entry.get(), QFile::encodeName(name).constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0660);
        archive_entry_set_size(entry.get(), size);
        archive_entry_set_mtime(entry.get(), QFileInfo(in).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(out.get(), entry.get()) != ARCHIVE_OK)
            abandon(QStringLiteral("Het archief %1 kan niet worden geschreven:\r%2").arg(temporary, why()));
        qint64 left = size;
        // A file of 600 KB goes in steps of 256, 256 and 88 KB; an empty file has a header and no
        // data.
        while (left > 0) {
            buffer = in.read(std::min(left, Chunk));
            if (buffer.isEmpty())
                abandon(QStringLiteral("Het bestand %1 kan niet helemaal worden gelezen.").arg(source));
            // A count smaller than asked is a failure too, not something to continue from.
            if (archive_write_data(out.get(), buffer.constData(), size_t(buffer.size())) != buffer.size())
                abandon(QStringLiteral("Het archief %1 kan niet worden geschreven:\r%2").arg(temporary, why()));
            left -= buffer.size();
            // The archive is made on the data folder's disk, where the shop keeps working: it stops
            // before it takes the room the database's journals need.
            struct statvfs disk {};
            // f_bavail counts the blocks open to ordinary users, in units of f_frsize. When the
            // disk can't be asked, the archive goes on, since a full disk still shows up as a
            // failed write.
            if (::statvfs(QFile::encodeName(temporary).constData(), &disk) == 0 &&
                qint64(disk.f_bavail) * qint64(disk.f_frsize) < FreeSpaceReserve)
                abandon(QStringLiteral("Op de schijf van %1 is te weinig ruimte om het archief te maken: het was al %2 "
                                       "en er moet %3 vrij blijven voor de database.")
                            .arg(QDir::toNativeSeparators(QFileInfo(temporary).absolutePath()),
                                 sizeText(QFileInfo(temporary).size()), sizeText(FreeSpaceReserve)));
        }
        RestoreJournal::reachedStep(QStringLiteral("archief: ") + name);
    }
    // Closing writes the end of the tar and the gzip trailer, so it can fail even when all the
    // data went well.
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        abandon(QStringLiteral("Het archief %1 kan niet worden geschreven:\r%2").arg(temporary, why()));
    // Releases the archive before finish(), so that nothing can call the writer after that.
    out.reset();
    if (!file.finish())
        fail(QStringLiteral("Het archief %1 kan niet worden weggeschreven:\r%2").arg(temporary, file.reason()));
    check(temporary); // a Failure leaves the writer to remove the copy
    if (!file.commit())
        fail(QStringLiteral("Het archief %1 kan niet worden opgeslagen:\r%2").arg(path, file.reason()));
}

// False means different or not readable: a file that can't be opened, unequal sizes and a read
// that stops early all count as a difference. Two empty files are the same.
bool sameBytes(const QString &a, const QString &b)
{
    QFile left(a);
    QFile right(b);
    if (!left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly) || left.size() != right.size())
        return false;
    constexpr qint64 Block = 1024 * 1024;
    while (!left.atEnd()) {
        const QByteArray bytes = left.read(Block);
        // An empty read before the end is a read error; without this test the loop would never
        // finish.
        if (bytes.isEmpty() || bytes != right.read(Block))
            return false;
    }
    return right.atEnd();
}

// Works out what a copy of the archive takes on the medium of path, what is free there and what
// the file now at path occupies. Nothing is written.
Room measure(const QString &archive, const QString &path)
{
    const QStorageInfo medium(QFileInfo(path).absolutePath());
    // The lower limit of 512 keeps the rounding below from dividing by zero when the medium gives
    // no block size.
    const qint64 block = std::max<qint64>(medium.blockSize(), 512);
    Room room;
    // The copy in whole blocks, and a block for its entry in the folder.
    room.needed = (QFileInfo(archive).size() + block - 1) / block * block + block;
    room.free = medium.bytesAvailable();
    struct stat previous {};
    // Just a regular file at path counts as a previous backup. On Linux st_blocks is in units of
    // 512 bytes, whatever the block size of the file system.
    if (::stat(QFile::encodeName(path).constData(), &previous) == 0 && S_ISREG(previous.st_mode))
        room.previous = qint64(previous.st_blocks) * 512;
    return room;
}

// Has three endings: no previous backup, a copy that would fit if the previous one made way, and
// one that would not fit even then. The last two add that the previous backup stays.
QString tooLarge(const QString &path, const Room &room)
{
    QString message = QStringLiteral("De reservekopie past niet op %1: ze vraagt %2 en er is %3 vrij")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), sizeText(room.needed),
                               sizeText(room.free));
    if (room.previous <= 0)
        return message + u'.';
    // The size is filled into the added part alone, before it is joined to the message, so a
    // percent sign in the folder's name is left as it is.
    return message + (room.fitsInPlace() ? QStringLiteral(" naast de vorige reservekopie (%1).")
                                         : QStringLiteral(", ook met de ruimte van de vorige reservekopie (%1) erbij."))
                         .arg(sizeText(room.previous)) +
           QStringLiteral("\rDe vorige reservekopie blijft staan. Maak ruimte vrij of kies een andere drive.");
}

// The new copy is written in full while the previous one is still there, so room is needed for
// both. That is why fitsBeside() decides here and fitsInPlace() merely chooses the words of the
// refusal.
void place(const QString &archive, const QString &path)
{
    const Room room = measure(archive, path);
    if (!room.fitsBeside())
        fail(tooLarge(path, room));

    QFile in(archive);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Het archief %1 kan niet worden gelezen:\r%2")
                 .arg(archive, FaultText::fileReason(in, errno)));
    WholeFile::Writer file(path, FilePermissions::privateFile(), WholeFile::Permissions::Always);
    // Declared after the writer, so on any exit the claim is let go before the writer is
    // destroyed.
    FileClaim claim;
    // A backup on another workstation that took the new copy for a leftover in the instant it was
    // made: a new one.
    for (int attempt = 0; attempt < 5 && !claim.held(); ++attempt) {
        // Failing to create the copy ends the attempts at once; just a claim that can't be held
        // leads to another, at most five in all.
        if (!file.open())
            fail(QStringLiteral("Het archief %1 kan niet worden aangemaakt:\r%2").arg(path, file.reason()));
        // Cancelling gives up this copy, so that the next turn can open a new one.
        if (!claim.hold(file.temporaryPath()))
            file.cancel();
    }
    if (!claim.held())
        fail(QStringLiteral("Het archief %1 kan niet worden aangemaakt: de tijdelijke kopie kan niet worden vastgehouden.")
                 .arg(path));
    const QString temporary = file.temporaryPath();
    bool first = true;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(Chunk);
        if (bytes.isEmpty())
            fail(QStringLiteral("Het archief %1 kan niet helemaal worden gelezen.").arg(archive));
        if (!file.write(bytes))
            fail(QStringLiteral("Het archief %1 kan niet worden geschreven:\r%2").arg(temporary, file.reason()));
        // Reported once, after the first piece has been written and not when the file is merely
        // open.
        if (first)
            RestoreJournal::reachedStep(QStringLiteral("drive: begonnen"));
        first = false;
    }
    if (!file.finish())
        fail(QStringLiteral("Het archief %1 kan niet worden weggeschreven:\r%2").arg(temporary, file.reason()));
    RestoreJournal::reachedStep(QStringLiteral("drive: geschreven"));
    // Comes after finish(), when all bytes have been handed over, and before commit(), so a copy
    // that differs does not take the place of the previous backup.
    if (!sameBytes(archive, temporary))
        fail(QStringLiteral("Het teruglezen van de reservekopie %1 gaf andere gegevens dan er zijn geschreven.").arg(temporary));
    if (!file.commit())
        fail(QStringLiteral("Het archief %1 kan niet worden opgeslagen:\r%2").arg(path, file.reason()));
    RestoreJournal::reachedStep(QStringLiteral("drive: geplaatst"));
}

// Gives the names of the unpacked files in archive order. Each entry is tested on kind, name,
// duplicates, size and room before its file is made. A refusal at any entry removes the files
// unpacked before it, so the caller gets the whole set or a Failure.
QStringList extract(const QString &path, const QString &folder)
{
    std::unique_ptr<archive, ReadCloser> in(archive_read_new());
    archive_read_support_filter_gzip(in.get());
    archive_read_support_format_tar(in.get());
    if (archive_read_open_filename(in.get(), QFile::encodeName(path).constData(), size_t(Chunk)) != ARCHIVE_OK)
        fail(QStringLiteral("De reservekopie %1 kan niet worden gelezen:\r%2.")
                 .arg(path, readProblem(in.get(), QStringLiteral("het bestand kan niet worden geopend"))));

    QStringList taken;
    const auto unreadable = [&] {
        return readProblem(in.get(), QStringLiteral("het archief kan niet verder worden gelezen"));
    };
    // The text of a message is built before this runs, so unreadable() can still ask the archive
    // for its error before it is released here.
    const auto refuse = [&](const QString &message) {
        in.reset();
        removeTaken(folder, taken);
        fail(message);
    };
    // Holds names in lower case, so "Klant.db" and "klant.db" count as the same file twice.
    QSet<QString> seen;
    QByteArray buffer(int(Chunk), Qt::Uninitialized);
    // Everything taken must fit on the disk beside what is there, with room for the journals.
    const qint64 room = QStorageInfo(folder).bytesAvailable() - FreeSpaceReserve;
    qint64 total = 0;
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(in.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // A mere warning from libarchive is refused as well, not just an error.
        if (status != ARCHIVE_OK)
            refuse(QStringLiteral("De reservekopie %1 is beschadigd:\r%2.").arg(path, unreadable()));
        // A missing or undecodable path gives no pointer; the name is then empty and
        // isBackupName() refuses it.
        const char *raw = archive_entry_pathname(entry);
        const QString name = raw ? QFile::decodeName(raw) : QString();
        // The archive is flat: folders, links and devices are refused, and since a name can't hold
        // a slash, the file lands directly in the folder.
        if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
            archive_entry_symlink(entry) || !isBackupName(name))
            refuse(QStringLiteral(
                       "De reservekopie %1 bevat \"%2\", dat geen gewoon bestand van de gegevensmap is; "
                       "zo'n reservekopie wordt niet gebruikt.")
                       .arg(path, FaultText::shownName(name)));
        if (seen.contains(name.toLower()))
            refuse(QStringLiteral("De reservekopie %1 bevat \"%2\" twee keer.")
                       .arg(path, FaultText::shownName(name)));
        seen.insert(name.toLower());

        // The size a header gives is what is read: an entry is refused before it is written.
        const qint64 size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        const bool snapshot = name == QLatin1String(SqliteSnapshot) || name == QLatin1String(PostgresDump);
        // The database snapshot has its own limit, chosen by name; the other files share
        // MaxFileBytes.
        const qint64 cap = snapshot ? MaxSnapshotBytes : MaxFileBytes;
        if (size < 0 || size > cap)
            refuse(QStringLiteral(
                       "De reservekopie %1 bevat \"%2\" van %3 MB; een %4 van een reservekopie is hoogstens "
                       "%5 MB. Zo'n reservekopie wordt niet gebruikt.")
                       .arg(path, FaultText::shownName(name))
                       .arg(size / (1024 * 1024))
                       .arg(snapshot ? QStringLiteral("database") : QStringLiteral("bestand"))
                       .arg(cap / (1024 * 1024)));
        total += size;
        if (total > room)
            refuse(QStringLiteral(
                       "De reservekopie %1 past niet op de schijf van de gegevensmap: er is %2 MB vrij, "
                       "de bestanden vragen er %3 MB (tot en met \"%4\").")
                       .arg(path)
                       .arg(std::max<qint64>(room, 0) / (1024 * 1024))
                       .arg(total / (1024 * 1024))
                       .arg(FaultText::shownName(name)));

        // Created afresh, never through an entry that is already there, and for the owner and
        // the group only, as the data folder's own files are, whatever the umask.
        QFile out(QDir(folder).filePath(name));
        // O_EXCL makes the open fail when the name exists, so the folder must not yet hold files
        // with the archive's names.
        const int fd = ::open(QFile::encodeName(out.fileName()).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0660);
        if (fd < 0 || ::fchmod(fd, 0660) != 0) {
            // The reason is taken first, because close() and remove() can change errno.
            const QString reason = FaultText::writeReason(errno, folder);
            if (fd >= 0) {
                ::close(fd);
                // This file is not in taken yet, so refuse() would leave it behind. When the open
                // itself failed nothing was made here, and a file that already had the name stays.
                QFile::remove(out.fileName());
            }
            refuse(QStringLiteral("Het bestand %1 kan niet worden aangemaakt:\r%2").arg(out.fileName(), reason));
        }
        // Noted before the first byte is written, so that a later refusal also removes a
        // half-written file.
        taken << name;
        // From here the QFile owns the descriptor and closes it at the end of this turn of the
        // loop.
        if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            refuse(QStringLiteral("Het bestand %1 kan niet worden aangemaakt:\r%2")
                       .arg(out.fileName(), FaultText::fileReason(out, errno)));
        }
        for (;;) {
            const la_ssize_t n = archive_read_data(in.get(), buffer.data(), size_t(buffer.size()));
            if (n == 0)
                break;
            if (n < 0)
                refuse(QStringLiteral("De reservekopie %1 is beschadigd:\r%2.").arg(path, unreadable()));
            // Cleared so that an error left by an earlier call is not given as the reason for this
            // write.
            errno = 0;
            if (out.write(buffer.constData(), n) != n)
                refuse(QStringLiteral("Het bestand %1 kan niet worden geschreven:\r%2")
                           .arg(out.fileName(), FaultText::fileReason(out, errno)));
        }
        errno = 0;
        // QFile holds written bytes in a buffer, so a full disk may not show until here. This
        // hands them to the system but does not sync them to the medium.
        if (!out.flush())
            refuse(QStringLiteral("Het bestand %1 kan niet worden geschreven:\r%2")
                       .arg(out.fileName(), FaultText::fileReason(out, errno)));
    }
    return taken;
}

// Returns quietly when the file passes and throws Failure otherwise. The tests run from the file's
// structure to its company table and, when objects is true, to the objects defined in it.
void checkSqlite(const QString &file, bool objects)
{
    sqlite3 *raw = nullptr;
    // Immutable: read as it lies, so the check makes no journal or shared-memory file beside it.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
    const int opened = sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Takes over the handle even after a failed open, because SQLite usually gives one then too
    // and it has to be closed.
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, sqlite3_close);
    // SQLite's own text goes to the log; the message says what it means.
    const auto damaged = [&](const QString &engineText, int code) {
        FaultText::log(QStringLiteral("controle van de database in de reservekopie"), engineText);
        QString why;
        // The low byte is the primary code; an extended code adds detail above it. A failed read,
        // 266, becomes 10, which is SQLITE_IOERR.
        switch (code & 0xff) {
        case SQLITE_NOTADB:
            why = QStringLiteral("het bestand is geen database");
            break;
        case SQLITE_CANTOPEN:
            why = QStringLiteral("het bestand kan niet worden geopend");
            break;
        case SQLITE_NOMEM:
            why = FaultText::systemReason(ENOMEM);
            break;
        case SQLITE_IOERR:
            why = QStringLiteral("het bestand kan niet helemaal worden gelezen");
            break;
        default:
            why = QStringLiteral(
                "de controle van SQLite vond een fout in de opbouw of de rijen van de database");
            break;
        }
        fail(QStringLiteral("De database in de reservekopie is beschadigd:\r%1").arg(why));
    };
    const auto engineFailed = [&] {
        damaged(QString::fromUtf8(sqlite3_errmsg(db.get())), sqlite3_extended_errcode(db.get()));
    };
    // SQLite reads little or nothing of the file on opening, so a file that is no database mostly
    // fails at the first statement instead. The handle is null when there was no memory for it;
    // the text then comes from the code alone.
    if (opened != SQLITE_OK)
        damaged(QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)), opened);

    // Gives the first column of the first row as text, with NULL as an empty string. A query
    // without a row counts as a failure, so it suits queries that must give one.
    const auto firstValue = [&](const char *sql) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
            engineFailed();
        // Finalizes the statement on a throw as well; sqlite3_close refuses a connection that
        // still has open statements.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, sqlite3_finalize);
        const int step = sqlite3_step(statement);
        if (step != SQLITE_ROW)
            engineFailed();
        const unsigned char *text = sqlite3_column_text(statement, 0);
        return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
    };
    // The folded columns are made in steps, each step a computed column that is not stored; the
    // check computes every step of every row to see that it is text, through a chain of replace()
    // calls per step that takes most of its time on a large file (minutes at a million
    // customers). Those values are not in the file and are text or NULL whatever the row holds.
    // On this connection alone the functions give NULL, which passes the same test; what the file
    // holds (pages, rows, the stored folded columns and the index entries made of them) is
    // checked as it is. An index over a computed value would fail the check, not pass it.
    for (const auto &[name, arguments] : {std::pair{"lower", 1}, std::pair{"replace", 3}})
        if (sqlite3_create_function(db.get(), name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                    nullptr, [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); },
                                    nullptr, nullptr) != SQLITE_OK)
            engineFailed();
    // A row per problem found; the first one is enough to refuse the file.
    const QString integrity = firstValue("PRAGMA integrity_check(1)");
    if (integrity != u"ok")
        damaged(integrity, SQLITE_CORRUPT);
    // The count arrives as text, hence the comparison with "1". The query uses upper(), which
    // still works on this connection; lower() and replace() give NULL here and would find nothing.
    if (firstValue("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND upper(name) = 'BEDRIJF'") != u"1")
        fail(QStringLiteral("De database in de reservekopie bevat geen bedrijfsgegevens; het is geen reservekopie van "
                            "dit programma."));
    if (!objects)
        return;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &statement,
                           nullptr) != SQLITE_OK)
        engineFailed();
    // Declared after db, so the statement is finalized before the connection is closed.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> guard(statement, sqlite3_finalize);
    const auto column = [&](int i) {
        const unsigned char *text = sqlite3_column_text(statement, i);
        // The sql column is NULL for the indexes SQLite makes itself; they are passed on with an
        // empty text.
        return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
    };
    QList<OwnObjects::SqliteEntry> master;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        master.append({column(0), column(1), column(2), column(3)});
    // The loop also ends on an error. Without this test a list cut short would be judged as if it
    // were complete.
    if (step != SQLITE_DONE)
        engineFailed();
    const QStringList foreign = OwnObjects::foreignInSqlite(master);
    if (!foreign.isEmpty())
        fail(foreignObjectsRefusal(foreign));
}

// Supplies the subject and the closing words; OwnObjects::refusal makes the message around the
// names found.
QString foreignObjectsRefusal(const QStringList &found)
{
    return OwnObjects::refusal(QStringLiteral("De database in de reservekopie"), found,
                               QStringLiteral("deze reservekopie wordt niet gebruikt."));
}

} // namespace BackupArchive
