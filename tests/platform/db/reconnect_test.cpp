#include "platform/db/ConnectionLost.h"
#include "platform/db/Query.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SoleUse.h"
#include "support/OwnPostgresServer.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
TableDef rowsDef()
{
    TableDef def;
    def.name = QStringLiteral("rijen");
    def.fields = {FieldDef::integer(QStringLiteral("n")), FieldDef::text(QStringLiteral("naam"), 20)};
    def.primaryKey = {QStringLiteral("n")};
    return def;
}

TableDef scratchDef()
{
    TableDef def;
    def.name = QStringLiteral("kladrijen");
    def.fields = {FieldDef::integer(QStringLiteral("n"))};
    return def;
}

const QString NotSavedText = ConnectionLost::messageFor(ConnectionLost::Outcome::NotSaved);

// What a step was told: the loss and its outcome, or nothing.
struct Told {
    bool lost = false;
    ConnectionLost::Outcome outcome = ConnectionLost::Outcome::NotSaved;
    QString message;
};
Told run(const std::function<void()> &step)
{
    try {
        step();
    } catch (const ConnectionLost &e) {
        return {true, e.outcome(), e.message()};
    }
    return {};
}
} // namespace

class ReconnectTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TableDefs::add(rowsDef());
        server = OwnPostgresServer::make(OwnPostgresServer::WaitingCommits).release();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "no server of the test's own";
        ASSERT_TRUE(server->start() || !server->psql("SELECT 1").isEmpty());
        settings = server->settings();
        settings.schema = QStringLiteral("opnieuw");
        settings.busyTimeoutMs = 4321;
        db = std::make_unique<Database>(settings);
        db->dropTable(QStringLiteral("rijen"));
        db->createTable(QStringLiteral("rijen"));
        db->exec(QStringLiteral("INSERT INTO rijen (n, naam) VALUES (1, 'een')"));
    }

    int rows() const { return server->psql(QStringLiteral("SELECT count(*) FROM opnieuw.rijen")).toInt(); }

    static inline OwnPostgresServer *server = nullptr;
    ConnectionSettings settings;
    std::unique_ptr<Database> db;
};

// Every road of the layer to the server finds the lost connection: in a transaction the step is
// told in Dutch that nothing was saved; the next step, outside one, works on a new connection.
TEST_F(ReconnectTest, EveryRoadTellsTheLossAndTheNextStepWorksOnANewConnection)
{
    const QString read = QStringLiteral("SELECT n, naam FROM rijen WHERE n >= ?");
    const struct Road {
        const char *name;
        std::function<void(Database &)> step;
    } roads[] = {
        {"exec",
         [](Database &d) {
             d.exec("UPDATE rijen SET naam = ? WHERE n = ?", {"twee", 1});
         }},
        {"exec without values", [](Database &d) { d.exec("UPDATE rijen SET naam = 'drie'"); }},
        {"select", [&](Database &d) { d.select(read, {0}); }},
        {"selectWindow", [&](Database &d) { d.selectWindow(read, {0}); }},
        {"selectWindow by its generic plan",
         [&](Database &d) { d.selectWindow(read, {0}, Database::WindowPlan::Generic); }},
        {"selectRows", [&](Database &d) { d.selectRows(read, {0}, [](SqlRow &) {}); }},
        {"forEachRow", [&](Database &d) { d.forEachRow(read, {0}, [](const SqlRow &) {}); }},
        {"streamRows", [&](Database &d) { d.streamRows(read, {0}, [](const SqlRow &) {}); }},
        {"RowWriter",
         [](Database &d) {
             RowWriter::insert(d, "rijen", {{"n", 7}, {"naam", "zeven"}});
         }},
        {"Query with names",
         [](Database &d) {
             Query q(d);
             q.setSql("SELECT naam FROM rijen WHERE n = :n");
             q.bindValue("n", 1);
             q.open();
         }},
        {"nextNumber", [](Database &d) { d.nextNumber("rijen", "n"); }},
        {"savepoint", [](Database &d) { Transaction inner(d); }},
        {"commit", [](Database &) {}},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        // Run once on a good connection first: its statements are prepared and cached.
        {
            Transaction tx(*db);
            road.step(*db);
        }
        const quint64 generation = db->connectionGeneration();
        const Told told = run([&] {
            Transaction tx(*db);
            db->exec("UPDATE rijen SET naam = ? WHERE n = ?", {"weg", 1});
            server->terminate(*db);
            road.step(*db);
            tx.commit();
        });
        EXPECT_TRUE(told.lost);
        EXPECT_EQ(told.message.toStdString(), NotSavedText.toStdString());
        EXPECT_EQ(db->transactionDepth(), 0);
        EXPECT_EQ(db->connectionGeneration(), generation);
        // The next step opens the new connection, with the statements prepared again.
        {
            Transaction tx(*db);
            road.step(*db);
        }
        EXPECT_EQ(db->connectionGeneration(), generation + 1);
        EXPECT_EQ(db->selectValue("SELECT naam FROM rijen WHERE n = 1").toString(), "een");
        EXPECT_EQ(rows(), 1);
    }
}

