#pragma once

#include <QString>

// Where the program's folders and files are. The data folder is the path of the alias "Rovena"; the
// root folder is its parent and holds bin, Update and the catalogue folders.
namespace Paths
{

QString dataFolder();
QString rootFolder();
QString binFolder();            // root/bin
QString updateFolder();         // root/Update
QString partsCatalogueFolder(); // root/catalogi/onderdelen
QString bikesCatalogueFolder(); // root/catalogi/tweewielers
QString lettersFolder();        // root/Brieven: the mailing's letters and their EXPORT folder
QString tempUpdFolder();        // data/TempUpd
QString settingsFile();         // data/rovena.ini (its case as found on disk)

// A fixed Windows path of the program on this machine: "C:\Rovena\Kassa.ini" becomes
// <folder of drive C>/Rovena/Kassa.ini, each name in the case found on disk. A path without a drive
// letter only has its backslashes turned into slashes.
QString mapWindowsPath(const QString &windowsPath);
// The same for a file the program is about to write: for a path on drive C, the folder standing
// for C is made first (for the owner and the group only) when a new workstation has none yet.
// The folders below it are not made (they are the user's or another program's), nor the folder
// of another drive letter, which stands for a medium that may not be in.
QString mapWindowsPathForWriting(const QString &windowsPath);
// Makes the folder that stands for a drive letter when it is missing; false when it cannot be made.
bool makeDriveFolder(QChar letter);

// The path with each component in the case of an existing entry that matches it ignoring case (an
// exact match first); from the first component that matches nothing on, the rest stays as given.
QString resolveCase(const QString &path);

} // namespace Paths
