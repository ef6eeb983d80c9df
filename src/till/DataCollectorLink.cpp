/*
 * Copies a file from the hand terminal to this computer, block by block, through the
 * DataCollectorLink interface. DropFolderLink serves that interface from a folder: HM_upload11
 * opens the file, HM_upload22 hands out blocks until it ends.
 */
#include "till/DataCollectorLink.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace
{
QString &workFolderOverride()
{
    // Returned by reference, so setWorkFolderForTesting can assign to the same string that
    // localCopy reads.
    static QString folder;
    return folder;
}
} // namespace

namespace DataCollector
{

int UploadTerminalFile(DataCollectorLink &link, int port, char station, const QByteArray &remoteName,
                       const QString &localPath)
{
    int result = link.HM_upload11(port, station, remoteName);
    if (result != 0)
        return result;
    QSaveFile local(localPath);
    // Without the fallback open() fails where no temporary file can be made, instead of writing
    // straight into the target.
    local.setDirectWriteFallback(false);
    const bool opened = local.open(QIODevice::WriteOnly);
    char buffer[DataCollectorLink::BlockSize];
    for (;;) {
        int delivered = 0;
        result = link.HM_upload22(buffer, delivered);
        if (result != 1)
            break;
        // A count outside the buffer is the library's fault; never read past the block.
        if (opened)
            local.write(buffer, qBound(0, delivered, DataCollectorLink::BlockSize));
    }
    // Only commit() puts the temporary file in the place of localPath.
    if (opened)
        local.commit();
    return result;
}

QString localCopy()
{
    QString folder = workFolderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/orvicon/rovena/handterminal");
    FilePermissions::makePrivateFolder(folder);
    return QDir(folder).filePath(QString::fromLatin1(RemoteFile));
}

void setWorkFolderForTesting(const QString &folder)
{
    workFolderOverride() = folder;
}

} // namespace DataCollector

DropFolderLink::DropFolderLink()
    : DropFolderLink(EngineSettings::value(QStringLiteral("DataCollector"), QStringLiteral("Folder")))
{
}

DropFolderLink::DropFolderLink(const QString &folder) : m_folder(folder) {}

QString DropFolderLink::path(const QByteArray &remoteName) const
{
    // The cradle software may write the name in another case.
    return Paths::resolveCase(QDir(m_folder).filePath(QString::fromLatin1(remoteName)));
}

int DropFolderLink::HM_upload11(int, char, const QByteArray &remoteName)
{
    // An earlier upload may have stopped halfway; closing it lets the new one take another name
    // and start at the first byte.
    m_upload.close();
    if (m_folder.isEmpty())
        return 1;
    m_upload.setFileName(path(remoteName));
    return m_upload.open(QIODevice::ReadOnly) ? 0 : 1;
}

int DropFolderLink::HM_upload22(char (&buffer)[BlockSize], int &delivered)
{
    delivered = 0;
    if (!m_upload.isOpen())
        return 0;
    // A file of 600 bytes comes as blocks of 256, 256 and 88; the next read gives 0, which closes
    // the file and ends the transfer.
    const qint64 read = m_upload.read(buffer, BlockSize);
    if (read <= 0) {
        m_upload.close();
        return 0;
    }
    delivered = int(read);
    return 1;
}

void DropFolderLink::HM_delete(int, char, const QByteArray &remoteName)
{
    if (!m_folder.isEmpty())
        QFile::remove(path(remoteName));
}

void DropFolderLink::HM_CloseCommPort(int)
{
    m_upload.close();
}
