#include "app/Modules.h"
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
