#include "platform/db/DbTestSupport.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/SqlName.h"
#include "platform/db/TestTables.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace
{
// Two-wheeler articles stand for any document header here: key ArtikelNr, status Type.
void addHeader(Database &db, const QString &key, const QString &status)
{
    db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('ABC', ?, ?, 0)")
                .arg(q("2WIELERS"), q("LevKey"), q("ArtikelNr"), q("Type"), q("Aantal")),
            {key, status});
}

std::optional<QVariant> lock(Database &db, const QString &key)
{
    return DocumentLock::lockHeader(db, QStringLiteral("2WIELERS"), QStringLiteral("ArtikelNr"), key,
                                    QStringLiteral("Type"));
}
} // namespace

template <class E> class DocumentLockTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        this->db->createTable("2WIELERS");
        addHeader(*this->db, QStringLiteral("5013"), QStringLiteral("Open"));
        addHeader(*this->db, QStringLiteral("5014"), QStringLiteral("Open"));
    }
};
TYPED_TEST_SUITE(DocumentLockTest, Engines, EngineNames);

TYPED_TEST(DocumentLockTest, ReadsTheStatusOfTheHeaderItLocks)
{
    if (!this->db)
        return;
    EXPECT_THROW(lock(*this->db, QStringLiteral("5013")), DatabaseError); // no transaction: no lock
    Transaction tx(*this->db);
    EXPECT_EQ(lock(*this->db, QStringLiteral("5013")).value().toString(), QStringLiteral("Open"));
    EXPECT_FALSE(lock(*this->db, QStringLiteral("9999")).has_value());
}

// A second workstation's lock waits for the first one's commit and then reads what it committed:
// a status checked under the lock cannot be overtaken.
TYPED_TEST(DocumentLockTest, ASecondWorkstationWaitsAndSeesTheCommittedStatus)
{
    if (!this->db)
        return;
    std::atomic<bool> waiting{false};
    QString seen;
    {
        Transaction tx(*this->db);
        lock(*this->db, QStringLiteral("5013"));
        std::thread other([&] {
            Database second(this->settings);
            waiting = true;
            Transaction otherTx(second); // SQLite: waits here for the write lock
            seen = lock(second, QStringLiteral("5013")).value_or(QVariant()).toString();
        });
        while (!waiting)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        this->db->exec(QStringLiteral("UPDATE %1 SET %2 = 'Afgerekend' WHERE %3 = '5013'")
                           .arg(q("2WIELERS"), q("Type"), q("ArtikelNr")));
        tx.commit();
        other.join();
    }
    EXPECT_EQ(seen, QStringLiteral("Afgerekend"));
}

// Two steps locking the same two rows in opposite orders: the server breaks one off (a deadlock on
// PostgreSQL), runTransaction runs it once more, and both steps land.
TYPED_TEST(DocumentLockTest, ADeadlockedStepRunsOnceMore)
{
    if (!this->db)
        return;
    std::atomic<int> attempts{0};
    std::atomic<int> locked{0};
    const auto step = [&](const QString &first, const QString &second) {
        Database db(this->settings);
        db.runTransaction([&] {
            ++attempts;
            lock(db, first);
            ++locked;
            // Both hold their first row before either asks for its second.
            for (int i = 0; i < 200 && locked < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock(db, second);
            db.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 IN ('5013', '5014')")
                        .arg(q("2WIELERS"), q("Aantal"), q("ArtikelNr")));
        });
    };
    std::thread a([&] { step(QStringLiteral("5013"), QStringLiteral("5014")); });
    std::thread b([&] { step(QStringLiteral("5014"), QStringLiteral("5013")); });
    a.join();
    b.join();
    EXPECT_EQ(this->db->selectValue(QStringLiteral("SELECT SUM(%1) FROM %2").arg(q("Aantal"), q("2WIELERS"))).toInt(),
              4);
    if (TypeParam::postgres)
        EXPECT_EQ(attempts.load(), 3); // one of the two ran again
}

