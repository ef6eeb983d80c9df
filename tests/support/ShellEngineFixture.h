#pragma once

#include "platform/db/DbTestSupport.h"
#include "shell/ZomDatM.h"
#include "support/ShellFixture.h"


// The throw-away shop of ShellFixture on either engine: on PostgreSQL (ROVENA_TEST_PG) the data
// module works in a schema of its own on the shared server, so parallel tests never meet. An
// engine type with a static server() names a server of its own instead.
template <class Engine> class ShellEngineFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        settings = ConnectionSettings::sqlite(dataFolder());
        if constexpr (Engine::postgres) {
            std::optional<ConnectionSettings> server;
            if constexpr (requires { Engine::server(); })
                server = Engine::server();
            else
                server = testServer();
            if (!server)
                return;
            settings = *server;
            settings.dataFolder = dataFolder(); // as the alias gives it: the settings file, the work folders
            delete RovenaDataModule;
            RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(settings));
            RovenaDataModule->CreateMissingTables();
        }
    }

    void TearDown() override
    {
        ShellFixture::TearDown();
        if (Engine::postgres && !settings.schema.isEmpty()) {
            Database cleanup(settings);
            cleanup.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
        }
    }

    // Another workstation on the same database.
    std::unique_ptr<Database> otherWorkstation() const { return std::make_unique<Database>(settings); }

    ConnectionSettings settings;
};
