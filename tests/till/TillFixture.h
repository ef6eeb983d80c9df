#pragma once

#include "platform/db/DbTestSupport.h"
#include "sales/DocumentRows.h"
#include "support/ShellEngineFixture.h"
#include "till/TillModule.h"

#include <QDate>

// A throw-away shop with the till's tables, on either engine.
template <class Engine> class TillFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        TillModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        RovenaDataModule->CreateMissingTables();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return db()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Database::quoteIdentifier(table), where),
                         params)
            .toInt();
    }
};

using Engines = ::testing::Types<SqliteEngine, PostgresEngine>;
