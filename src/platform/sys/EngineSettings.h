#pragma once

#include <QString>
#include <optional>

// The database engine's own settings of this user: engine.ini, an IniFile in
// <GenericConfigLocation>/orvicon/rovena/. Its sections:
//   [Rovena]       the alias the program opens: Driver (SQLITE or POSTGRES), Path (the data folder), and
//                  for PostgreSQL Host, Port, Database, User. A password is never kept here: libpq
//                  reads it from ~/.pgpass or PGPASSFILE.
//   [SYSTEM INIT]  LOCAL SHARE, the sharing setting that start-up checks.
//   [Drives]       C=/some/folder: the folder that stands for a Windows drive in fixed paths such as
//                  C:\Rovena\Kassa.ini (default <GenericDataLocation>/orvicon/rovena/<letter>).
//   [RawPrinters]  printer name = device file or spool folder for raw print jobs.
//   [Programs]     outside program name = the program that stands in for it on this machine.
namespace EngineSettings
{

QString filePath();
// Points every function here at another file (tests); an empty path restores the default.
void setFilePathForTesting(const QString &path);

struct Alias {
    QString driver = QStringLiteral("SQLITE"); // "SQLITE" or "POSTGRES"
    QString path;                              // the data folder
    QString host;
    int port = 5432;
    QString database;
    QString user;
};

// The alias of that name; nullopt when its section is missing.
std::optional<Alias> alias(const QString &name = QStringLiteral("Rovena"));
void setAlias(const Alias &alias, const QString &name = QStringLiteral("Rovena"));
// The alias "Rovena"; when it is missing, first writes one for SQLite in defaultDataFolder() (and
// makes that folder), with LOCAL SHARE TRUE when the file has no system section yet.
Alias ensureDefaultAlias();
// <GenericDataLocation>/orvicon/rovena/data
QString defaultDataFolder();

QString localShare();
void setLocalShare(const QString &value);

// The folder that stands for a drive letter ("C").
QString driveFolder(QChar letter);
void setDriveFolder(QChar letter, const QString &folder);

QString value(const QString &section, const QString &key, const QString &defaultValue = {});
void setValue(const QString &section, const QString &key, const QString &value);

} // namespace EngineSettings