// Idle, a connection the server ended meanwhile (a restart, fast or immediate) is replaced before
// the next statement, which works: with the session's settings, its scratch tables again (empty),
// and the caller's session steps.
TEST_F(ReconnectTest, ANewConnectionHasTheSessionsSettingsAndScratchTablesAgain)
{
    db->createScratchTable(scratchDef());
    db->exec("INSERT INTO kladrijen (n) VALUES (5)");
    int sessionSteps = 0;
    db->setSessionStep(this, [&] { ++sessionSteps; });
    for (const char *mode : {"fast", "immediate"}) {
        SCOPED_TRACE(mode);
        const quint64 generation = db->connectionGeneration();
        server->stop(QString::fromLatin1(mode));
        ASSERT_TRUE(server->start());
        EXPECT_EQ(db->selectValue("SELECT count(*) FROM kladrijen").toInt(), 0);
        EXPECT_EQ(db->connectionGeneration(), generation + 1);
        EXPECT_EQ(db->selectValue("SELECT current_setting('lock_timeout')").toString(), "4321ms");
        EXPECT_EQ(db->selectValue("SELECT current_setting('search_path')").toString(), "opnieuw");
        EXPECT_EQ(db->selectValue("SELECT naam FROM rijen WHERE n = ?", {1}).toString(), "een");
        db->exec("INSERT INTO kladrijen (n) VALUES (6)");
    }
    EXPECT_EQ(sessionSteps, 2);
    db->setSessionStep(this, {});
}

// While the server is down every step fails at once with the same Dutch text, also in a
// transaction; once it is up the next step works.
TEST_F(ReconnectTest, WhileTheServerIsDownEveryStepFailsInDutch)
{
    server->stop();
    for (int i = 0; i < 3; ++i) {
        const Told told = run([&] { db->runTransaction([&] { db->exec("UPDATE rijen SET naam = 'x'"); }); });
        EXPECT_TRUE(told.lost);
        EXPECT_EQ(told.message.toStdString(), NotSavedText.toStdString());
        EXPECT_EQ(run([&] { db->selectWindow("SELECT n FROM rijen"); }).message.toStdString(),
                  NotSavedText.toStdString());
    }
    ASSERT_TRUE(server->start());
    db->runTransaction([&] { db->exec("UPDATE rijen SET naam = 'terug'"); });
    EXPECT_EQ(server->psql("SELECT naam FROM opnieuw.rijen"), "terug");
}

// The server stopped before, during and after a commit: before and during (its answer lost
// though it was saved) the step is told; after, the step is done and the next one works.
TEST_F(ReconnectTest, TheServerStoppedAroundACommit)
{
    const auto insert = [&](int n) {
        db->runTransaction([&] { db->exec("INSERT INTO rijen (n, naam) VALUES (?, 'nieuw')", {n}); });
    };
    // before: stopped while the transaction runs
    bool stopped = false;
    db->setStatementObserver([&](const QString &sql, const QVariantList &) {
        if (!stopped && sql.startsWith("INSERT")) {
            stopped = true;
            server->stop();
        }
    });
    Told told = run([&] { insert(2); });
    db->setStatementObserver({});
    EXPECT_EQ(told.message.toStdString(), NotSavedText.toStdString());
    ASSERT_TRUE(server->start());
    EXPECT_EQ(rows(), 1);

    // during: the commit is saved, its answer lost
    db->exec("SET synchronous_commit = on");
    std::thread stopper = server->stopDuringCommit();
    told = run([&] { insert(3); });
    stopper.join();
    EXPECT_TRUE(told.lost);
    EXPECT_EQ(told.outcome, ConnectionLost::Outcome::Unknown);
    EXPECT_EQ(told.message.toStdString(),
              ConnectionLost::messageFor(ConnectionLost::Outcome::Unknown).toStdString());
    ASSERT_TRUE(server->start());
    EXPECT_EQ(rows(), 2);
    // the new connection's session no longer waits for the standby
    EXPECT_EQ(
        lookAfterLostCommit(
            *db, [&] { return db->selectValue("SELECT count(*) FROM rijen WHERE n = 3").toInt() == 1; }),
        std::optional<bool>(true));
    insert(4);

    // after: told nothing, and the next step works
    insert(5);
    server->stop();
    ASSERT_TRUE(server->start());
    insert(6);
    EXPECT_EQ(rows(), 5);
}

