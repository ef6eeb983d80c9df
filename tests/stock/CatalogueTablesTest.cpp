#include "CatalogueFixture.h"
#include "platform/db/Table.h"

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
