#include "CatalogueFixture.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "stock/Catalogue.h"
#include "stock/PartsStock.h"

// Both tables are keyed by the supplier's code and the supplier key together.
TEST_F(CatalogueFixture, CatalogueAndArticlesAreKeyedByCodeAndSupplierAndShowMoneyWithTwoDecimals)
{
    addCatalogueRow("B100", "JUN", "Buitenband 28 x 1 5/8", "", 17.5, 9.25);
    addCatalogueRow("B100", "KRU", "Buitenband 28 x 1 5/8");
    EXPECT_THROW(addCatalogueRow("B100", "JUN", "Dubbel"), KeyViolation);
    addArticle("B100", "JUN", "Buitenband 28 x 1 5/8");
    addArticle("B100", "KRU", "Buitenband 28 x 1 5/8");
    EXPECT_THROW(addArticle("B100", "KRU", "Dubbel"), KeyViolation);

    Table catalogue(db(), QStringLiteral("Catalogi"));
    catalogue.open();
    ASSERT_TRUE(catalogue.findKey({"B100", "JUN"}));
    EXPECT_EQ(catalogue.field("VerkoopPrijs").displayText(), "17,50");
    EXPECT_EQ(catalogue.field("InkoopPrijs").displayText(), "9,25");
    // The look-ups pick their indexes by field name.
    for (const char *index : {"Omschrijving", "Barcode"})
        EXPECT_NO_THROW(catalogue.setIndexName(QString::fromLatin1(index))) << index;
    Table articles(db(), QStringLiteral("ARTIKEL"));
    articles.open();
    for (const char *index : {"Omschryving", "Artikel_Barcode", "SubGroep"})
        EXPECT_NO_THROW(articles.setIndexName(QString::fromLatin1(index))) << index;
}

TEST_F(CatalogueFixture, DemoShopHasFourWholesalersCataloguesAndPartsInStock)
{
    writeDeliveredMainGroups(db());
    fillMasterDataDemo(db());
    fillCatalogueDemo(db());
    EXPECT_EQ(count("Catalogi"), 40);
    EXPECT_EQ(count("ARTIKEL"), 20);
    // Every row's supplier key names a demo supplier; every article is in a parts subgroup.
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"Catalogi\" c JOIN \"LEVERAN\" l ON l.\"LevKey\" = c.\"LevKey\"")
                  .toInt(),
              40);
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"ARTIKEL\" a JOIN \"SUBGROEP\" s ON s.\"Subgroepnr\" = "
                               "a.\"SubGroep\" AND s.\"Groepnr\" = a.\"Groep\" AND s.\"Hoofdgroepnr\" = 2")
                  .toInt(),
              20);
    EXPECT_GT(db().selectValue("SELECT COUNT(*) FROM \"Catalogi\" WHERE \"NaarVoorraad\" = 'J'").toInt(), 0);
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"ARTIKEL\" WHERE \"Voorraad\" < 0").toInt(), 1);
    fillCatalogueDemo(db()); // a second time adds nothing
    EXPECT_EQ(count("ARTIKEL"), 20);
    // "Barcode genereren" goes on after the highest in-house barcode of the demo articles.
    fillPartsDemo(db());
    EXPECT_EQ(IniFile(iniPath()).readString("ONDERDELEN", "BARCODE"), "8");
}
