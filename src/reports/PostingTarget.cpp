#include "reports/PostingTarget.h"

#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "reports/PostingRuns.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSet>
#include <exception>
#include <thread>

namespace
{
// A posting holds the lock for seconds; one older than this was left by a workstation that died
// (on another machine, where its process cannot be checked).
constexpr int StaleAfterMs = 120'000;
constexpr int WaitMs = 30'000;
// The target's copies written beside it on a thread of their own; wait() gives the journal's files
// or throws what writeBeside() threw. The thread is joined however the run ends, before anything
// removes the copies.
class BesideWriter
{
public:
    explicit BesideWriter(PostingTarget &target)
        : m_thread([this, &target] {
              try {
                  m_files = target.writeBeside();
              } catch (...) {
                  m_failure = std::current_exception();
              }
          })
    {
    }
    ~BesideWriter() { join(); }
    BesideWriter(const BesideWriter &) = delete;
    BesideWriter &operator=(const BesideWriter &) = delete;

    const QList<PostingJournal::File> &wait()
    {
        join();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_files;
    }

private:
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    QList<PostingJournal::File> m_files;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: it starts once the rest is there
};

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

QString PostingTarget::folder() const
{
    return QFileInfo(lockedFile()).absolutePath();
}

QString PostingTarget::journalPath() const
{
    return lockedFile() + QStringLiteral(".journaal");
}

QString PostingTarget::recover(Database &db)
{
    // A run in progress at another workstation holds the lock until it is done.
    const bool held = m_lock != nullptr;
    lock();
    const auto done = qScopeGuard([&] {
        if (!held)
            release();
    });
    const std::optional<PostingJournal::Journal> journal = PostingJournal::read(journalPath());
    if (!journal) {
        PostingJournal::removeLeftovers(folder(), fileNames(), journalPath());
        return {};
    }
    const QString interrupted = QStringLiteral("Een doorboeking naar %1 is onderbroken ").arg(description());
    if (!PostingJournal::committed(db, *journal)) {
        PostingJournal::removeCopies(folder(), *journal);
        PostingJournal::remove(journalPath());
        PostingJournal::removeLeftovers(folder(), fileNames(), journalPath());
        return interrupted +
               QStringLiteral("voordat de factuurregels als geboekt waren opgeslagen.\rZe is ongedaan "
                              "gemaakt: er is niets van doorgeboekt. De factuurregels worden bij de "
                              "volgende doorboeking opnieuw genomen, behalve wat intussen op een andere "
                              "werkplek is doorgeboekt.");
    }
    const auto unfinished = [&](const QString &why) {
        return PostingFailure(
            interrupted +
            QStringLiteral("nadat de factuurregels als geboekt waren opgeslagen, en kan niet worden "
                           "afgemaakt: %1\rEr kan niet worden doorgeboekt tot dit is nagekeken; wat "
                           "de doorboeking nog moest plaatsen staat in %2.")
                .arg(why, QDir::toNativeSeparators(journalPath())));
    };
    if (!replacesChangedFiles())
        for (const PostingJournal::File &file : journal->files)
            if (PostingJournal::stateOf(folder(), file) == PostingJournal::FileState::Changed)
                throw unfinished(QStringLiteral("%1 is sindsdien gewijzigd, misschien door de boekhouding.")
                                     .arg(QDir::toNativeSeparators(QDir(folder()).filePath(file.name))));
    try {
        PostingJournal::putInPlace(folder(), *journal);
        PostingJournal::remove(journalPath());
    } catch (const PostingFailure &e) {
        throw unfinished(e.message());
    }
    PostingJournal::removeLeftovers(folder(), fileNames(), journalPath());
    QSet<int> invoices;
    for (const auto &line : journal->lines)
        invoices.insert(line.first);
    return interrupted +
           QStringLiteral("nadat de factuurregels als geboekt waren opgeslagen.\rZe is nu afgemaakt: "
                          "de %1 doorgeboekte facturen staan in %2.")
               .arg(invoices.size())
               .arg(description());
}

void PostingRun::commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                        PostingTarget &target) const
{
    // Taken before the transaction, so that a posting waiting for another holds no rows meanwhile.
    target.lock();
    const auto unlock = qScopeGuard([&] { target.release(); });
    const QString folder = target.folder();
    const QString journalPath = target.journalPath();
    PostingJournal::Journal journal;
    journal.run = PostingJournal::newRunName();
    journal.lines.reserve(lines.size());
    for (const InvoicePosting::Line &l : lines)
        journal.lines.append({l.verkoopNr, l.volgNr});
    PostingRuns::Run run;
    run.kenmerk = journal.run;
    run.doel = target.kind();
    run.moment = QDateTime::currentDateTime();
    run.gebruiker = gebruiker;
    run.facturen = int(InvoicePosting::invoices(lines).size());
    run.regels = int(lines.size());
    bool journaled = false;
    try {
        // The copies do not depend on the marks, so they are written while the marks run; the
        // journal that names them is written before the marks are committed.
        BesideWriter copies(target);
        // A conflict the server broke the transaction off for marks once more.
        db.runTransaction([&] {
            try {
                // The run's row first: a recovery that asks for it waits until this transaction ends.
                PostingRuns::record(db, run);
                InvoicePosting::mark(db, lines, upTo, progress);
            } catch (...) {
                // What the target could not write is said first, as when it was written first (a
                // full disk also fails the database's writes meanwhile).
                copies.wait();
                throw;
            }
            journal.files = copies.wait();
            if (breakAt)
                breakAt(PostingStep::TargetWritten);
            PostingJournal::write(journalPath, journal);
            journaled = true;
            PostingJournal::reachedStep(QStringLiteral("journaal"));
            PostingJournal::reachedStep(QStringLiteral("gemarkeerd"));
            if (breakAt)
                breakAt(PostingStep::MarksCommit);
        });
    } catch (...) {
        // A commit whose answer was lost (the server gone during it) may have gone through; the
        // run's row tells, and then the target must follow. When that cannot be told the journal
        // stays for the next run. Every other failure rolled the marks back for certain.
        const std::exception_ptr failure = std::current_exception();
        bool uncertain = false;
        bool lostCommit = false; // the connection to the server went during the commit
        try {
            throw;
        } catch (const KeyViolation &) {
        } catch (const TransactionConflict &) {
        } catch (const ConnectionLost &lost) {
            uncertain = lostCommit = lost.outcome() == ConnectionLost::Outcome::Unknown;
        } catch (const DatabaseError &) {
            uncertain = true;
        } catch (...) {
        }
        bool marked = false;
        if (journaled && uncertain) {
            // On a new connection when the old one was lost.
            try {
                marked = PostingJournal::committed(db, journal);
            } catch (...) {
                if (lostCommit)
                    throw PostingFailure(
                        QStringLiteral(
                            "De verbinding met de databaseserver is verbroken terwijl de doorboeking "
                            "naar %1 werd vastgelegd. Of de factuurregels als geboekt zijn opgeslagen, "
                            "kan pas worden nagekeken als de server weer bereikbaar is; de doorboeking "
                            "wordt dan afgemaakt of ongedaan gemaakt zodra ze weer wordt geopend.")
                            .arg(target.description()));
                std::rethrow_exception(failure);
            }
        }
        if (!marked) {
            QFile::remove(journalPath);
            PostingJournal::removeLeftovers(folder, target.fileNames(), journalPath);
            if (lostCommit)
                throw ConnectionLost(ConnectionLost::Outcome::NotSaved);
            throw;
        }
    }
    PostingJournal::reachedStep(QStringLiteral("vastgelegd"));
    try {
        PostingJournal::putInPlace(folder, journal, PostingJournal::Copies::JustWritten);
        PostingJournal::remove(journalPath);
    } catch (const PostingFailure &e) {
        throw PostingUnfinished(
            QStringLiteral(
                "De factuurregels zijn als geboekt opgeslagen, maar de doorboeking naar %1 kon niet worden "
                "afgemaakt: %2\rZe wordt afgemaakt zodra de doorboeking weer wordt geopend.")
                .arg(target.description(), e.message()));
    }
    PostingJournal::reachedStep(QStringLiteral("klaar"));
}