// A write outside a transaction commits as it runs: lost while that commit waits, it is not known
// whether it was saved, through the layer's exec and a Query's alike.
TEST_F(ReconnectTest, AWriteOutsideATransactionLostWhileItCommitsIsUnknown)
{
    const struct Road {
        const char *name;
        std::function<void(Database &, int)> write;
    } roads[] = {
        {"exec", [](Database &d, int n) { d.exec("INSERT INTO rijen (n, naam) VALUES (?, 'los')", {n}); }},
        {"Query",
         [](Database &d, int n) {
             Query q(d);
             q.setSql("INSERT INTO rijen (n, naam) VALUES (:n, 'los')");
             q.bindValue("n", n);
             q.exec();
         }},
    };
    int n = 10;
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        db->exec("SET synchronous_commit = on");
        std::thread stopper = server->stopDuringCommit();
        const Told told = run([&] { road.write(*db, ++n); });
        stopper.join();
        EXPECT_TRUE(told.lost);
        EXPECT_EQ(told.outcome, ConnectionLost::Outcome::Unknown);
        ASSERT_TRUE(server->start());
        EXPECT_EQ(db->selectValue("SELECT count(*) FROM rijen WHERE n = ?", {n}).toInt(), 1);
    }
}

// At start-up the advice is Dutch, without the engine's English; a server on its way down says
// that it is restarting.
TEST_F(ReconnectTest, AtStartUpTheAdviceIsDutchOnly)
{
    {
        Database holding(settings);
        server->stopSmart();
        try {
            Database another(settings);
            ADD_FAILURE() << "connected";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message().toStdString(),
                      "De databaseserver wordt op dit moment gestopt of opnieuw gestart. Probeer "
                      "het over een ogenblik opnieuw.");
        }
    }
    server->stop(QStringLiteral("fast"));
    try {
        Database another(settings);
        ADD_FAILURE() << "connected";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message().toStdString(),
                  "De databaseserver is niet bereikbaar. Controleer of de server draait en of deze "
                  "werkplek hem via het netwerk kan bereiken, en probeer het opnieuw.");
    }
}

// The program's presence claim is its session's: a new connection takes it again, so that a
// maintenance step elsewhere still sees this workstation in; one that started meanwhile holds the
// new connection off with a Dutch text until it is done.
TEST_F(ReconnectTest, ANewConnectionTakesThePresenceClaimAgain)
{
    PresenceClaim presence(*db);
    server->terminate(*db);
    db->selectValue("SELECT 1");
    {
        Database other(settings);
        PresenceClaim maintenance(other);
        SoleUse sole(maintenance);
        EXPECT_FALSE(sole.acquired());
    }
    server->terminate(*db);
    Database other(settings);
    PresenceClaim maintenance(other);
    {
        SoleUse sole(maintenance);
        ASSERT_TRUE(sole.acquired());
        try {
            db->selectValue("SELECT 1");
            ADD_FAILURE() << "went on during the maintenance";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message().toStdString(),
                      "Er wordt op een andere werkplek onderhoud aan de database uitgevoerd.\r"
                      "Er is niets opgeslagen; probeer het opnieuw zodra het onderhoud klaar is.");
        }
    }
    EXPECT_EQ(db->selectValue("SELECT 1").toInt(), 1);
}

// A test program that dies (a crash, a timeout's kill) leaves its server running: the next test
// that starts one of its own stops and removes it.
TEST(OwnPostgresServerTest, AServerLeftByADeadTestProgramIsStoppedByTheNext)
{
    auto left = OwnPostgresServer::make();
    if (!left)
        return;
    ASSERT_EQ(left->psql("SELECT 1"), "1");
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    QFile owner(left->folder() + "/owner");
    ASSERT_TRUE(owner.open(QIODevice::WriteOnly));
    owner.write(QByteArray::number(qint64(child)));
    owner.close();
    // As the dead program left it: nothing of it runs any more, its server still does.
    const QString folder = left->folder();
    const ConnectionSettings settings = left->settings();
    const auto next = OwnPostgresServer::make();
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_THROW(Database{settings}, DatabaseError);
}
