/*
 * Sets up an empty shop with the tables of the till and of the modules it sells from. SetUp()
 * declares the modules, runs the shell fixture's own set-up and then creates the missing tables;
 * the helpers insert and count rows directly, without going through the till's code. A derived
 * fixture calls this SetUp() before it adds settings or rows of its own.
 */
#pragma once

#include "masterdata/MasterDataModule.h"
#include "platform/db/DbTestSupport.h"
#include "platform/db/RowWriter.h"
#include "sales/SalesModule.h"
#include "shell/Passwords.h"
#include "stock/StockModule.h"
#include "support/ShellEngineFixture.h"
#include "till/TillModule.h"

#include <QDate>

// A throw-away shop with the till's tables, on either engine.
template <class Engine> class TillFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        // The groups, articles and invoices the till sells from.
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        TillModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        // GoogleTest only records a skip or a fatal failure and the base SetUp() still returns, so
        // without this check the tables would be created on a data module that may not be ready.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        RovenaDataModule->CreateMissingTables();
    }
    // Usable only after SetUp(), as it goes through the global data module.
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    // A staff row; an empty password leaves the row without a stored hash.
    void addStaff(int nummer, const QString &naam, QString password = {})
    {
        FieldValues values{{QStringLiteral("Nummer"), nummer}, {QStringLiteral("Naam"), naam}};
        if (!password.isEmpty())
            values.append({QStringLiteral("Paswoord"), Passwords::hash(password)});
        RowWriter::insert(db(), QStringLiteral("PERSONL"), values);
    }
    void addSession(const QDate &datum, int kassaNr, const QString &status, double start, double eind)
    {
        RowWriter::insert(db(), QStringLiteral("KasSaldo"),
                          {{QStringLiteral("Datum"), datum},
                           {QStringLiteral("KassaNr"), kassaNr},
                           {QStringLiteral("Status"), status},
                           {QStringLiteral("StartSaldo"), start},
                           {QStringLiteral("EindSaldo"), eind}});
    }

    // The table name is quoted, but `where` enters the SQL as it stands, so values belong in
    // params. The default condition counts the whole table.
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return db()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Database::quoteIdentifier(table), where),
                         params)
            .toInt();
    }
};

using Engines = ::testing::Types<SqliteEngine, PostgresEngine>;
