#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class AliasTest : public ::testing::Test
{
protected:
    void SetUp() override { EngineSettings::setFilePathForTesting(dir.filePath("config/engine.ini")); }
    // The path is shared by the whole process, so it is cleared before the temporary folder goes
    // and later tests do not look there.
    void TearDown() override { EngineSettings::setFilePathForTesting({}); }
    QTemporaryDir dir;
};

TEST_F(AliasTest, OpensTheSqliteFileInTheAliasFolder)
{
    EngineSettings::Alias alias;
    alias.driver = "SQLITE";
    alias.path = dir.filePath("data");
    EngineSettings::setAlias(alias);
    auto db = Database::openAlias();
    EXPECT_FALSE(db->isPostgres());
    EXPECT_EQ(db->dataFolder(), alias.path);
    EXPECT_TRUE(QFile::exists(QDir(alias.path).filePath("rovena.sqlite")));
    // rollback journal for shared files, also without the sharing setting; WAL only when the
    // machine shares nothing; a commit that survives a power cut
    EXPECT_EQ(db->selectValue("PRAGMA journal_mode").toString(), QString("delete"));
    db.reset();
    EngineSettings::setLocalShare("FALSE");
    db = Database::openAlias();
    EXPECT_EQ(db->selectValue("PRAGMA journal_mode").toString(), QString("wal"));
    // SQLite cannot leave WAL while another connection has the file open, so this one closes
    // before the next opens.
    db.reset();
    EngineSettings::setLocalShare("TRUE");
    db = Database::openAlias();
    EXPECT_EQ(db->selectValue("PRAGMA journal_mode").toString(), QString("delete"));
    // 2 is SQLite's FULL level, which syncs at each commit.
    EXPECT_EQ(db->selectValue("PRAGMA synchronous").toInt(), 2);
    EXPECT_EQ(db->selectValue("PRAGMA foreign_keys").toInt(), 0);
    EXPECT_THROW(Database::openAlias("Bestaatniet"), DatabaseError);
}

TEST(ConnectionTest, FailedPostgresConnectionNamesNoConnectionDetails)
{
    // Nothing normally listens on port 1, so this attempt fails before any login.
    QStringList targets = {"host=127.0.0.1;port=1;database=zzonbekend;user=niemand"};
    if (const QString pg = qEnvironmentVariable("ROVENA_TEST_PG"); !pg.isEmpty()) {
        ConnectionSettings server = ConnectionSettings::postgres(pg);
        // With a real server the attempt gets as far as the login, where the server's own error
        // text could name the user or the database.
        targets
            << QString("host=%1;port=%2;database=zzonbekend;user=niemand").arg(server.host).arg(server.port);
    }
    for (const QString &target : targets) {
        try {
            Database db(ConnectionSettings::postgres(target));
            ADD_FAILURE() << "connected";
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            EXPECT_FALSE(e.message().contains("127.0.0.1")) << e.what();
            EXPECT_FALSE(e.message().contains("niemand")) << e.what();
            EXPECT_FALSE(e.message().contains("zzonbekend")) << e.what();
        }
    }
}