TYPED_TEST(DocumentLockTest, ASecondConflictReachesTheCaller)
{
    if (!this->db)
        return;
    int attempts = 0;
    EXPECT_THROW(this->db->runTransaction([&] {
        ++attempts;
        addHeader(*this->db, QStringLiteral("6000"), QStringLiteral("Open"));
        throw TransactionConflict(QStringLiteral("40P01"));
    }),
                 TransactionConflict);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(this->db->selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q("2WIELERS"))).toInt(), 2);
}

// A deadlock outside runTransaction (a form's own save) reaches the form as a Dutch text it can
// show, never the engine's English one; nothing of the step broken off stays.
TYPED_TEST(DocumentLockTest, ADeadlockTellsTheUserInDutch)
{
    if (!this->db)
        return;
    std::atomic<int> locked{0};
    QStringList messages;
    std::mutex guard;
    const auto step = [&](const QString &first, const QString &second) {
        try {
            Database db(this->settings);
            Transaction tx(db);
            lock(db, first);
            ++locked;
            for (int i = 0; i < 200 && locked < 2; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock(db, second);
            db.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 = ?").arg(q("2WIELERS"), q("Aantal"), q("ArtikelNr")),
                    {first});
            tx.commit();
        } catch (const DatabaseError &e) {
            const std::lock_guard hold(guard);
            messages << e.message();
        }
    };
    std::thread a([&] { step(QStringLiteral("5013"), QStringLiteral("5014")); });
    std::thread b([&] { step(QStringLiteral("5014"), QStringLiteral("5013")); });
    a.join();
    b.join();
    const QString dutch = QStringLiteral("Een andere werkplek schreef op hetzelfde moment dezelfde gegevens. Er is "
                                         "niets opgeslagen; probeer het nogmaals.");
    // SQLite's write transaction holds the whole database: the second step waits, and both land.
    EXPECT_EQ(messages, TypeParam::postgres ? QStringList{dutch} : QStringList());
    EXPECT_EQ(this->db->selectValue(QStringLiteral("SELECT SUM(%1) FROM %2").arg(q("Aantal"), q("2WIELERS"))).toInt(),
              TypeParam::postgres ? 1 : 2);
}

// A workstation that hangs in the middle of a write holds its lock: the other one's wait runs out
// and the user reads in Dutch that another workstation holds the records, without the engine's
// text or a table name; the step's transaction is undone, and once the lock is gone it goes through.
TYPED_TEST(DocumentLockTest, ALockWaitThatRunsOutIsToldInDutchWithoutTheEngineText)
{
    if (!this->db)
        return;
    ConnectionSettings impatient = this->settings;
    impatient.busyTimeoutMs = 200;
    Database waiting(impatient);
    const auto step = [&] {
        Transaction tx(waiting);
        waiting.exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3 = '5014'")
                         .arg(q("2WIELERS"), q("Aantal"), q("ArtikelNr")));
        lock(waiting, QStringLiteral("5013"));
        tx.commit();
    };
    {
        Transaction hung(*this->db);
        lock(*this->db, QStringLiteral("5013"));
        try {
            step();
            ADD_FAILURE() << "no wait";
        } catch (const LockTimeout &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Een andere werkplek houdt deze gegevens bezet. Er is niets "
                                                  "opgeslagen; probeer het over een ogenblik opnieuw."));
            EXPECT_FALSE(e.engineText().isEmpty());
            if (TypeParam::postgres) {
                EXPECT_EQ(e.nativeCode(), QStringLiteral("55P03"));
            }
        }
    }
    EXPECT_EQ(this->db->selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '5014'")
                                        .arg(q("Aantal"), q("2WIELERS"), q("ArtikelNr")))
                  .toInt(),
              0);
    step();
    EXPECT_EQ(this->db->selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '5014'")
                                        .arg(q("Aantal"), q("2WIELERS"), q("ArtikelNr")))
                  .toInt(),
              1);
}
