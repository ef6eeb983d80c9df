// Makes the benchmarks' shop data set (ShopDataSet.h) where it is missing or of another version,
// on SQLite and, with ROVENA_TEST_PG set, on PostgreSQL, and prints the rows of its big tables.
//   shop_dataset            make what is missing
//   shop_dataset --remake   make both again
#include "BenchLimits.h"
#include "ShopDataSet.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!BenchLimits::argumentsKnown(argc, argv, {"--remake"}, "[--remake]"))
        return 2;
    try {
        declareModules();
        if (argc > 1 && std::strcmp(argv[1], "--remake") == 0) {
            QFile::remove(ShopDataSet::Detail::sqliteFolder() + QStringLiteral("/dataset.version"));
            const QString pg = qEnvironmentVariable("ROVENA_TEST_PG");
            if (!pg.isEmpty())
                Database(ConnectionSettings::postgres(pg))
                    .exec(QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = '%1') THEN "
                                         "COMMENT ON SCHEMA %1 IS NULL; END IF; END $$")
                              .arg(ShopDataSet::Detail::postgresSchema()));
        }
        for (const bool postgres : {false, true}) {
            Database *db = ShopDataSet::database(postgres);
            if (!db) {
                std::printf("PostgreSQL: no server (ROVENA_TEST_PG)\n");
                continue;
            }
            std::printf("%s: %s\n", postgres ? "PostgreSQL" : "SQLite",
                        qPrintable(postgres ? db->settings().schema : db->dataFolder()));
            for (const QString &table : ShopDataSet::Detail::bigTables() + QStringList{"2WIELERS"})
                std::printf("  %-10s %9d\n", qPrintable(table),
                            db->selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(table))).toInt());
        }
        ShopDataSet::close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "shop data set: %s\n", e.what());
        return 1;
    }
    return 0;
}
