#include "platform/sys/Volumes.h"

#include <QStorageInfo>

namespace Volumes
{

namespace
{
std::function<QList<MountedVolume>()> &replacement()
{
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
        if (storage.isValid())
            volumes.append({storage.name(), storage.rootPath(), storage.isReadOnly(), storage.isReady()});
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
