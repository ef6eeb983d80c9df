#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

// The swap of a restore's files into the data folder, journaled, so that a program stopped at any
// instant leaves a data folder the next start makes whole: all old or all new, never mixed.
//
// Before the first move a journal in TempUpd lists every file to replace (size and digest of the
// new one, whether an old one was there) and the step reached; it is synced, and rewritten (by a
// synced rename) after each step. Each file moves in with one rename over its target, the old one
// first linked into TempUpd; the folder is synced after each move. The journal goes last.
//
// On PostgreSQL the database is replaced first, in one transaction that also marks the company
// table with the journal's token; the files follow once it committed. So the next start knows
// from the mark whether the database is new, also when the program was stopped before it could
// write that step.
namespace RestoreJournal
{

struct Failure {
    QString message;
};

// Tests stop a backup or a restore at each point between two steps through this; the program sets none.
using StepObserver = std::function<void(const QString &step)>;
void setStepObserver(StepObserver observer);
void reachedStep(const QString &step);

class Swap
{
public:
    // staging: the folder in TempUpd that holds the checked files of the backup, by their names.
    Swap(const ConnectionSettings &settings, const QString &staging, const QStringList &names);

    // Syncs the staged files and writes the journal: from here on the next start finishes or
    // rolls back. The token marks the database of a PostgreSQL restore.
    void begin();
    QString token() const { return m_token; }
    // PostgreSQL: the database committed.
    void databaseCommitted();
    // Moves every file in, then removes the journal and what TempUpd kept (on SQLite the replaced
    // database stays there as a safety copy). Returns the names that could not be moved in.
    QStringList finish();
    // Before anything moved: the journal goes again and the data folder is as it was.
    void abandon();

private:
    ConnectionSettings m_settings;
    QString m_staging;
    QStringList m_names;
    QString m_token;
};

// At start-up, before anything opens the database: finishes a restore that was interrupted, or
// rolls it back when its new files are not whole (on PostgreSQL: when its database did not
// commit). Returns the message to show once, empty when there was nothing to do. Throws Failure,
// so the start stops, when the data folder lacks its database while TempUpd holds one (a new
// empty shop would take its place) or a journal cannot be carried out.
QString recover(const ConnectionSettings &settings);

// What a restore stopped after its journal went left aside in TempUpd: the replaced SQLite
// database becomes the safety copy, the rest goes. Nothing while a journal waits for the next start.
// Returns what it did in words for the user, empty when there was nothing.
QString removeLeftovers(const QString &dataFolder);

// The comment the restore's transaction puts on the company table: the mark of its commit.
QString databaseMark(const QString &token);

// The text whose hash (hashtext) names the advisory lock the restore's transaction holds.
QString transactionLock(const ConnectionSettings &settings);

// The journal's path for a data folder.
QString journalFile(const QString &dataFolder);

} // namespace RestoreJournal
