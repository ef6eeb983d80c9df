#include "platform/db/SoleUse.h"

#include "platform/db/Database.h"
#include "platform/sys/FaultText.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// The first key of the program's advisory locks; the second is the database and schema.
constexpr int PresenceLockClass = 0x526f76;
const QString PgKey = QStringLiteral("hashtext(current_database() || '.' || current_schema())");

bool setLock(int fd, short type)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}
} // namespace

QString PresenceClaim::presenceFile(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("rovena.presence"));
}

QString PresenceClaim::startRefusedMessage()
{
    return QStringLiteral("Er wordt op een andere werkplek onderhoud aan de database uitgevoerd.\r"
                          "Het programma kan nu niet worden gestart; probeer het later opnieuw.");
}

QString SoleUse::refusedMessage()
{
    return QStringLiteral("Er zijn nog andere werkplekken met het programma bezig.\r"
                          "Laat het programma op alle andere werkplekken afsluiten en probeer het opnieuw.\r"
                          "Er is niets gewijzigd.");
}

PresenceClaim::PresenceClaim(Database &db) : m_db(&db)
{
    if (db.isPostgres()) {
        if (!db.selectValue(QStringLiteral("SELECT pg_try_advisory_lock_shared(?, %1)").arg(PgKey),
                            {PresenceLockClass})
                 .toBool())
            throw DatabaseError(startRefusedMessage());
        // The claim is the session's: a new connection after a lost one takes it again before any
        // step runs on it, and refuses to go on while a maintenance step holds it meanwhile.
        db.setSessionStep(this, [this] {
            if (!m_db->selectValue(QStringLiteral("SELECT pg_try_advisory_lock_shared(?, %1)").arg(PgKey),
                                   {PresenceLockClass})
                     .toBool())
                throw DatabaseError(QStringLiteral(
                    "Er wordt op een andere werkplek onderhoud aan de database uitgevoerd.\r"
                    "Er is niets opgeslagen; probeer het opnieuw zodra het onderhoud klaar is."));
            if (m_exclusive)
                m_exclusive =
                    m_db->selectValue(QStringLiteral("SELECT pg_try_advisory_lock(?, %1)").arg(PgKey),
                                      {PresenceLockClass})
                        .toBool();
        });
        return;
    }
    const QString file = presenceFile(db.dataFolder());
    // Where the file cannot be made, that reason is the one to tell (a full disk rather than "no file").
    const int makeError = FilePermissions::createPrivateFile(file) ? 0 : errno;
    m_fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = makeError ? makeError : errno;
        throw DatabaseError(
            QStringLiteral("Het bestand %1 kan niet worden geopend: %2.")
                .arg(QDir::toNativeSeparators(file), FaultText::writeReason(error, db.dataFolder())));
    }
    if (!setLock(m_fd, F_RDLCK)) {
        ::close(m_fd);
        m_fd = -1;
        throw DatabaseError(startRefusedMessage());
    }
}

PresenceClaim::~PresenceClaim()
{
    if (m_fd >= 0) {
        ::close(m_fd); // releases the lock
        return;
    }
    if (m_db->isPostgres())
        m_db->setSessionStep(this, {});
    if (m_db->isPostgres() && m_db->isOpen()) {
        try {
            if (m_exclusive)
                m_db->select(QStringLiteral("SELECT pg_advisory_unlock(?, %1)").arg(PgKey),
                             {PresenceLockClass});
            m_db->select(QStringLiteral("SELECT pg_advisory_unlock_shared(?, %1)").arg(PgKey),
                         {PresenceLockClass});
        } catch (const DatabaseError &) {
            // The session's end releases the locks as well.
        }
    }
}

bool PresenceClaim::tryExclusive()
{
    if (m_exclusive)
        return true;
    if (m_db->isPostgres())
        // A session's own shared lock never stands in its way: this succeeds exactly when no other
        // session holds the claim.
        m_exclusive = m_db->selectValue(QStringLiteral("SELECT pg_try_advisory_lock(?, %1)").arg(PgKey),
                                        {PresenceLockClass})
                          .toBool();
    else
        // Converting the read lock fails, and keeps it, while another description holds one.
        m_exclusive = setLock(m_fd, F_WRLCK);
    return m_exclusive;
}

void PresenceClaim::releaseExclusive()
{
    if (!m_exclusive)
        return;
    m_exclusive = false;
    if (m_db->isPostgres()) {
        if (m_db->isOpen())
            m_db->select(QStringLiteral("SELECT pg_advisory_unlock(?, %1)").arg(PgKey), {PresenceLockClass});
    } else {
        setLock(m_fd, F_RDLCK);
    }
}

SoleUse::SoleUse(PresenceClaim &claim) : m_claim(claim)
{
    m_acquired = claim.tryExclusive();
}

SoleUse::~SoleUse()
{
    if (!m_acquired)
        return;
    try {
        m_claim.releaseExclusive();
    } catch (const DatabaseError &) {
        // The connection is gone; so is its lock.
    }
}
