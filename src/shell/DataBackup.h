#pragma once

#include "platform/db/Database.h"
#include "shell/BackupArchive.h"
#include "shell/BackupLeftovers.h"

#include <QString>
#include <QStringList>
#include <memory>

// Backup and restore of the shop's data without widgets: the backup and restore windows and the
// benchmarks call these. Every failure throws DataBackup::Failure with a Dutch text.
namespace DataBackup
{

struct Failure {
    QString message;
    // Something of the data folder or the database was changed before the failure.
    bool changed = false;
};

struct Made {
    QString archive;
    // Which check the snapshot read back from the archive passed, in words for the user.
    QString check;
    // What a stopped backup or restore had left and this one removed first, in words for the user.
    QStringList removed;
    // The medium had room for one archive: the previous one went once this one was checked.
    bool replaced = false;
};

// Makes <driveFolder>/zomback.tar.gz while the shop keeps working: a consistent snapshot of the
// database (SQLite's online backup, or pg_dump in its custom format), rovena.ini and the other
// ordinary files of the data folder. The archive is made in the work folder and read back, its
// snapshot compared with the one written and checked; then it is copied beside the previous one
// on the medium, compared again and takes its place. What a stopped backup or restore left goes
// first. A medium without room beside the previous archive loses that one only once the new one is
// checked, and set aside in TempUpd until its copy on the medium is whole; an archive that does not
// fit even in place of the previous one is refused before the medium is written, with what it
// needs and what is free.
Made make(const ConnectionSettings &settings, const QString &driveFolder);

// A backup extracted into a fresh folder and checked, not yet used.
class Restore
{
public:
    // Extracts and checks the archive: only plain files with backup names, the engine's snapshot
    // present and sound, holding nothing but the program's own tables and indexes (a PostgreSQL
    // dump: its table of contents and its script, read before it is loaded). Nothing of the data
    // folder or the database is touched, apart from what a stopped backup or restore left, which
    // goes first.
    Restore(const ConnectionSettings &settings, const QString &archive);
    ~Restore();

    QStringList names() const { return m_names; }
    // What a stopped backup or restore had left and this one removed first, in words for the user.
    QStringList removed() const { return m_removed; }

    // Puts the backup in place of the data, always in the alias's data folder. SQLite: the
    // database is closed first (db and every table on it), the current file is kept in TempUpd as
    // a safety copy, the restored one moved in; PostgreSQL: the schema replaced in one transaction. Then
    // rovena.ini and the other files are replaced. The caller holds sole use; the program ends
    // afterwards, on SQLite also when this fails.
    void swapIn(Database &db);

private:
    ConnectionSettings m_settings;
    QStringList m_removed; // before m_folder: the leftovers go before the folder is made
    std::unique_ptr<BackupLeftovers::WorkFolder> m_folder;
    std::unique_ptr<BackupLeftovers::WorkFolder> m_script; // PostgreSQL: the dump's checked script
    QStringList m_names;
};

// The folder for the program's temporary work in the data folder: TempUpd.
QString workFolder(const QString &dataFolder);

} // namespace DataBackup
