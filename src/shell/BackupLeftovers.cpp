#include "shell/BackupLeftovers.h"

#include "platform/sys/FilePermissions.h"
#include "shell/BackupArchive.h"
#include "shell/RestoreJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/stat.h>

namespace BackupLeftovers
{

namespace
{

const QString ClaimSuffix = QStringLiteral(".eigenaar");

QString tempUpd(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("TempUpd"));
}

QStringList prefixes()
{
    return {QLatin1String(BackupPrefix), QLatin1String(RestorePrefix), QLatin1String(ScriptPrefix)};
}

void removeWorkFolders(const QString &dataFolder)
{
    const QDir work(tempUpd(dataFolder));
    // A restore's journal names its folder: the next start finishes with it, not this.
    const bool journal = QFileInfo::exists(RestoreJournal::journalFile(dataFolder));
    for (const QString &prefix : prefixes()) {
        if (journal && prefix == QLatin1String(RestorePrefix))
            continue;
        const QString pattern = prefix + QStringLiteral("-*");
        // A folder gets its claim before it is made and loses it after it is gone: one whose claim
        // is free or missing has no owner.
        for (const QString &name : work.entryList({pattern + ClaimSuffix}, QDir::Files | QDir::Hidden)) {
            const QString claim = work.filePath(name);
            if (const auto taken = FileClaim::takeAbandoned(claim)) {
                QDir(claim.chopped(ClaimSuffix.size())).removeRecursively();
                QFile::remove(claim);
            }
        }
        for (const QString &name : work.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!QFileInfo::exists(claimFile(work.filePath(name))))
                QDir(work.filePath(name)).removeRecursively();
    }
}

void removeTemporaryArchives(const QString &mediumFolder)
{
    if (mediumFolder.isEmpty())
        return;
    const QDir medium(mediumFolder);
    const QString pattern = QLatin1String(BackupArchive::FileName) + QStringLiteral(".tmp-*");
    for (const QString &name : medium.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = medium.filePath(name);
        if (const auto taken = FileClaim::takeAbandoned(file))
            QFile::remove(file);
    }
}

} // namespace

QString claimFile(const QString &workFolder)
{
    return workFolder + ClaimSuffix;
}

WorkFolder::WorkFolder(const QString &dataFolder, const QString &prefix)
{
    const QString work = tempUpd(dataFolder);
    if (!FilePermissions::makePrivateFolder(work))
        throw BackupArchive::Failure{QStringLiteral("De map %1 kan niet worden aangemaakt.").arg(work)};
    for (int attempt = 0; attempt < 10 && m_path.isEmpty(); ++attempt) {
        const QString path = QDir(work).filePath(
            prefix + u'-' + QString::number(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 16));
        if (!m_claim.create(claimFile(path)))
            continue;
        if (::mkdir(QFile::encodeName(path).constData(), 0770) == 0) {
            m_path = path;
            m_claimPath = claimFile(path);
        } else {
            m_claim.release();
            QFile::remove(claimFile(path));
        }
    }
    if (m_path.isEmpty())
        throw BackupArchive::Failure{QStringLiteral("In de map %1 kan geen tijdelijke map worden aangemaakt.").arg(work)};
}

WorkFolder::~WorkFolder()
{
    if (m_autoRemove)
        QDir(m_path).removeRecursively();
    QFile::remove(m_claimPath);
    m_claim.release();
}

QString WorkFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

void remove(const QString &dataFolder, const QString &mediumFolder)
{
    removeTemporaryArchives(mediumFolder);
    removeWorkFolders(dataFolder);
    RestoreJournal::removeLeftovers(dataFolder);
}

} // namespace BackupLeftovers
