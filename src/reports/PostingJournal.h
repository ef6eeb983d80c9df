#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class Database;

// What a definitive posting is about to put in place, written beside its target before the
// posted marks are committed, so that a posting stopped at any instant is finished or undone by
// the next one. The run's own row (PostingRuns), committed with its marks, decides: when it is
// there, the run committed and its new files go in (each from its copy beside it by one rename,
// which moves the copy away: a copy no longer there was placed); otherwise the copies and the
// journal go and the target stays as it was, even when another workstation's run has marked the
// same lines since. The journal and the copies carry the run's name (name.<run>.nieuw), so a run
// only ever touches its own files; a journal is there before any of its run's copies and goes
// last, once every file is in place.
namespace PostingJournal
{

struct File {
    QString name; // in the journal's folder
    // The digest of the file the run read, nothing when there was none.
    std::optional<QByteArray> before;
    // The digest of the new file, empty when the file goes (a stale index of a table without key).
    QByteArray after;
};

struct Journal {
    // 1: written before runs had their row, and recovered by the marks; 2: by the run's row; 3:
    // the journal and the copies named by the run, and written before the copies (without files).
    int format = 3;
    QString run;                      // a random name of the run
    QList<File> files;                // in the order they go in place
    QList<std::pair<int, int>> lines; // VerkoopNr, VolgNr of every row the run marks
};

// The copy of a file that the run of this name writes beside it; without a name, as runs before
// the third format named it.
QString copyOf(const QString &file, const QString &run = {});
QString copyOf(const QString &file, const Journal &journal);
// The journal of a run beside the file its target locks; without a name, the one journal of the
// formats before the third.
QString journalPath(const QString &lockedFile, const QString &run = {});
// Every journal beside the file, the oldest first.
QStringList journals(const QString &lockedFile);
// The run a journal's name carries, empty for a journal of the earlier formats.
QString runNamed(const QString &journalPath);
// The digest a journal names a file's contents by: BLAKE2b-256, which Qt computes several times
// faster than SHA-256 (a half year's ADM file is a hundred megabytes).
constexpr QCryptographicHash::Algorithm DigestAlgorithm = QCryptographicHash::Blake2b_256;
// The digest of a file in hex, nothing when it is not there (empty when it cannot be read).
std::optional<QByteArray> digest(const QString &path);
QString newRunName();

// The rows a run marks as the journal lists them, a line per invoice; nothing when the text is
// not such a list.
QByteArray linesText(const QList<std::pair<int, int>> &lines);
std::optional<QList<std::pair<int, int>>> linesOf(const QByteArray &text);
// What a journal rebuilt after it was damaged names as a file's digest before the run: not known,
// so never the file's (64 zeros, which no contents digest to).
inline const QByteArray UnknownBefore = QByteArray(64, '0');

// Each throws PostingFailure with the Dutch reason.
void write(const QString &path, const Journal &journal);
std::optional<Journal> read(const QString &path);
void remove(const QString &path);

// Whether the run's marks were committed: its row is there (PostingRuns::committed, which waits
// for a transaction still ending on the server). A journal of the first format, whose run wrote no
// row, goes by the marks: every line it lists is marked posted.
bool committed(Database &db, const Journal &journal);

// The state of one file of a journal in its folder.
enum class FileState { New, Old, Changed };
FileState stateOf(const QString &folder, const File &file);
// Whether the journal's file was put in place: its copy is gone (the first two formats: the file
// holds the new contents).
bool placed(const QString &folder, const Journal &journal, const File &file);
// Whether putInPlace may trust the copies: the run that wrote and synced them moments ago (a
// digest of a large ADM file takes longer than its rename), or a recovery, which checks each file.
enum class Copies { JustWritten, Check };
// PostingFailure when the copy of a file not placed yet is not whole.
void checkCopies(const QString &folder, const Journal &journal);
// The files not yet new put in from their copies, in order, the folder synced; PostingFailure
// when a copy is not whole (Copies::Check: every copy is checked before the first goes in).
void putInPlace(const QString &folder, const Journal &journal, Copies copies = Copies::Check);
// What the run of the journal wrote beside these files gone again: its copies, and the unfinished
// temporary files of its copies and of its journal (not the journal itself).
void removeCopies(const QString &folder, const QStringList &names, const Journal &journal,
                  const QString &journalPath);
// What a run of the first two formats stopped before its journal was written left: the copies of
// these files named without a run and their unfinished temporary files, and those of the journal.
// Files named by a run are left to that run's journal.
void removeLeftovers(const QString &folder, const QStringList &names, const QString &journalPath);

// Tests stop a posting between two of its steps through this; the program sets none.
using StepObserver = std::function<void(const QString &step)>;
void setStepObserver(StepObserver observer);
void reachedStep(const QString &step);

} // namespace PostingJournal
