#include "app/Modules.h"
#include "platform/db/OwnObjects.h"
#include "platform/db/SchemaUpgrade.h"
#include "shell/BackupArchive.h"
#include "shell/DataBackup.h"
#include "shell/DumpCheck.h"
#include "support/ShellEngineFixture.h"

#include <QDir>
#include <QProcess>

// What the catalogue tells of a table made from its definition is what the definition gives:
// a new shop has nothing to upgrade, whatever its tables carry (folded copies, generated keys).
template <class Engine> class UpgradeNeedsTest : public ShellEngineFixture<Engine>
{
};
TYPED_TEST_SUITE(UpgradeNeedsTest, Engines, EngineNames);

TYPED_TEST(UpgradeNeedsTest, ANewShopHasNothingToUpgrade)
{
    declareModules();
    Database &db = *RovenaDataModule->RovenaDataBase;
    for (const TableDef &def : TableDefs::all()) {
        db.createTable(def);
        EXPECT_FALSE(SchemaUpgrade::needsUpgrade(db, def)) << def.name.toStdString();
    }
}

// Every table of every subsystem, made and rebuilt as the program makes them, is the program's own:
// the restore, the table upgrade and the repair never refuse a shop's own database.
TYPED_TEST(UpgradeNeedsTest, AShopsOwnTablesAndIndexesAreAllTheProgramsOwn)
{
    declareModules();
    Database &db = *RovenaDataModule->RovenaDataBase;
    for (const TableDef &def : TableDefs::all())
        db.createTable(def);
    for (const TableDef &def : TableDefs::all()) {
        Transaction tx(db);
        SchemaUpgrade::rebuild(db, def);
        tx.commit();
    }
    EXPECT_EQ(OwnObjects::foreign(db).join(", ").toStdString(), "");
    // Its backup passes the restore's checks: the database file on SQLite, the dump's table of
    // contents and script on PostgreSQL (the restore itself refuses the test server's superuser).
    const QString drive = this->dataFolder() + "/../A";
    const QString read = this->dataFolder() + "/../gelezen";
    QDir().mkpath(drive);
    QDir().mkpath(read);
    try {
        BackupArchive::extract(DataBackup::make(this->settings, drive).archive, read);
        if constexpr (TypeParam::postgres) {
            const QString dump = read + "/" + BackupArchive::PostgresDump;
            QProcess list;
            list.start("pg_restore", {"--list", dump});
            ASSERT_TRUE(list.waitForFinished());
            ASSERT_EQ(list.exitCode(), 0);
            EXPECT_EQ(DumpCheck::foreignInList(QString::fromUtf8(list.readAllStandardOutput()),
                                               this->settings.schema)
                          .join(", ")
                          .toStdString(),
                      "");
            QProcess script;
            script.start("pg_restore", {"--no-owner", "--file=-", dump});
            ASSERT_TRUE(script.waitForFinished());
            const QByteArray text = script.readAllStandardOutput();
            ASSERT_TRUE(text.contains("\"KLANT\"")) << text.left(200).toStdString();
            EXPECT_EQ(DumpCheck::foreignInScript(text, this->settings.schema).join(", ").toStdString(), "");
        } else {
            BackupArchive::checkSqlite(read + "/" + BackupArchive::SqliteSnapshot, true);
        }
    } catch (const DataBackup::Failure &f) {
        ADD_FAILURE() << f.message.toStdString();
    } catch (const BackupArchive::Failure &f) {
        ADD_FAILURE() << f.message.toStdString();
    }
}
