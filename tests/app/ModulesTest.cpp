#include "app/Modules.h"
#include "platform/db/TableDef.h"
#include "shell/MenuRegistry.h"

#include <QStringList>
#include <gtest/gtest.h>

// The menu items that open a form nobody has built yet, as the program wires them. A form, once
// built, is registered in its subsystem's module file and its line goes off this list.
TEST(Modules, TheMenuItemsStillUnbuiltAreExactlyThese)
{
    declareModules();
    const QStringList expected = {};
    const QStringList unwired = MenuRegistry::unwiredItems();
    EXPECT_EQ(unwired, expected) << "still unbuilt:\n  " << unwired.join("\n  ").toStdString();
}

TEST(Modules, DeclaringTwiceDeclaresEveryTableAndOpenerOnce)
{
    declareModules();
    const QList<TableDef> tables = TableDefs::all();
    const QStringList unwired = MenuRegistry::unwiredItems();
    declareModules();
    EXPECT_EQ(TableDefs::all().size(), tables.size());
    EXPECT_EQ(MenuRegistry::unwiredItems(), unwired);
    for (const char *table : {"BEDRIJF", "TOEGANG", "PERSONL", "SYSTEEM", "FACTLAY", "TEKST"})
        EXPECT_NE(TableDefs::find(QString::fromLatin1(table)), nullptr) << table;
}
