/*
 * Finds the program's folders and files on disk and turns Windows paths into local ones. The data
 * folder from the engine settings is the anchor: the root is its parent, and the other fixed
 * folders and the settings file are looked up below one of the two. Those lookups, and paths with
 * a drive letter, end in resolveCase, which fits the asked spelling to the names on a
 * case-sensitive disk. No result is kept here, so a changed setting or renamed folder shows on the
 * next call.
 */
#include "platform/sys/Paths.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Paths
{

namespace
{

QString under(const QString &folder, const QString &relative)
{
    return resolveCase(folder + QLatin1Char('/') + relative);
}

} // namespace

QString dataFolder()
{
    QString path = EngineSettings::ensureDefaultAlias().path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(path);
}

QString rootFolder()
{
    const QString data = dataFolder();
    // dataFolder has no trailing slash after cleanPath, so the cut gives the parent:
    // "/srv/shop/data" gives "/srv/shop", "/data" gives "/" and a bare "data" gives ".".
    const int slash = data.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
    return data.left(slash);
}

QString binFolder()
{
    return under(rootFolder(), QStringLiteral("bin"));
}
QString updateFolder()
{
    return under(rootFolder(), QStringLiteral("Update"));
}
QString partsCatalogueFolder()
{
    return under(rootFolder(), QStringLiteral("catalogi/onderdelen"));
}
QString bikesCatalogueFolder()
{
    return under(rootFolder(), QStringLiteral("catalogi/tweewielers"));
}
QString lettersFolder()
{
    return under(rootFolder(), QStringLiteral("Brieven"));
}
QString tempUpdFolder()
{
    return under(dataFolder(), QStringLiteral("TempUpd"));
}
QString settingsFile()
{
    return under(dataFolder(), QStringLiteral("rovena.ini"));
}

QString mapWindowsPath(const QString &windowsPath)
{
    // "C:\Temp\a.txt" splits into "C" and "Temp\a.txt"; "C:" alone leaves the rest empty and gives
    // the drive's folder itself.
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):[\\\\/]*(.*)$"));
    const auto match = drive.match(windowsPath);
    QString rest = match.hasMatch() ? match.captured(2) : windowsPath;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a drive letter only the slashes change; the case is not resolved.
    if (!match.hasMatch())
        return rest;
    const QString folder = EngineSettings::driveFolder(match.captured(1).at(0));
    return resolveCase(rest.isEmpty() ? folder : folder + QLatin1Char('/') + rest);
}

QString mapWindowsPathForWriting(const QString &windowsPath)
{
    // Drive C is always there on a workstation; another letter stands for a medium that may not
    // be in, and a folder made in its place would take what was meant for the medium.
    static const QRegularExpression driveC(QStringLiteral("^[Cc]:"));
    if (driveC.match(windowsPath).hasMatch())
        makeDriveFolder(QLatin1Char('C'));
    return mapWindowsPath(windowsPath);
}

bool makeDriveFolder(QChar letter)
{
    return FilePermissions::makePrivateFolder(EngineSettings::driveFolder(letter));
}

QString resolveCase(const QString &path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    // Dropping empty parts also folds the double slash that under makes when the root is "/".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    for (const QString &part : parts) {
        const QString base = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        QString name = part;
        if (resolving && part != QLatin1String(".") && part != QLatin1String("..")) {
            const QDir dir(base);
            // An exact name wins, so "a.txt" is never swapped for an "A.TXT" beside it.
            if (!QFileInfo::exists(dir.filePath(part))) {
                // Stays false when no entry matches: the remaining parts are then added as given,
                // so a path still to be made keeps its spelling.
                resolving = false;
                const QStringList entries =
                    dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString &entry : entries) {
                    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                        name = entry;
                        resolving = true;
                        break;
                    }
                }
            }
        }
        if (!resolved.isEmpty() && !resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += name;
    }
    if (path.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}

} // namespace Paths
