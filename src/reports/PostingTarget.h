#pragma once

#include "reports/InvoicePosting.h"
#include "reports/PostingJournal.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class Database;
class QLockFile;

// A posting that cannot go on, with the Dutch message that says why; nothing is kept.
class PostingFailure : public std::runtime_error
{
public:
    explicit PostingFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A stopped run that committed its marks but whose files cannot be put in place: its journal
// stays. When nothing of it is in the target yet, the way out is to set its lines back to not
// posted (PostingTarget::unmark), so that the next run takes them again.
class PostingStuck : public PostingFailure
{
public:
    PostingStuck(const QString &message, QString journalPath, bool canUnmark)
        : PostingFailure(message), m_journalPath(std::move(journalPath)), m_canUnmark(canUnmark)
    {
    }
    const QString &journalPath() const { return m_journalPath; }
    bool canUnmark() const { return m_canUnmark; }

private:
    QString m_journalPath;
    bool m_canUnmark;
};

// The file the user agreed to replace changed before the run wrote it (another workstation's
// run made it meanwhile): the question is asked again before anything is written.
class PostingAskAgain : public PostingFailure
{
public:
    using PostingFailure::PostingFailure;
};

// Where a definitive posting writes: the Lbx import tables or the ADM file. prepare() checks
// everything and works out what is written before the overview shows; after the user agreed,
// PostingRun takes the target's lock file against the other workstations, finishes or undoes every
// run stopped there (recover()), has writeBeside() write each new file as a copy beside the one it
// replaces, named by the run (from the target as it is at that moment), and journals them
// (PostingJournal) before the marks are committed; only then do the copies go in (putInPlace()).
class PostingTarget
{
public:
    PostingTarget();
    virtual ~PostingTarget();

    virtual void prepare(const QVector<InvoicePosting::Line> &lines) = 0;
    // A question to ask before the run goes on ("Overschrijven?"), empty when there is none; the
    // answer holds for the target as it is now.
    virtual QString replaceQuestion() { return {}; }
    // Waits a while for a posting of another workstation to the same target; PostingFailure when
    // it does not end or the lock file cannot be made. Held, the lock file is renewed, so that
    // another workstation never takes it for one left by a run that died, however long this run
    // takes.
    void lock();
    // The name the run's copies carry (PostingJournal::copyOf); none: the copies as runs of the
    // earlier formats named them.
    void setRun(const QString &run) { m_run = run; }
    const QString &run() const { return m_run; }
    // The copies written (PostingJournal::copyOf with run()), and for each file of the target what
    // was there and what comes: the journal's files, in the order they go in place.
    // PostingFailure when something cannot be written.
    virtual QList<PostingJournal::File> writeBeside() = 0;
    // Under the lock, once the run's marks are committed (its live run or a recovery): the run's
    // copies in place, made again first when the target changed since they were written, as the
    // target's rules ask; the journal is rewritten when its files change. Returns what the user is
    // told besides the run being finished, empty for nothing; PostingFailure when it cannot.
    virtual QString putInPlace(PostingJournal::Journal &journal, const QString &journalPath, bool recovering);
    void release();

    // The target as the messages name it ("het ADM-bestand C:\REGEL.ASC").
    virtual QString description() const = 0;
    // The kind of target as a run's row names it (PostingRuns::Adm, PostingRuns::Lbx).
    virtual QString kind() const = 0;
    QString folder() const;
    // The journal of the run of this name; without, the journal of the earlier formats.
    QString journalPath(const QString &run = {}) const;
    // Every journal a run left beside the target.
    QStringList journals() const;
    // The names of the target's files in its folder, in the order they go in place.
    virtual QStringList fileNames() const = 0;

    // Every run that was stopped, under the target's lock, the oldest first: finished when its
    // marks were committed (PostingJournal::committed), undone otherwise; what a run stopped before
    // its journal left is removed. Returns what the user is told, empty when there was nothing to
    // do; PostingStuck when a run cannot be finished (its journal then stays, and no run may start
    // until it is finished or unmarked), PostingFailure when the lock cannot be had.
    QString recover(Database &db);
    // The way out of a PostingStuck that can be unmarked: under the lock, the run's lines set back
    // to not posted and its row gone in one transaction, then its copies and its journal. Returns
    // what the user is told.
    QString unmark(Database &db, const QString &journalPath);

protected:
    // The file the lock file (its name and ".lock") and the journals (".<run>.journaal") stand
    // beside.
    virtual QString lockedFile() const = 0;
    // The files of a committed run whose journal was damaged, as found beside the target (a copy
    // still there is to go in, what the file held before not known; a copy gone was placed),
    // looked at by the target: it may check a copy against the run's lines (journal.lines, as
    // its row keeps them) and make it again from the rows they name, and may find the lines in
    // its copies when the row does not keep them. PostingFailure when a copy cannot be made.
    virtual void rebuildFiles(Database &db, PostingJournal::Journal &journal);

private:
    QString recoverJournal(Database &db, const QString &journalPath);
    // The journal of a committed run that was damaged, made again from the run's row and the files
    // beside the target, and written in its place; PostingFailure when the run's lines are not
    // known.
    PostingJournal::Journal rebuilt(Database &db, const QString &journalPath);
    // A committed run that cannot be finished for this reason, with the way out when nothing of
    // it is placed.
    PostingStuck stuck(const PostingJournal::Journal &journal, const QString &journalPath,
                       const QString &reason) const;
    struct Keeper;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<Keeper> m_keeper; // renews the lock file while it is held
    QString m_run;
};

// The rows a committed run marked (journal.lines) read again, to make its copies again from;
// PostingFailure, naming the target, when any of them is no longer there to read.
QVector<InvoicePosting::Line> rowsOf(Database &db, const PostingJournal::Journal &journal,
                                     const QString &target);

// Where a test breaks a definitive posting, to see that nothing of it is kept.
enum class PostingStep { TargetWritten, MarksCommit };

// The marks were committed but the target could not be put in place; the journal stays, so the
// next start of the posting finishes it.
class PostingUnfinished : public PostingFailure
{
public:
    using PostingFailure::PostingFailure;
};

// The definitive posting of the lines shown, as one unit: under the target's lock (after every run
// stopped there was finished or undone) the target
// written beside itself (on a thread of its own) while in one transaction the run's row
// (PostingRuns::record) is written and the posted marks are set on exactly those rows
// (InvoicePosting::mark), then journaled, the marks committed, and then the
// target put in place and the journal removed. A failure before the commit rolls the marks back
// and removes the copies before it is thrown; one after it is a PostingUnfinished.
struct PostingRun {
    std::function<void(int done)> progress;
    std::function<void(PostingStep)> breakAt;
    // Told what the recovery of a run stopped at the target meanwhile did, before this run writes.
    std::function<void(const QString &message)> told;
    QString gebruiker; // the log-in the run's row names
    void commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo, PostingTarget &target) const;
};
