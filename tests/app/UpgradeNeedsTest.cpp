#include "app/Modules.h"
#include "platform/db/OwnObjects.h"
#include "platform/db/SchemaUpgrade.h"
#include "support/ShellEngineFixture.h"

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
    for (const char *rebuilt : {"BEDRIJF", "TEKST"}) {
        Transaction tx(db);
        SchemaUpgrade::rebuild(db, *TableDefs::find(QLatin1String(rebuilt)));
        tx.commit();
    }
    EXPECT_EQ(OwnObjects::foreign(db).join(", ").toStdString(), "");
}
