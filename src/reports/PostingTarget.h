#pragma once

#include "reports/InvoicePosting.h"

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

// Where a definitive posting writes: the Lbx import tables or the ADM file. The run is one unit:
// prepare() checks everything and works out what is written before the overview shows; after the
// user agreed, lock() takes the target's lock file against the other workstations, writeBeside()
// writes it all next to the target as it is at that moment, putInPlace() puts it in place (each
// throws PostingFailure, leaving what was there as it was), and once the posted marks are
// committed finish() removes what was kept; when they are not, restore() puts the old back and the
// run may write again. release() (or the end of the target) gives the lock back.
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
    virtual void writeBeside() = 0;
    virtual void putInPlace() = 0;
    virtual void restore() = 0;
    virtual void finish() = 0;
    void release();

protected:
    // The file the lock file (its name and ".lock") stands beside, and the target's name in messages.
    virtual QString lockedFile() const = 0;

private:
    std::unique_ptr<QLockFile> m_lock;
};

// Where a test breaks a definitive posting, to see that nothing of it is kept.
enum class PostingStep { TargetWritten, MarksCommit };

// The definitive posting of the lines shown, as one unit: under the target's lock, in one
// transaction the posted marks on exactly those rows (InvoicePosting::mark), the target written
// whole and put in place, then the marks committed. Any failure rolls the marks back and puts the
// target back before it is thrown.
struct PostingRun {
    std::function<void(int done)> progress;
    std::function<void(PostingStep)> breakAt;
    void commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo, PostingTarget &target) const;
};
