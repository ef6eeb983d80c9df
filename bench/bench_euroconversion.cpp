// The euro conversion on a shop with 100,000 invoices (ROVENA_BENCH_ROWS to change it): three
// booking lines, a part line and a payment per invoice, 10,000 parts and 2,000 two-wheelers.
// Run: build/bench/bench_euroconversion (PostgreSQL too when ROVENA_TEST_PG is set). Prints the
// seconds the whole conversion took, from " &Start conversie" to the closed window.
#include "BenchLimits.h"
#include "app/Modules.h"
#include "platform/db/Database.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "shell/Euroconv.h"
#include "shell/ZomDatM.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

// An unset or empty variable gives 100,000; a value that is not a number comes back from Qt as 0.
int invoices()
{
    return qEnvironmentVariableIsEmpty("ROVENA_BENCH_ROWS") ? 100000 : qEnvironmentVariableIntValue("ROVENA_BENCH_ROWS");
}

// Says yes to the question; shows every other text.
class Yes : public PromptHandler
{
public:
    void message(Prompts::Kind, const QString &text) override { std::printf("  message: %s\n", qPrintable(text)); }
    bool yesNo(const QString &) override { return true; }
    Prompts::Answer yesNoCancel(const QString &) override { return Prompts::Answer::Yes; }
    bool okCancel(const QString &) override { return true; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
};

// A query yielding one column g with 1 to n, which the expressions in fill() build their values
// from. SQLite gets a recursive query: for n = 3 it starts at 1, adds 2 and 3, and stops because 3
// < 3 fails.
QString series(Database &db, int n)
{
    return db.isPostgres() ? QStringLiteral("SELECT g FROM generate_series(1, %1) g").arg(n)
                           : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                            "SELECT g FROM s")
                                 .arg(n);
}

// The amounts agree with each other: three FACTRGL lines of 25 make the 75 that stands in both
// FACTUUR and BETAAL. The tables must exist already.
void fill(Database &db)
{
    const int n = invoices();
    Transaction tx(db);
    // The expressions in select must follow the column order in head. With rows = 2, "g, 75"
    // inserts (1, 75) and (2, 75).
    const auto insert = [&](const QString &head, const QString &select, int rows) {
        db.exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM (%3) t").arg(head, select, series(db, rows)));
    };
    insert(QStringLiteral("\"FACTUUR\" (\"Nummer\", \"Bedrag\", \"UurTarief\", \"Korting_Materiaal\")"),
           QStringLiteral("g, 75, 55, 0"), n);
    for (int line = 1; line <= 3; ++line)
        insert(QStringLiteral("\"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Prijs\", \"InkoopPrijs\", \"Korting\")"),
               QStringLiteral("g, %1, 25, 12.5, 0").arg(line), n);
    insert(QStringLiteral("\"BETAAL\" (\"FactuurNr\", \"Bedrag\")"), QStringLiteral("g, 75"), n);
    insert(QStringLiteral("\"RGLONDER\" (\"FactuurNr\", \"VolgNr\", \"Prys\", \"InkoopPrys\")"),
           QStringLiteral("g, 1, 25, 12.5"), n);
    // Codes run from A1 to A10000; this count and the one below stay the same whatever
    // ROVENA_BENCH_ROWS says.
    insert(QStringLiteral("\"ARTIKEL\" (\"Code\", \"LevKey\", \"VerkPrys\", \"Inkoopprijs1\")"),
           QStringLiteral("'A' || g, 'HH', 10, 5"), 10000);
    insert(QStringLiteral("\"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Inkoopprys\", \"Verkoopprys\")"),
           QStringLiteral("'T' || g, 'GAZ', 1000, 1500"), 2000);
    db.exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"Uurtarief\") VALUES (1, 55)"));
    tx.commit();
}

void run(std::unique_ptr<Database> database, const char *engine)
{
    // The module takes over the database; db below is only a reference into it and ends with the
    // module.
    RovenaDataModule = new TRovenaDataModule(std::move(database));
    RovenaDataModule->CreateMissingTables();
    Database &db = *RovenaDataModule->RovenaDataBase;
    fill(db);
    auto form = ModalForms::create<TEuroConversieForm>();
    // Started after the filling and the creation of the form, so neither counts. click() calls
    // directly connected slots before it returns, so the time read afterwards includes their work.
    QElapsedTimer timer;
    timer.start();
    form->StartBitBtn->click();
    std::printf("%s, %d invoices: conversion %.1f s\n", engine, invoices(), timer.elapsed() / 1000.0);
    // The form goes first, while the data module still exists.
    form.reset();
    delete RovenaDataModule;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {}, ""))
        return 2;
    declareModules();
    Yes yes;
    // The handler is a local object, so it is unset again before main returns.
    Prompts::setHandler(&yes);
    QTemporaryDir dir;
    // Settings and data live in the temporary folder, which is deleted with dir at the end.
    EngineSettings::setFilePathForTesting(dir.path() + QStringLiteral("/engine.ini"));
    EngineSettings::Alias alias;
    alias.driver = QStringLiteral("SQLITE");
    alias.path = dir.path() + QStringLiteral("/data");
    QDir().mkpath(alias.path);
    EngineSettings::setAlias(alias);
    run(std::make_unique<Database>(ConnectionSettings::sqlite(alias.path)), "SQLite");

    const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
    if (!pg.isEmpty()) {
        // Both runs share this folder; an ini file left in it must not carry over into the
        // PostgreSQL run.
        QFile::remove(QDir(alias.path).filePath(QStringLiteral("rovena.ini")));
        ConnectionSettings settings = ConnectionSettings::postgres(pg);
        // A random number in hexadecimal, 255 giving bench_ff, keeps this run's tables apart from
        // other schemas.
        settings.schema = QStringLiteral("bench_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        settings.dataFolder = alias.path;
        run(std::make_unique<Database>(settings), "PostgreSQL");
        // run() has deleted its module by now, so a new connection drops the schema, and CASCADE
        // takes its tables along.
        Database cleanup(settings);
        cleanup.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
    }
    Prompts::setHandler(nullptr);
    return 0;
}
