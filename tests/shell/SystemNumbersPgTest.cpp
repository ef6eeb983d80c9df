/*
 * Runs the number counters against a real PostgreSQL server, where takers on separate connections
 * compete for one record. The server comes from an environment variable, and each test works in a
 * schema of its own that is dropped at the end. The test first takes numbers concurrently and then
 * tries the conditional write on the counter that results.
 */
#include "shell/SystemNumbers.h"

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"
#include "shell/ShellModule.h"
#include "shell/TwoWorkstations.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

// Several workstations on the shared PostgreSQL server take numbers from one SYSTEEM record.
class SystemNumbersOnServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
        if (pg.isEmpty()) {
            // A developer without a server may skip this test, but in CI a missing setting has to
            // fail, or the test would silently stop running.
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                FAIL() << "ROVENA_TEST_PG is not set in CI";
            GTEST_SKIP() << "no PostgreSQL server (ROVENA_TEST_PG)";
        }
        settings = ConnectionSettings::postgres(pg);
        // A random 64-bit number in hexadecimal keeps runs that share the server out of each
        // other's tables.
        settings.schema = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
        ShellModule::declare();
        db = std::make_unique<Database>(settings);
        db->createTable(QStringLiteral("SYSTEEM"));
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, and then there may be no connection.
        if (db)
            db->exec(
                QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
        db.reset();
    }

    ConnectionSettings settings;
    std::unique_ptr<Database> db;
};

TEST_F(SystemNumbersOnServer, ConcurrentTakersNeverShareANumberAndTheFormsWriteIsCompareAndSet)
{
    EXPECT_EQ(takeNextNumber(*db, SystemCounters::Order), 1); // creates the record
    // Taking an order number leaves the invoice counter null, which is reported as no value rather
    // than 0.
    EXPECT_FALSE(currentCounter(*db, SystemCounters::Invoice).has_value());

    constexpr int perWorkstation = 40;
    const QList<int> taken = invoiceNumbersTakenAtOnce(settings, perWorkstation);
    const QSet<int> all(taken.begin(), taken.end());
    EXPECT_EQ(all.size(), 2 * perWorkstation);
    // Starting from null, 80 numbers taken must end at exactly 80; a higher value would mean that
    // numbers were skipped.
    EXPECT_EQ(currentCounter(*db, SystemCounters::Invoice), 2 * perWorkstation);

    // The form's write lands only over the value it showed.
    EXPECT_FALSE(setCounterIfUnchanged(*db, SystemCounters::Invoice, 5, 5000));
    EXPECT_EQ(currentCounter(*db, SystemCounters::Invoice), 2 * perWorkstation);
    EXPECT_TRUE(setCounterIfUnchanged(*db, SystemCounters::Invoice, 2 * perWorkstation, 5000));
    // An expected value of nullopt matches a counter that is still null, so a first value can be
    // set the same way.
    EXPECT_TRUE(setCounterIfUnchanged(*db, SystemCounters::Customer, std::nullopt, 100));
    EXPECT_EQ(takeNextNumber(*db, SystemCounters::Invoice), 5001);
    EXPECT_EQ(takeNextNumber(*db, SystemCounters::Customer), 101);
}
