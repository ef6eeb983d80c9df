#include "reports/PostingTarget.h"

#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "reports/PostingRuns.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
// A lock file older than this was left by a workstation that died (on another machine, where its
// process cannot be checked). A run renews its lock file far more often than this, however long
// it takes; the time stays what earlier releases on other workstations take it to be.
constexpr int StaleAfterMs = 120'000;
constexpr auto RenewEvery = std::chrono::seconds(15);
constexpr int WaitMs = 30'000;

// Whether the folder's disk takes no more bytes: a small file written there fails for want of room.
bool diskIsFull(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".rovena-ruimte-%1")
                                  .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == ENOSPC || errno == EDQUOT;
    const char bytes[512] = {};
    bool full = false;
    for (size_t done = 0; done < sizeof bytes;) {
        const ssize_t written = ::write(fd, bytes + done, sizeof bytes - done);
        if (written < 0) {
            full = errno == ENOSPC || errno == EDQUOT || errno == EFBIG;
            if (errno != EINTR)
                break;
        } else {
            done += size_t(written);
        }
    }
    ::close(fd);
    ::unlink(probe.constData());
    return full;
}

// QLockFile makes name.rmlock while it takes away a stale lock; on a full disk one it could not
// write is left, empty or naming this process. One of another live process is left alone.
void removeOwnRmlock(const QString &lockFile)
{
    const QString rmlock = lockFile + QStringLiteral(".rmlock");
    QFile file(rmlock);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray pid = file.readLine().trimmed();
    file.close();
    if (pid.isEmpty() || pid == QByteArray::number(QCoreApplication::applicationPid()))
        QFile::remove(rmlock);
}

// Said of a run finished or refused after its journal was found damaged.
const QString RebuiltNote = QStringLiteral(
    " Haar journaal was onleesbaar of onvolledig; welke factuurregels ze had geboekt, staat in de "
    "database, en wat ze nog moest plaatsen is opgemaakt uit wat er in en naast het doel staat.");

} // namespace

