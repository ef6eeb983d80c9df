#include "reports/PostingTarget.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QLockFile>

namespace
{
// A posting holds the lock for seconds; one older than this was left by a workstation that died
// (on another machine, where its process cannot be checked).
constexpr int StaleAfterMs = 120'000;
constexpr int WaitMs = 30'000;
} // namespace

PostingTarget::PostingTarget() = default;
PostingTarget::~PostingTarget() = default;

void PostingTarget::lock()
{
    if (m_lock)
        return;
    const QString file = lockedFile();
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    lock->setStaleLockTime(StaleAfterMs);
    if (!lock->tryLock(WaitMs))
        throw PostingFailure(
            (lock->error() == QLockFile::LockFailedError
                 ? QStringLiteral("%1 is in gebruik bij een doorboeking op een andere werkplek.")
                 : QStringLiteral("Het slot op %1 kan niet worden gemaakt."))
                .arg(QDir::toNativeSeparators(file)) +
            QStringLiteral(" Er is niets doorgeboekt."));
    m_lock = std::move(lock);
}

void PostingTarget::release()
{
    m_lock.reset();
}

void PostingRun::commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                        PostingTarget &target) const
{
    // Taken before the transaction, so that a posting waiting for another holds no rows meanwhile.
    target.lock();
    try {
        // A conflict the server broke the transaction off for runs the unit once more, from the
        // target as it is then.
        db.runTransaction([&] {
            try {
                InvoicePosting::mark(db, lines, upTo, progress);
                target.writeBeside();
                if (breakAt)
                    breakAt(PostingStep::TargetWritten);
                target.putInPlace();
                if (breakAt)
                    breakAt(PostingStep::MarksCommit);
            } catch (...) {
                target.restore();
                throw;
            }
        });
    } catch (...) {
        // The marks are rolled back by now.
        target.restore();
        target.release();
        throw;
    }
    target.finish();
    target.release();
}
