/*
 * Keeps the engine's settings in one ini file per user and caches none of them. Each read or write
 * opens the file anew through file(), which asks filePath() for the place, so a path set for
 * testing works from the next call on. The alias functions handle a whole section, while
 * localShare() and the drive functions go through value() and setValue(). ensureDefaultAlias() is
 * the one that creates an alias when there is none yet.
 */
#include "platform/sys/EngineSettings.h"

#include "platform/sys/FilePermissions.h"
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace EngineSettings
{

namespace
{

QString &overridePath()
{
    // The one piece of shared state. As a static inside a function it exists at first use,
    // whatever the order in which other statics are set up.
    static QString path;
    return path;
}

QString baseFolder(QStandardPaths::StandardLocation location)
{
    // The generic locations hold no organisation or application name, so the sub-folder is added
    // here and does not depend on how the application object is named.
    return QStandardPaths::writableLocation(location) + QStringLiteral("/orvicon/rovena");
}

// It names the data folder and the server: for this user alone.
IniFile file()
{
    return IniFile(filePath(), FilePermissions::ownerOnlyFile());
}

const QString aliasKeys[] = {QStringLiteral("Driver"), QStringLiteral("Path"),     QStringLiteral("Host"),
                             QStringLiteral("Port"),   QStringLiteral("Database"), QStringLiteral("User")};

} // namespace

QString filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return baseFolder(QStandardPaths::GenericConfigLocation) + QStringLiteral("/engine.ini");
}

void setFilePathForTesting(const QString &path)
{
    overridePath() = path;
}

std::optional<Alias> alias(const QString &name)
{
    const IniFile ini = file();
    // Without this check a missing section would look like an SQLite alias made up of defaults.
    if (!ini.sectionExists(name))
        return std::nullopt;
    Alias a;
    // Callers can compare with "SQLITE" or "POSTGRES" exactly: "postgres" in the file becomes
    // "POSTGRES".
    a.driver = ini.readString(name, QStringLiteral("Driver"), QStringLiteral("SQLITE")).toUpper();
    a.path = ini.readString(name, QStringLiteral("Path"));
    a.host = ini.readString(name, QStringLiteral("Host"));
    a.port = ini.readInteger(name, QStringLiteral("Port"), 5432);
    a.database = ini.readString(name, QStringLiteral("Database"));
    a.user = ini.readString(name, QStringLiteral("User"));
    return a;
}

void setAlias(const Alias &a, const QString &name)
{
    IniFile ini = file();
    ini.writeStrings({{name, QStringLiteral("Driver"), a.driver},
                      {name, QStringLiteral("Path"), a.path},
                      {name, QStringLiteral("Host"), a.host},
                      {name, QStringLiteral("Port"), QString::number(a.port)},
                      {name, QStringLiteral("Database"), a.database},
                      {name, QStringLiteral("User"), a.user}});
}

Alias ensureDefaultAlias()
{
    // An alias that is there is returned as it stands, even with an empty path.
    if (const auto existing = alias())
        return *existing;
    Alias a;
    a.path = defaultDataFolder();
    FilePermissions::makePrivateFolder(a.path);
    IniFile ini = file();
    // Only the keys SQLite needs are written; alias() fills in port 5432 by itself when it reads
    // the section later.
    QList<IniValue> values{{QStringLiteral("Rovena"), QStringLiteral("Driver"), a.driver},
                           {QStringLiteral("Rovena"), QStringLiteral("Path"), a.path}};
    // A new engine installation is set up for several workstations on one data folder.
    if (!ini.sectionExists(QStringLiteral("SYSTEM INIT")))
        values.append({QStringLiteral("SYSTEM INIT"), QStringLiteral("LOCAL SHARE"), QStringLiteral("TRUE")});
    ini.writeStrings(values);
    return a;
}

QString defaultDataFolder()
{
    return baseFolder(QStandardPaths::GenericDataLocation) + QStringLiteral("/data");
}

QString localShare()
{
    return value(QStringLiteral("SYSTEM INIT"), QStringLiteral("LOCAL SHARE"));
}

void setLocalShare(const QString &v)
{
    setValue(QStringLiteral("SYSTEM INIT"), QStringLiteral("LOCAL SHARE"), v);
}

QString driveFolder(QChar letter)
{
    // setDriveFolder() writes the key in upper case too, so 'c' and 'C' mean the same drive.
    const QString drive = QString(letter.toUpper());
    const QString folder = value(QStringLiteral("Drives"), drive);
    if (!folder.isEmpty())
        return QDir::cleanPath(folder);
    // A drive without a folder of its own gets one beside the data folder, such as
    // .../orvicon/rovena/C. It is only named here, not created.
    return baseFolder(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + drive;
}

void setDriveFolder(QChar letter, const QString &folder)
{
    setValue(QStringLiteral("Drives"), QString(letter.toUpper()), folder);
}

QString value(const QString &section, const QString &key, const QString &defaultValue)
{
    return file().readString(section, key, defaultValue);
}

void setValue(const QString &section, const QString &key, const QString &v)
{
    IniFile ini = file();
    ini.writeString(section, key, v);
}

} // namespace EngineSettings
