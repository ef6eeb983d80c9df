// The table upgrade and the repair on a table of 1,000,000 rows (ROVENA_BENCH_ROWS to change it):
// a field dropped, one added, a text size changed, a case-insensitive index rebuilt; then the
// engine's check, re-index and clean-up. Run: build/bench/bench_maintenance (PostgreSQL too when
// ROVENA_TEST_PG is set). Prints the seconds each step took.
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

void run(Database &db, const char *engine)
{
    db.dropTable(QStringLiteral("UPGBENCH"));
    db.createTable(oldDef());
    const QString series =
        db.isPostgres() ? QStringLiteral("SELECT g FROM generate_series(1, %1) g").arg(rows())
                        : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %1) "
                                         "SELECT g FROM s")
                              .arg(rows());
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO \"UPGBENCH\" (\"Nummer\", \"Naam\", \"Plaats\", \"Saldo\", \"Oud\") "
                               "SELECT g, 'Klant ' || g, 'Plaats ' || (g %% 97), g * 0.25, 'x' FROM (%1) t")
                    .arg(series)
                    .replace(QStringLiteral("%%"), QStringLiteral("%")));
        tx.commit();
    }
    TableDefs::add(newDef());
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(db);
        SchemaUpgrade::rebuild(db, newDef());
        tx.commit();
    }
    const double upgrade = timer.elapsed() / 1000.0;
    timer.restart();
    const QString message = TReorganiserenDatabaseForm::Herstel(db);
    const double repair = timer.elapsed() / 1000.0;
    std::printf("%s, %d rows: upgrade %.1f s, repair %.1f s (%s)\n", engine, rows(), upgrade, repair,
                qPrintable(message.section(u'\r', 0, 0)));
    if (!db.isPostgres()) {
        // Where the repair's time goes.
        for (const QString &step : {QStringLiteral("PRAGMA integrity_check"), QStringLiteral("REINDEX"),
                                    QStringLiteral("VACUUM")}) {
            timer.restart();
            db.select(step);
            std::printf("  %s: %.1f s\n", qPrintable(step), timer.elapsed() / 1000.0);
        }
    }
    db.dropTable(QStringLiteral("UPGBENCH"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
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
