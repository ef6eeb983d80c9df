#pragma once

#include "platform/sys/FileClaim.h"

#include <QString>

// What a backup or a restore writes outside the data it makes, named so that what a stopped one
// left is known by its name and by its claim: a work folder in TempUpd (claimed by a file beside
// it) and the temporary archive on the medium (claimed on itself). Another workstation's backup
// that is writing now holds its claims, and keeps its files.
namespace BackupLeftovers
{

// The prefixes of the work folders: a backup's copy, a restore's extracted backup, the
// PostgreSQL restore's script.
inline constexpr const char *BackupPrefix = "reservekopie";
inline constexpr const char *RestorePrefix = "terugzetten";
inline constexpr const char *ScriptPrefix = "script";

// TempUpd/<prefix>-<random>, claimed by TempUpd/<prefix>-<random>.eigenaar from before the folder
// is made until after it is gone. Throws BackupArchive::Failure when it cannot be made.
class WorkFolder
{
public:
    WorkFolder(const QString &dataFolder, const QString &prefix);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    // The restore's journal takes the folder over: it stays when this goes.
    void setAutoRemove(bool remove) { m_autoRemove = remove; }

private:
    QString m_path;
    QString m_claimPath;
    FileClaim m_claim;
    bool m_autoRemove = true;
};

// The claim file of a work folder.
QString claimFile(const QString &workFolder);

// Removes what a stopped backup or restore left in the data folder's TempUpd and in the medium's
// folder (empty: none): work folders and temporary archives whose owner is gone, and what a
// restore stopped while it tidied up left aside. Never what a running backup or restore holds,
// nor anything of a restore whose journal the next start has still to finish, nor an archive set
// aside (below). Returns what it removed, in words for the user.
QStringList remove(const QString &dataFolder, const QString &mediumFolder);

// A new name in TempUpd for a checked archive set aside while the previous one is taken off a
// medium that has room for one only: until the new one is whole on the medium, it is the only
// backup, so no leftover removal takes it; the next backup that puts its archive on a medium
// does (removeSetAside).
QString asidePath(const QString &dataFolder);
// Removes the archives set aside that no running backup holds; returns what it removed.
QStringList removeSetAside(const QString &dataFolder);

} // namespace BackupLeftovers
