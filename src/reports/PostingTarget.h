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

// Where a definitive posting writes: the Lbx import tables or the ADM file. prepare() checks
// everything and works out what is written before the overview shows; after the user agreed,
// PostingRun takes the target's lock file against the other workstations, has writeBeside() write
// each new file as a copy beside the one it replaces (from the target as it is at that moment) and
// journals them (PostingJournal) before the marks are committed; only then do the copies go in.
// recover() finishes or undoes a run that was stopped, before a form posts anything.
class PostingTarget
{
public:
    PostingTarget();
    virtual ~PostingTarget();

    virtual void prepare(const QVector<InvoicePosting::Line> &lines) = 0;
    // A question to ask before the run goes on ("Overschrijven?"), empty when there is none.
    virtual QString replaceQuestion() const { return {}; }
    // Waits a while for a posting of another workstation to the same target; PostingFailure when
    // it does not end.
    void lock();
    // The copies written (PostingJournal::copyOf), and for each file of the target what was there
    // and what comes: the journal's files, in the order they go in place. PostingFailure when
    // something cannot be written.
    virtual QList<PostingJournal::File> writeBeside() = 0;
    void release();

    // The target as the messages name it ("het ADM-bestand C:\REGEL.ASC").
    virtual QString description() const = 0;
    // The kind of target as a run's row names it (PostingRuns::Adm, PostingRuns::Lbx).
    virtual QString kind() const = 0;
    QString folder() const;
    QString journalPath() const;
    // The names of the target's files in its folder.
    virtual QStringList fileNames() const = 0;

    // A run that was stopped, under the target's lock: finished when its marks were committed
    // (PostingJournal::committed), undone otherwise; what a run stopped before its journal left
    // is removed. Returns what the user is told, empty when there was nothing to do;
    // PostingFailure when it cannot be finished (the journal then stays, and no run may start).
    QString recover(Database &db);

protected:
    // The file the lock file (its name and ".lock") and the journal (".journaal") stand beside.
    virtual QString lockedFile() const = 0;
    // Whether a file that changed since the run read it may still be replaced by the run's copy:
    // the ADM file is written anew each run, the Lbx tables hold what the bookkeeping has not
    // read yet.
    virtual bool replacesChangedFiles() const = 0;

private:
    std::unique_ptr<QLockFile> m_lock;
};

// Where a test breaks a definitive posting, to see that nothing of it is kept.
enum class PostingStep { TargetWritten, MarksCommit };

// The marks were committed but the target could not be put in place; the journal stays, so the
// next start of the posting finishes it.
class PostingUnfinished : public PostingFailure
{
public:
    using PostingFailure::PostingFailure;
};

// The definitive posting of the lines shown, as one unit: under the target's lock the target
// written beside itself (on a thread of its own) while in one transaction the run's row
// (PostingRuns::record) is written and the posted marks are set on exactly those rows
// (InvoicePosting::mark), then journaled, the marks committed, and then the
// target put in place and the journal removed. A failure before the commit rolls the marks back
// and removes the copies before it is thrown; one after it is a PostingUnfinished.
struct PostingRun {
    std::function<void(int done)> progress;
    std::function<void(PostingStep)> breakAt;
    QString gebruiker; // the log-in the run's row names
    void commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo, PostingTarget &target) const;
};
