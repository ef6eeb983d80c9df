// The table upgrade and the repair on a table of 1,000,000 rows (ROVENA_BENCH_ROWS to change it):
// a field dropped, one added, a text size changed, a case-insensitive index rebuilt; then the
// engine's check, re-index and clean-up. Each against a baseline in the same run, five interleaved
// runs: the upgrade against the bare statements that copy the rows into a table of the new shape,
// the repair against the engine's own check, re-index and clean-up statements. Run:
// build/bench/bench_maintenance (PostgreSQL too when ROVENA_TEST_PG is set).
#include "BenchLimits.h"
#include "Interleaved.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaUpgrade.h"
#include "shell/ReorgDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

int rows()
{
    return qEnvironmentVariableIsEmpty("ROVENA_BENCH_ROWS") ? 1000000 : qEnvironmentVariableIntValue("ROVENA_BENCH_ROWS");
}

TableDef oldDef()
{
    TableDef def;
    def.name = QStringLiteral("UPGBENCH");
    def.fields = {FieldDef::integer("Nummer"), FieldDef::text("Naam", 30), FieldDef::text("Plaats", 25),
                  FieldDef::number("Saldo", "0.00"), FieldDef::text("Oud", 10)};
    def.primaryKey = {QStringLiteral("Nummer")};
    def.indexes = {{QStringLiteral("NaamIdx"), {QStringLiteral("Naam")}, true, false}};
    return def;
}

TableDef newDef()
{
    TableDef def = oldDef();
    def.fields.removeLast();
    def.fields[1].size = 40;
    def.fields.append(FieldDef::text("Nieuw", 10));
    return def;
}

// The old table with its rows, as each run starts.
void fillOld(Database &db)
{
    TableDefs::add(oldDef());
    db.dropTable(QStringLiteral("UPGBENCH"));
    db.dropTable(QStringLiteral("UPGBARE"));
    db.createTable(oldDef());
    const QString series =
        db.isPostgres() ? QStringLiteral("SELECT g FROM generate_series(1, %1) g").arg(rows())
                        : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                         "SELECT g FROM s")
                              .arg(rows());
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO \"UPGBENCH\" (\"Nummer\", \"Naam\", \"Plaats\", \"Saldo\", \"Oud\") "
                           "SELECT g, 'Klant ' || g, 'Plaats ' || (g %% 97), g * 0.25, 'x' FROM (%1) t")
                .arg(series)
                .replace(QStringLiteral("%%"), QStringLiteral("%")));
    tx.commit();
}

double upgrade(Database &db)
{
    fillOld(db);
    TableDefs::add(newDef());
    return Interleaved::seconds([&] {
        Transaction tx(db);
        SchemaUpgrade::rebuild(db, newDef());
        tx.commit();
    });
}

// What any rebuild does bare: a table of the new shape, the rows copied in, the old table gone.
double bareUpgrade(Database &db)
{
    fillOld(db);
    TableDef bare = newDef();
    bare.name = QStringLiteral("UPGBARE");
    return Interleaved::seconds([&] {
        Transaction tx(db);
        db.createTable(bare);
        db.exec(QStringLiteral("INSERT INTO \"UPGBARE\" (\"Nummer\", \"Naam\", \"Plaats\", \"Saldo\") "
                               "SELECT \"Nummer\", \"Naam\", \"Plaats\", \"Saldo\" FROM \"UPGBENCH\""));
        db.dropTable(QStringLiteral("UPGBENCH"));
        tx.commit();
    });
}

// The engine's own statements for the repair's check, re-index and clean-up.
void bareRepair(Database &db)
{
    if (db.isPostgres()) {
        db.exec(QStringLiteral("REINDEX SCHEMA %1").arg(Database::quoteIdentifier(db.settings().schema)));
        for (const SqlRow &t :
             db.select(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")))
            db.exec(QStringLiteral("VACUUM ANALYZE %1").arg(Database::quoteIdentifier(t.value(0).toString())));
        return;
    }
    db.select(QStringLiteral("PRAGMA integrity_check"));
    db.exec(QStringLiteral("REINDEX"));
    db.exec(QStringLiteral("VACUUM"));
    db.select(QStringLiteral("PRAGMA integrity_check"));
}

void run(Database &db, const char *engine)
{
    const std::string name = engine;
    Interleaved::run(QStringLiteral("%1, %2 rows").arg(QLatin1String(engine)).arg(rows()).toUtf8().constData(),
                     {{name + " upgrade", [&] { return upgrade(db); }, [&] { return bareUpgrade(db); },
                       "bare copy into the new shape"},
                      {name + " repair", [&] { return Interleaved::seconds([&] { TReorganiserenDatabaseForm::Herstel(db); }); },
                       [&] { return Interleaved::seconds([&] { bareRepair(db); }); }, "engine's statements"}});
    db.dropTable(QStringLiteral("UPGBENCH"));
    db.dropTable(QStringLiteral("UPGBARE"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {}, ""))
        return 2;
    {
        QTemporaryDir dir;
        Database db(ConnectionSettings::sqlite(dir.path()));
        run(db, "SQLite");
    }
    const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
    if (!pg.isEmpty()) {
        ConnectionSettings settings = ConnectionSettings::postgres(pg);
        settings.schema = QStringLiteral("bench_%1").arg(QRandomGenerator::global()->generate(), 0, 16);
        Database db(settings);
        run(db, "PostgreSQL");
        db.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(settings.schema)));
    }
    return 0;
}
