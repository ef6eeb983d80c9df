/*
 * Checks on both engines how a shared PresenceClaim and a SoleUse built on it shut each other out.
 * Claims coexist, a SoleUse is acquired only when no other claim stands, and a claim made while
 * one is held throws DatabaseError. A second connection in the same process plays the other
 * program, and scopes decide when each claim ends.
 */
#include "platform/db/SoleUse.h"
#include "platform/db/DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QThread>

template <class Engine> class SoleUseTest : public DbTest<Engine>
{
};
TYPED_TEST_SUITE(SoleUseTest, Engines, EngineNames);

TYPED_TEST(SoleUseTest, AStepRunsOnlyAloneAndAProgramCannotStartDuringIt)
{
    PresenceClaim mine(*this->db);
    {
        auto other = this->connect();
        PresenceClaim theirs(*other); // shared claims live side by side
        // A refusal is no exception: acquired() reports it, and the claim underneath stays shared.
        SoleUse refused(mine);
        EXPECT_FALSE(refused.acquired());
        EXPECT_FALSE(mine.isExclusive());
    }
    {
        SoleUse sole(mine);
        ASSERT_TRUE(sole.acquired());
        auto late = this->connect();
        try {
            PresenceClaim starting(*late);
            ADD_FAILURE() << "a program started during a maintenance step";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), PresenceClaim::startRefusedMessage());
        }
    }
    // The step is over: programs start again, and the step would be refused once more.
    auto again = this->connect();
    PresenceClaim starting(*again);
    EXPECT_FALSE(SoleUse(mine).acquired());
}

TYPED_TEST(SoleUseTest, AClaimEndsWithItsProgram)
{
    PresenceClaim mine(*this->db);
    {
        auto other = this->connect();
        auto theirs = std::make_unique<PresenceClaim>(*other);
        EXPECT_FALSE(SoleUse(mine).acquired());
        // The connection closes before the claim object goes, so the claim's destructor runs on a
        // connection that is already closed.
        other->close(); // a workstation that went away without a word
        theirs.reset();
    }
    // A server notices a closed session a moment later.
    bool acquired = false;
    // At most 200 tries with 25 ms between them, so about five seconds before the test fails.
    for (int i = 0; i < 200 && !acquired; ++i) {
        acquired = SoleUse(mine).acquired();
        if (!acquired)
            QThread::msleep(25);
    }
    EXPECT_TRUE(acquired);
}

TYPED_TEST(SoleUseTest, APresenceFileThatCannotBeOpenedIsToldInDutch)
{
    if (this->db->isPostgres())
        GTEST_SKIP() << "the server holds the claims";
    const QString file = PresenceClaim::presenceFile(this->db->dataFolder());
    // The file goes first, because mkpath() cannot make a folder where a file of that name stands.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    try {
        PresenceClaim claim(*this->db);
        ADD_FAILURE() << "a claim was taken without its file";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Het bestand %1 kan niet worden geopend: er staat een map met die naam.")
                      .arg(QDir::toNativeSeparators(file)));
    }
}