// Touches the lock file now and then while the lock is held.
struct PostingTarget::Keeper {
    explicit Keeper(const QString &path) : file(QFile::encodeName(path))
    {
        thread = std::thread([this] {
            std::unique_lock<std::mutex> hold(mutex);
            while (!wake.wait_for(hold, RenewEvery, [this] { return stop; }))
                ::utimensat(AT_FDCWD, file.constData(), nullptr, 0);
        });
    }
    ~Keeper()
    {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    QByteArray file;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

namespace
{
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
    const QString lockFile = file + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockFile);
    lock->setStaleLockTime(StaleAfterMs);
    // A full disk also keeps a stale lock file from being taken away, which would otherwise read
    // as a posting elsewhere, and is not waited for.
    bool locked = lock->tryLock(0);
    if (!locked && !diskIsFull(folder()))
        locked = lock->tryLock(WaitMs);
    removeOwnRmlock(lockFile);
    if (!locked) {
        if (diskIsFull(folder()))
            throw PostingFailure(
                QStringLiteral("De schijf van %1 is vol. Er is niets doorgeboekt; maak ruimte vrij op "
                               "die schijf en probeer het opnieuw.")
                    .arg(description()));
        throw PostingFailure(
            (lock->error() == QLockFile::LockFailedError
                 ? QStringLiteral("%1 is in gebruik bij een doorboeking op een andere werkplek.")
                 : QStringLiteral("Het slot op %1 kan niet worden gemaakt."))
                .arg(QDir::toNativeSeparators(file)) +
            QStringLiteral(" Er is niets doorgeboekt."));
    }
    m_lock = std::move(lock);
    m_keeper = std::make_unique<Keeper>(lockFile);
}

void PostingTarget::release()
{
    m_keeper.reset();
    m_lock.reset();
}

QString PostingTarget::folder() const
{
    return QFileInfo(lockedFile()).absolutePath();
}

QString PostingTarget::journalPath(const QString &run) const
{
    return PostingJournal::journalPath(lockedFile(), run);
}

QStringList PostingTarget::journals() const
{
    return PostingJournal::journals(lockedFile());
}

QString PostingTarget::putInPlace(PostingJournal::Journal &journal, const QString &, bool recovering)
{
    PostingJournal::putInPlace(
        folder(), journal, recovering ? PostingJournal::Copies::Check : PostingJournal::Copies::JustWritten);
    return {};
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
    QStringList told;
    for (const QString &path : journals())
        if (const QString message = recoverJournal(db, path); !message.isEmpty())
            told << message;
    PostingJournal::removeLeftovers(folder(), fileNames(), journalPath());
    return told.join(QStringLiteral("\r\r"));
}

QString PostingTarget::recoverJournal(Database &db, const QString &path)
{
    const QString interrupted = QStringLiteral("Een doorboeking naar %1 is onderbroken ").arg(description());
    PostingJournal::Journal journal;
    std::optional<PostingFailure> damaged;
    try {
        const std::optional<PostingJournal::Journal> read = PostingJournal::read(path);
        if (!read)
            return {};
        journal = *read;
    } catch (const PostingFailure &e) {
        // A damaged journal still names its run; one that never committed is undone by that name.
        journal.run = PostingJournal::runNamed(path);
        if (journal.run.isEmpty())
            throw;
        damaged = e;
    }
    const bool committed = PostingJournal::committed(db, journal);
    // One cut off at the end of a line reads as a journal: its row says whether it lists every line.
    if (committed && !damaged)
        if (const std::optional<QList<std::pair<int, int>>> kept = PostingRuns::lines(db, journal.run);
            kept && *kept != journal.lines)
            damaged.emplace(
                QStringLiteral("Het journaal %1 is onvolledig.").arg(QDir::toNativeSeparators(path)));
    // A committed one is finished as any other, from what its row and the target still tell.
    QString rebuiltNote;
    if (damaged && committed) {
        journal = rebuilt(db, path);
        rebuiltNote = RebuiltNote;
    }
    if (!committed) {
        PostingJournal::removeCopies(folder(), fileNames(), journal, path);
        PostingJournal::remove(path);
        // One stopped while it wrote its copies had done nothing that counts.
        if (journal.files.isEmpty() && !damaged)
            return {};
        return interrupted +
               QStringLiteral("voordat de factuurregels als geboekt waren opgeslagen.\rZe is ongedaan "
                              "gemaakt: er is niets van doorgeboekt. De factuurregels worden bij de "
                              "volgende doorboeking opnieuw genomen, behalve wat intussen op een andere "
                              "werkplek is doorgeboekt.");
    }
    QString told;
    try {
        told = putInPlace(journal, path, true);
        // What is left of the run beside the target goes before its journal: once the copies are
        // gone every file counts as placed.
        PostingJournal::removeCopies(folder(), fileNames(), journal, path);
        PostingJournal::remove(path);
    } catch (const PostingFailure &e) {
        throw stuck(journal, path, e.message() + rebuiltNote);
    }
    QSet<int> invoices;
    for (const auto &line : journal.lines)
        invoices.insert(line.first);
    // A run whose row keeps no lines is finished without them only once all of it was placed.
    const QString finished = invoices.isEmpty()
                                 ? QStringLiteral("wat ze doorboekte staat in %1.").arg(description())
                                 : QStringLiteral("de %1 doorgeboekte facturen staan in %2.")
                                       .arg(invoices.size())
                                       .arg(description());
    return interrupted +
           QStringLiteral("nadat de factuurregels als geboekt waren opgeslagen.\rZe is nu afgemaakt: ") +
           finished + (told.isEmpty() ? QString() : QLatin1Char(' ') + told) + rebuiltNote;
}

PostingStuck PostingTarget::stuck(const PostingJournal::Journal &journal, const QString &path,
                                  const QString &reason) const
{
    bool nothingPlaced = true;
    for (const PostingJournal::File &f : journal.files)
        nothingPlaced = nothingPlaced && !PostingJournal::placed(folder(), journal, f);
    return PostingStuck(
        QStringLiteral("Een doorboeking naar %1 is onderbroken nadat de factuurregels als geboekt waren "
                       "opgeslagen, en kan niet worden afgemaakt: %2\rEr kan niet worden doorgeboekt tot dit "
                       "is opgelost; wat de doorboeking nog moest plaatsen staat in %3.")
            .arg(description(), reason, QDir::toNativeSeparators(path)),
        path, nothingPlaced);
}

void PostingTarget::rebuildFiles(Database &, PostingJournal::Journal &) {}

PostingJournal::Journal PostingTarget::rebuilt(Database &db, const QString &path)
{
    PostingJournal::Journal journal;
    journal.run = PostingJournal::runNamed(path);
    journal.lines = PostingRuns::lines(db, journal.run).value_or(QList<std::pair<int, int>>());
    const QDir dir(folder());
    for (const QString &name : fileNames()) {
        const QString live = dir.filePath(name);
        const QString copy = PostingJournal::copyOf(live, journal);
        if (QFileInfo::exists(copy)) {
            // One that cannot be read is no whole copy.
            const QByteArray digest = PostingJournal::digest(copy).value_or(QByteArray());
            journal.files.append({name, PostingJournal::UnknownBefore,
                                  digest.isEmpty() ? PostingJournal::UnknownBefore : digest});
        } else if (const std::optional<QByteArray> now = PostingJournal::digest(live))
            // Placed: its copy went by the rename.
            journal.files.append({name, PostingJournal::UnknownBefore, *now});
    }
    try {
        rebuildFiles(db, journal);
    } catch (const PostingFailure &e) {
        if (journal.lines.isEmpty())
            throw;
        // What was found is written, so that the way out (unmark()) and a later recovery know it.
        PostingJournal::write(path, journal);
        throw stuck(journal, path, e.message() + RebuiltNote);
    }
    bool left = false;
    for (const PostingJournal::File &f : journal.files)
        left = left || !PostingJournal::placed(folder(), journal, f);
    if (journal.lines.isEmpty() && left)
        throw PostingFailure(
            QStringLiteral(
                "Een doorboeking naar %1 is onderbroken nadat de factuurregels als geboekt waren "
                "opgeslagen, maar haar journaal %2 is onleesbaar en in de database staat niet welke "
                "factuurregels ze heeft geboekt (ze is gemaakt door een eerdere versie van het "
                "programma, of voordat de tabellen waren bijgewerkt). Er kan niet worden doorgeboekt "
                "tot het is nagekeken.")
                .arg(description(), QDir::toNativeSeparators(path)) +
            (PostingRuns::keepsLines(db)
                 ? QString()
                 : QStringLiteral(" Werk ook de tabellen bij met Systeem › Update tabellen: dan "
                                  "houdt de database bij welke factuurregels een doorboeking boekt, en "
                                  "kan een latere doorboeking altijd worden afgemaakt.")));
    // In place of the damaged one, so that a recovery stopped from here on goes on from the same.
    PostingJournal::write(path, journal);
    return journal;
}

QVector<InvoicePosting::Line> rowsOf(Database &db, const PostingJournal::Journal &journal,
                                     const QString &target)
{
    QVector<InvoicePosting::Line> rows = InvoicePosting::selectListed(db, journal.lines);
    if (rows.size() != journal.lines.size())
        throw PostingFailure(
            QStringLiteral("De doorboeking naar %1 kan niet opnieuw worden gemaakt: %2 van haar "
                           "%3 factuurregels staan niet meer als factuurregel in de database.")
                .arg(target)
                .arg(journal.lines.size() - rows.size())
                .arg(journal.lines.size()));
    return rows;
}

QString PostingTarget::unmark(Database &db, const QString &path)
{
    const bool held = m_lock != nullptr;
    lock();
    const auto done = qScopeGuard([&] {
        if (!held)
            release();
    });
    std::optional<PostingJournal::Journal> journal;
    try {
        journal = PostingJournal::read(path);
    } catch (const PostingFailure &) {
        // A damaged journal of a committed run, as the recovery makes it again.
        PostingJournal::Journal named;
        named.run = PostingJournal::runNamed(path);
        if (named.run.isEmpty() || !PostingJournal::committed(db, named))
            throw;
        journal = rebuilt(db, path);
    }
    if (!journal)
        return {};
    for (const PostingJournal::File &f : journal->files)
        if (PostingJournal::placed(folder(), *journal, f))
            throw PostingFailure(
                QStringLiteral("Een deel van de doorboeking staat al in %1; de factuurregels blijven "
                               "als geboekt opgeslagen.")
                    .arg(description()));
    PostingRuns::unmark(db, journal->run, journal->lines);
    PostingJournal::removeCopies(folder(), fileNames(), *journal, path);
    PostingJournal::remove(path);
    QSet<int> invoices;
    for (const auto &line : journal->lines)
        invoices.insert(line.first);
    return QStringLiteral("De %1 facturen van de onderbroken doorboeking naar %2 staan weer als niet geboekt "
                          "opgeslagen; ze worden bij de volgende doorboeking opnieuw genomen.")
        .arg(invoices.size())
        .arg(description());
}

void PostingRun::commit(Database &db, const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                        PostingTarget &target) const
{
    // Taken before the transaction, so that a posting waiting for another holds no rows meanwhile.
    target.lock();
    const auto unlock = qScopeGuard([&] {
        target.setRun({});
        target.release();
    });
    // What another workstation's run left here is finished or undone before this run writes, so
    // that its copies go in and this run's marks find its lines posted.
    if (const QString message = target.recover(db); !message.isEmpty() && told)
        told(message);
    const QString folder = target.folder();
    PostingJournal::Journal journal;
    journal.run = PostingJournal::newRunName();
    const QString journalPath = target.journalPath(journal.run);
    target.setRun(journal.run);
    // Named before any of the run's files exists, so that whatever this run leaves is its
    // journal's to undo.
    PostingJournal::write(journalPath, journal);
    PostingJournal::reachedStep(QStringLiteral("begonnen"));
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
    run.lines = journal.lines;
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
            PostingJournal::removeCopies(folder, target.fileNames(), journal, journalPath);
            QFile::remove(journalPath);
            if (lostCommit)
                throw ConnectionLost(ConnectionLost::Outcome::NotSaved);
            throw;
        }
    }
    PostingJournal::reachedStep(QStringLiteral("vastgelegd"));
    try {
        target.putInPlace(journal, journalPath, false);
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
