#pragma once

#include <QList>
#include <QString>
#include <functional>

// A mounted file system: a USB stick, a second disk, a network share.
struct MountedVolume {
    QString name;     // its label; empty when it has none
    QString rootPath; // where it is mounted
    bool readOnly = false; // mounted read-only, or this user may not write in it
    bool ready = true;
    bool inMemory = false; // tmpfs, ramfs: its files go at the next start
};

namespace Volumes
{

// The volumes mounted on this machine, or the ones a test put in their place.
QList<MountedVolume> mounted();
// The mount point of the volume that holds an existing path; empty when there is none.
QString rootOf(const QString &path);

// Puts a list in place of the machine's volumes; an empty function gives the machine's back.
void setMountedForTesting(std::function<QList<MountedVolume>()> volumes);

} // namespace Volumes
