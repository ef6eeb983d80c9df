#pragma once

#include <QString>
#include <cerrno>

class QFileDevice;

// The one place where a fault of the system, a disk, an archive or a library becomes the text a user
// reads. The library's own words are English and tell staff nothing: they go to the log (stderr,
// through qWarning) and the text says in Dutch what happened and what to do.
namespace FaultText
{

// Writes a library's own words for a fault to the log, after what was being done.
void log(const QString &what, const QString &libraryText);

// The system's reason for an error number, in Dutch ("de schijf is vol").
QString systemReason(int error);

// Whether an error number means that the disk (or the user's share of it) has no room left.
bool isDiskFull(int error);

// The reason for a write that found no room on the disk where (a folder as shown, "de
// databaseserver"): that disk is full, nothing was saved, and to make room.
QString diskFullReason(const QString &where);

// A reason as a sentence of its own: a capital first and a full stop.
QString sentence(const QString &reason);

// Why a write in folder failed: a full disk names it (diskFullReason), else the system's reason.
QString writeReason(int error, const QString &folder);

// Why a file could not be opened, read or written: the reason for error (the errno the failing call
// left) where it gave one, else what the device knows of the fault. The device's own text goes to
// the log.
QString fileReason(const QFileDevice &file, int error);

// Why an archive could not be read or written (libarchive's error number and text, which go to the
// log): a truncated or foreign file, a damaged one, or the system's reason; otherwise.
QString archiveReason(int error, const char *libraryText, const QString &otherwise);

// What a PostgreSQL client program (psql, pg_dump, pg_restore) said on its error output, in the
// shop's words; empty when it is none of the faults a shop can act on. user: the one it ran as. The
// output is not logged here.
QString postgresClientReason(const QString &errors, const QString &user);

// A name read from a file (an archive's entry) as a message can show it: every control character
// becomes '?', so a name cannot break a line or hide what follows it.
QString shownName(const QString &name);

} // namespace FaultText
