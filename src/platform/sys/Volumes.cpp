/*
 * Lists the mounted file systems as QStorageInfo reports them, unless a replacement function has
 * been set, whose list is then returned instead.
 */
#include "platform/sys/Volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace Volumes
{

namespace
{
std::function<QList<MountedVolume>()> &replacement()
{
    // One static handed out by reference, so setMountedForTesting() and mounted() work on the same
    // function; while it is empty it tests false and the machine's volumes are read.
    static std::function<QList<MountedVolume>()> volumes;
    return volumes;
}
} // namespace

QList<MountedVolume> mounted()
{
    if (replacement())
        return replacement()();
    QList<MountedVolume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid())
            continue;
        const QByteArray type = storage.fileSystemType();
        volumes.append({storage.name(), storage.rootPath(),
                        storage.isReadOnly() || !QFileInfo(storage.rootPath()).isWritable(), storage.isReady(),
                        type == "tmpfs" || type == "ramfs"});
    }
    return volumes;
}

QString rootOf(const QString &path)
{
    return QStorageInfo(path).rootPath();
}

void setMountedForTesting(std::function<QList<MountedVolume>()> volumes)
{
    replacement() = std::move(volumes);
}

} // namespace Volumes
