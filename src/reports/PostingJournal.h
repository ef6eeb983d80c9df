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
// there, the run committed and its new files go in (each from its copy beside it, name + ".nieuw",
// by one rename); otherwise the copies and the journal go and the target stays as it was, even
// when another workstation's run has marked the same lines since. The journal goes last, once
// every file is in place.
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
    // 1: written before runs had their row, and recovered by the marks; 2: by the run's row.
    int format = 2;
    QString run;                      // a random name of the run
    QList<File> files;                // in the order they go in place
    QList<std::pair<int, int>> lines; // VerkoopNr, VolgNr of every row the run marks
};

QString copyOf(const QString &file);
// The digest a journal names a file's contents by: BLAKE2b-256, which Qt computes several times
// faster than SHA-256 (a half year's ADM file is a hundred megabytes).
constexpr QCryptographicHash::Algorithm DigestAlgorithm = QCryptographicHash::Blake2b_256;
// The digest of a file in hex, nothing when it is not there (empty when it cannot be read).
std::optional<QByteArray> digest(const QString &path);
QString newRunName();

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
// Whether putInPlace may trust the copies: the run that wrote and synced them moments ago (a
// digest of a large ADM file takes longer than its rename), or a recovery, which checks each file.
enum class Copies { JustWritten, Check };
// The files not yet new put in from their copies, in order, the folder synced; PostingFailure
// when a copy is not whole.
void putInPlace(const QString &folder, const Journal &journal, Copies copies = Copies::Check);
// The copies of the journal's files gone again.
void removeCopies(const QString &folder, const Journal &journal);
// What a run stopped before its journal was written left: the copies of these files and the
// unfinished temporary files of their copies and of the journal.
void removeLeftovers(const QString &folder, const QStringList &names, const QString &journalPath);

// Tests stop a posting between two of its steps through this; the program sets none.
using StepObserver = std::function<void(const QString &step)>;
void setStepObserver(StepObserver observer);
void reachedStep(const QString &step);

} // namespace PostingJournal
