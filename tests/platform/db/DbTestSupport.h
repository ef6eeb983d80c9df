#pragma once

#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The layer's tests run one body on both engines. PostgreSQL comes from ROVENA_TEST_PG;
// in CI a missing server is a failure, elsewhere those tests are skipped.
struct SqliteEngine {
    static constexpr bool postgres = false;
};
struct PostgresEngine {
    static constexpr bool postgres = true;
};

struct EngineNames {
    template <class T> static std::string GetName(int) { return T::postgres ? "PostgreSQL" : "SQLite"; }
};

// The test server with a schema of its own (tests run in parallel against one database), or
// nothing: the running test is then skipped, or failed in CI.
inline std::optional<ConnectionSettings> testServer()
{
    const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
    if (pg.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            [] { FAIL() << "ROVENA_TEST_PG is not set in CI"; }();
        else
            [] { GTEST_SKIP() << "no PostgreSQL server (ROVENA_TEST_PG)"; }();
        return std::nullopt;
    }
    ConnectionSettings settings = ConnectionSettings::postgres(pg);
    settings.schema = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    return settings;
}

template <class Engine> class DbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if constexpr (Engine::postgres) {
            const std::optional<ConnectionSettings> server = testServer();
            if (!server)
                return;
            settings = *server;
        } else {
            ASSERT_TRUE(dir.isValid());
            settings = ConnectionSettings::sqlite(dir.path());
        }
        db = std::make_unique<Database>(settings);
        createTables();
    }

    // The tables a suite works on, made once the connection stands.
    virtual void createTables() {}

    void TearDown() override
    {
        if (db && Engine::postgres && !settings.schema.isEmpty()) {
            db->exec(
                QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
        }
        db.reset();
    }

    std::unique_ptr<Database> connect() { return std::make_unique<Database>(settings); }

    QTemporaryDir dir;
    ConnectionSettings settings;
    std::unique_ptr<Database> db;
};

using Engines = ::testing::Types<SqliteEngine, PostgresEngine>;
