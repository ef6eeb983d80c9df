#pragma once

#include <QList>
#include <QtGlobal>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The backup archive of the data folder: one gzip-compressed tar file of plain files at its top,
// the database snapshot among them. Nothing here shows a message; a failure throws
// BackupArchive::Failure with a Dutch text that says what failed.
namespace BackupArchive
{

inline constexpr const char *FileName = "zomback.tar.gz";
// The snapshot's name in the archive, one per engine.
inline constexpr const char *SqliteSnapshot = "rovena.sqlite";
inline constexpr const char *PostgresDump = "rovena.dump";

// What a restore takes at most: the database snapshot, and each other file of the data folder
// (the settings file, exports), which are small beside it. A backup of a larger file is refused
// when it is read back, so no backup is made that cannot be restored.
inline constexpr qint64 MaxSnapshotBytes = qint64(4) * 1024 * 1024 * 1024;
inline constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;

struct Failure {
    QString message;
};

// A name a backup may hold: a plain file name (no folder, no "." or ".."), and none of the files
// that belong to a live database (journals, the presence file): restoring one of those would
// make the engine replay or trust it.
bool isBackupName(const QString &name);

// The ordinary files of the data folder that a backup takes beside the snapshot: plain files at
// its top, no links, no folders (so not TempUpd), and not the live database files.
QStringList ordinaryFiles(const QString &dataFolder);

// Writes the archive at path from (name in the archive, file on disk) pairs. It is written under
// a temporary name beside path and synced; check then gets that complete file (and throws when
// it is not sound); only then is it renamed over path. So a failure leaves the archive that was there.
void write(const QString &path, const QList<QPair<QString, QString>> &entries,
           const std::function<void(const QString &written)> &check);

// What the archive needs on the medium that is to hold it at path, what the medium has free, and
// what the archive already at path takes (0: none). -1 free: the medium cannot say.
struct Room {
    qint64 needed = 0;
    qint64 free = -1;
    qint64 previous = 0;
    bool fitsBeside() const { return free < 0 || needed <= free; }
    bool fitsInPlace() const { return free < 0 || needed <= free + previous; }
};
Room measure(const QString &archive, const QString &path);
// The refusal of an archive that does not fit: what it needs and what is free.
QString tooLarge(const QString &path, const Room &room);

// Puts the finished archive at path on the medium: a temporary copy beside path, claimed while it
// is written (so another workstation's backup leaves it alone), synced, read back and compared
// byte for byte, then renamed over path; a failure leaves what was at path. An archive that does
// not fit beside what the medium holds is refused before anything is written there (tooLarge).
void place(const QString &archive, const QString &path);

// The two files hold the same bytes.
bool sameBytes(const QString &a, const QString &b);

// Extracts the archive into folder, which must be empty, and returns the names taken. The whole
// archive is refused, with what was written removed again, when an entry is not a plain file
// with a backup name (an absolute path, "..", a folder, a link, a device), or a name comes twice.
// Only plain files are ever created in folder; nothing is written anywhere else. An entry beyond
// its cap above, or entries beyond the free space of folder's disk, refuse the archive too.
QStringList extract(const QString &path, const QString &folder);

// Makes a file's data, or a folder's entries, reach the medium; false when that failed.
bool syncFile(const QString &path);
bool syncFolder(const QString &path);

// The SQLite file opens read-only, passes the engine's full integrity check (every page, every
// row, every index entry against its row) and holds the company table; with objects (a restore)
// also nothing beside the program's own tables and indexes (OwnObjects).
void checkSqlite(const QString &file, bool objects = false);
// The refusal of a backup whose database holds what the program does not make.
QString foreignObjectsRefusal(const QStringList &found);

} // namespace BackupArchive
