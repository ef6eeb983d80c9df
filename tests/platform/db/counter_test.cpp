/*
 * Checks that nextNumber() creates its row on first use, counts on from the stored value and never
 * gives two processes the same number. For the last, the test starts its own executable again,
 * filtered to CounterWorker, and passes the connection through environment variables. The worker
 * connects and creates a .ready file, the parent answers with a .go file, both take their numbers,
 * and the parent reads the worker's list after it has exited.
 */
#include "platform/db/DbTestSupport.h"
#include "platform/db/TestTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

namespace
{
constexpr int NumbersPerTaker = 1000;

void takeNumbers(Database &db, QList<qint64> &out)
{
    for (int i = 0; i < NumbersPerTaker; ++i)
        out << db.nextNumber("SYSTEEM", "OrderNr");
}
} // namespace

// Run by the test below as a second process: takes numbers and writes them to a file.
TEST(CounterWorker, TakeNumbers)
{
    // An ordinary run of all tests leaves this variable unset, so the worker skips itself.
    const QString out = qEnvironmentVariable("ROVENA_COUNTER_OUT");
    if (out.isEmpty())
        GTEST_SKIP() << "only run as the second workstation of CounterTest";
    registerTestTables();
    ConnectionSettings s = qEnvironmentVariable("ROVENA_COUNTER_DRIVER") == QLatin1String("pg")
                               ? ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_TEST_PG"))
                               : ConnectionSettings::sqlite(qEnvironmentVariable("ROVENA_COUNTER_DIR"));
    // Without the parent's schema the worker would not count in the same PostgreSQL table.
    s.schema = qEnvironmentVariable("ROVENA_COUNTER_SCHEMA");
    // Connecting comes before the .ready file, so that its cost does not eat into the time both
    // take numbers.
    Database db(s);
    // Start together with the other taker, so that both really take numbers at the same time.
    QFile(out + ".ready").open(QIODevice::WriteOnly);
    // Only the parent ends this wait; if it gives up earlier, the destructor of its QProcess kills
    // the worker.
    while (!QFile::exists(out + ".go"))
        QThread::msleep(1);
    QList<qint64> numbers;
    takeNumbers(db, numbers);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (qint64 n : numbers)
        f.write(QByteArray::number(n) + '\n');
}

template <class E> class CounterTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        // Creating by name works from the registered definition, hence the registration first.
        this->db->createTable("SYSTEEM");
    }
};
TYPED_TEST_SUITE(CounterTest, Engines, EngineNames);

TYPED_TEST(CounterTest, CreatesTheRowAndCountsOn)
{
    EXPECT_EQ(this->db->nextNumber("SYSTEEM", "KlantNr"), 1);
    EXPECT_EQ(this->db->nextNumber("SYSTEEM", "KlantNr"), 2);
    EXPECT_EQ(this->db->nextNumber("SYSTEEM", "FactuurNr"), 1);
    // The counters are columns of one record, so using a second one adds no row.
    EXPECT_EQ(this->db->selectValue("SELECT COUNT(*) FROM \"SYSTEEM\"").toInt(), 1);
    this->db->exec("UPDATE \"SYSTEEM\" SET \"FactuurNr\" = 5000");
    EXPECT_EQ(this->db->nextNumber("SYSTEEM", "FactuurNr"), 5001);

    // a counter per key value, created on first use
    this->db->createTable(lineDef());
    EXPECT_EQ(this->db->nextNumber("RGLONDER", "VolgNr", {{"FactuurNr", 12}}), 1);
    EXPECT_EQ(this->db->nextNumber("RGLONDER", "VolgNr", {{"FactuurNr", 12}}), 2);
    EXPECT_EQ(this->db->nextNumber("RGLONDER", "VolgNr", {{"FactuurNr", 13}}), 1);
}

TYPED_TEST(CounterTest, TwoWorkstationsNeverGetTheSameNumber)
{
    this->db->nextNumber("SYSTEEM", "OrderNr"); // the record exists: 1 is taken
    QTemporaryDir outDir;
    const QString outFile = outDir.filePath("numbers.txt");
    QProcess other;
    // Starting from the system environment also hands ROVENA_TEST_PG to the worker.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVENA_COUNTER_OUT", outFile);
    env.insert("ROVENA_COUNTER_DRIVER", this->db->isPostgres() ? "pg" : "sqlite");
    env.insert("ROVENA_COUNTER_DIR", this->settings.dataFolder);
    env.insert("ROVENA_COUNTER_SCHEMA", this->settings.schema);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CounterWorker.TakeNumbers"});
    ASSERT_TRUE(other.waitForStarted());
    // Waits 30000 rounds of at least 1 ms, some thirty seconds, for the worker to connect.
    for (int i = 0; i < 30000 && !QFile::exists(outFile + ".ready"); ++i)
        QThread::msleep(1);
    ASSERT_TRUE(QFile::exists(outFile + ".ready"));
    // Opening for writing creates the empty file; its existence is the whole signal.
    QFile(outFile + ".go").open(QIODevice::WriteOnly);

    QList<qint64> mine;
    takeNumbers(*this->db, mine);
    ASSERT_TRUE(other.waitForFinished(120000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();

    QFile f(outFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<qint64> theirs;
    // Each number ends in a newline, so the last piece of the split is empty and is passed over.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            theirs << line.toLongLong();
    ASSERT_EQ(theirs.size(), NumbersPerTaker);
    QSet<qint64> all;
    for (qint64 n : mine + theirs)
        all.insert(n);
    // The set drops duplicates, so 2000 entries mean no number came twice, within one list or
    // across both.
    EXPECT_EQ(all.size(), 2 * NumbersPerTaker);
    EXPECT_FALSE(all.contains(1));
    // 1 taken beforehand plus twice 1000 leaves the counter at 2001, so no number was skipped
    // either.
    EXPECT_EQ(this->db->selectValue("SELECT \"OrderNr\" FROM \"SYSTEEM\"").toLongLong(),
              2 * NumbersPerTaker + 1);
}
