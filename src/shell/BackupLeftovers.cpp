/*
 * Makes the temporary names a backup or restore works under, and clears away those whose owner is
 * gone. FileClaim decides who owns what: a work folder is claimed through a file beside it, an
 * archive through itself. WorkFolder takes its claim before the folder exists and gives it up
 * after the folder is gone, and the removal functions rely on that order to tell an abandoned
 * folder from one in use. What they remove is described in Dutch lines, which remove() and
 * removeSetAside() return.
 */
#include "shell/BackupLeftovers.h"

#include "platform/core/DutchFormat.h"
#include "platform/sys/FilePermissions.h"
#include "shell/BackupArchive.h"
#include "shell/RestoreJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/stat.h>

namespace BackupLeftovers
{

namespace
{

const QString ClaimSuffix = QStringLiteral(".eigenaar");
// This prefix is not among prefixes(), so remove() passes an archive set aside by;
// removeSetAside() looks for it.
const QString AsidePrefix = QStringLiteral("opzij-");

QString sizeText(qint64 bytes)
{
    // 1572864 bytes become 1.5 here, shown with one decimal.
    return DutchFormat::amount(double(bytes) / (1024 * 1024), 1) + QStringLiteral(" MB");
}

qint64 sizeOf(const QString &path)
{
    const QFileInfo info(path);
    // The size of a folder's own entry says nothing about its contents, so the files in it and in
    // its subfolders are added up, hidden ones too.
    if (!info.isDir())
        return info.size();
    qint64 size = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        size += it.nextFileInfo().size();
    return size;
}

// What was removed, in words for the user.
QString told(const QString &what, const QString &path)
{
    // The size is measured at this moment, so callers must ask for the text before they remove the
    // path.
    return QStringLiteral("%1 %2 (%3)").arg(what, QDir::toNativeSeparators(path), sizeText(sizeOf(path)));
}

QString tempUpd(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("TempUpd"));
}

QStringList prefixes()
{
    return {QLatin1String(BackupPrefix), QLatin1String(RestorePrefix), QLatin1String(ScriptPrefix)};
}

void removeWorkFolders(const QString &dataFolder, QStringList &removed)
{
    const QDir work(tempUpd(dataFolder));
    // A restore's journal names its folder: the next start finishes with it, not this.
    const bool journal = QFileInfo::exists(RestoreJournal::journalFile(dataFolder));
    for (const QString &prefix : prefixes()) {
        // With a journal present every restore folder is passed over, claimed or not.
        if (journal && prefix == QLatin1String(RestorePrefix))
            continue;
        const QString pattern = prefix + QStringLiteral("-*");
        // A folder gets its claim before it is made and loses it after it is gone: one whose claim
        // is free or missing has no owner.
        for (const QString &name : work.entryList({pattern + ClaimSuffix}, QDir::Files | QDir::Hidden)) {
            const QString claim = work.filePath(name);
            if (const auto taken = FileClaim::takeAbandoned(claim)) {
                // "script-1a2b.eigenaar" gives the folder "script-1a2b".
                const QString folder = claim.chopped(ClaimSuffix.size());
                if (QFileInfo::exists(folder))
                    removed << told(QStringLiteral("de werkmap"), folder);
                // The folder goes before its claim file, the same order as in ~WorkFolder, while
                // the claim taken here is still held.
                QDir(folder).removeRecursively();
                QFile::remove(claim);
            }
        }
        for (const QString &name : work.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!QFileInfo::exists(claimFile(work.filePath(name)))) {
                removed << told(QStringLiteral("de werkmap"), work.filePath(name));
                QDir(work.filePath(name)).removeRecursively();
            }
    }
}

void removeTemporaryArchives(const QString &mediumFolder, QStringList &removed)
{
    // An empty path would make QDir stand for the current directory, and the search would run
    // there.
    if (mediumFolder.isEmpty())
        return;
    const QDir medium(mediumFolder);
    // The suffix after the archive's name keeps the finished archive itself out of the match.
    const QString pattern = QLatin1String(BackupArchive::FileName) + QStringLiteral(".tmp-*");
    for (const QString &name : medium.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = medium.filePath(name);
        if (const auto taken = FileClaim::takeAbandoned(file)) {
            removed << told(QStringLiteral("het halve archief"), file);
            QFile::remove(file);
        }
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
    // Each attempt draws a new 48-bit number, at most twelve hexadecimal digits. A name that
    // cannot be claimed or made costs one attempt, and after ten the constructor throws.
    for (int attempt = 0; attempt < 10 && m_path.isEmpty(); ++attempt) {
        const QString path = QDir(work).filePath(
            prefix + u'-' + QString::number(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 16));
        if (!m_claim.create(claimFile(path)))
            continue;
        // mkdir fails on a name that already exists, so a folder obtained here is new and empty,
        // never one taken over from another owner.
        if (::mkdir(QFile::encodeName(path).constData(), 0770) == 0) {
            m_path = path;
            m_claimPath = claimFile(path);
        } else {
            // The destructor does not run when the constructor throws, so a failed attempt has to
            // clear its own claim here.
            m_claim.release();
            QFile::remove(claimFile(path));
        }
    }
    if (m_path.isEmpty())
        throw BackupArchive::Failure{QStringLiteral("In de map %1 kan geen tijdelijke map worden aangemaakt.").arg(work)};
}

WorkFolder::~WorkFolder()
{
    // With m_autoRemove off the folder stays but its claim file still goes. From then on only the
    // restore's journal keeps removeWorkFolders away from it.
    if (m_autoRemove)
        QDir(m_path).removeRecursively();
    QFile::remove(m_claimPath);
    m_claim.release();
}

QString WorkFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QStringList remove(const QString &dataFolder, const QString &mediumFolder)
{
    QStringList removed;
    removeTemporaryArchives(mediumFolder, removed);
    removeWorkFolders(dataFolder, removed);
    const QString kept = RestoreJournal::removeLeftovers(dataFolder);
    if (!kept.isEmpty())
        removed << kept;
    return removed;
}

QString asidePath(const QString &dataFolder)
{
    // Only a name is made here; no file is created or claimed.
    return QDir(tempUpd(dataFolder))
        .filePath(AsidePrefix + QString::number(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 16) +
                  QStringLiteral(".tar.gz"));
}

QStringList removeSetAside(const QString &dataFolder)
{
    QStringList removed;
    const QDir work(tempUpd(dataFolder));
    for (const QString &name : work.entryList({AsidePrefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        const QString file = work.filePath(name);
        // The archive carries the claim itself, so one that a running backup still holds is left
        // alone.
        if (const auto taken = FileClaim::takeAbandoned(file)) {
            removed << told(QStringLiteral("de reservekopie die wachtte om op de drive te komen"), file);
            QFile::remove(file);
        }
    }
    // Syncs the folder so that the removals reach the disk; with nothing removed there is nothing
    // to sync.
    if (!removed.isEmpty())
        BackupArchive::syncFolder(work.path());
    return removed;
}

} // namespace BackupLeftovers
