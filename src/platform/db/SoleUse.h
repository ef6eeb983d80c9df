#pragma once

#include <QString>

class Database;

// Who is in the database. Every running program holds a shared claim on its database from
// start-up to its end; a maintenance step (table upgrade, repair, backup and restore, euro
// conversion) runs only while it alone is in, by taking the same claim exclusively.
//
// SQLite: an open-file-description lock on the presence file `rovena.presence` beside the
// database in the data folder (shared: read lock, exclusive: write lock). Such locks belong to the
// open file, not to the process, so two claims in one process meet as two workstations do.
// PostgreSQL: a session advisory lock keyed by the connection's database and schema, so two shops
// (or parallel tests) on one server never meet.
//
//     PresenceClaim presence(db);            // at start-up; throws when a step holds the claim
//     ...
//     SoleUse sole(presence);                // a maintenance step
//     if (!sole.acquired()) {
//         Prompts::warning(SoleUse::refusedMessage());
//         return;                            // nothing changed
//     }
//     ... the step; sole use ends when `sole` goes out of scope
class PresenceClaim
{
public:
    // Takes the shared claim without waiting. Throws DatabaseError with startRefusedMessage()
    // when a maintenance step holds the claim, or with the system's message when the presence
    // file cannot be made.
    explicit PresenceClaim(Database &db);
    ~PresenceClaim();
    PresenceClaim(const PresenceClaim &) = delete;
    PresenceClaim &operator=(const PresenceClaim &) = delete;

    Database &database() const { return *m_db; }
    bool isExclusive() const { return m_exclusive; }

    // Turns the shared claim into an exclusive one without waiting; false (and the shared claim
    // kept) when another program holds the claim too.
    bool tryExclusive();
    // Back to a shared claim.
    void releaseExclusive();

    static QString presenceFile(const QString &dataFolder);
    static QString startRefusedMessage();

private:
    Database *m_db;
    int m_fd = -1; // SQLite
    bool m_exclusive = false;
};

// Sole use for one maintenance step, from construction to the end of the scope.
class SoleUse
{
public:
    explicit SoleUse(PresenceClaim &claim);
    ~SoleUse();
    SoleUse(const SoleUse &) = delete;
    SoleUse &operator=(const SoleUse &) = delete;

    bool acquired() const { return m_acquired; }
    // What a step shows when another workstation is in.
    static QString refusedMessage();

private:
    PresenceClaim &m_claim;
    bool m_acquired = false;
};
