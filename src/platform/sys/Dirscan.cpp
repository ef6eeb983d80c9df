/*
 * Walks a folder tree depth first by calling itself, handing a folder's own entries to the routine
 * before it goes down.
 */
#include "platform/sys/Dirscan.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

bool DoorloopMap(const QString &folder, const QString &mask, const DoorloopRoutine &routine)
{
    QString path = folder.isEmpty() ? QDir::currentPath() : folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    // The mask picks entries only: with "*.ini" a sub-folder "data" is still entered.
    const QStringList masks{mask.isEmpty() ? QStringLiteral("*") : mask};

    QDirIterator entries(path, masks, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        if (info.isDir() && !info.isSymLink())
            continue;
        if (!routine(path, entries.fileName()))
            return false;
    }
    // A link to a folder could lead out of this one: it is not followed.
    QDirIterator folders(path, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (folders.hasNext()) {
        folders.next();
        // A stop deep in the tree is passed up through each level, so no further folder is
        // visited.
        if (!DoorloopMap(folders.filePath(), mask, routine))
            return false;
    }
    return true;
}
