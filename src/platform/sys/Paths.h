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

// The path with each component in the case of an existing entry that matches it ignoring case (an
// exact match first); from the first component that matches nothing on, the rest stays as given.
QString resolveCase(const QString &path);

} // namespace Paths
