/*
 * Checks the number given to a new bike against rows put straight into SPECIFIC, counted per
 * article number and supplier key together.
 */
#include "StockFixture.h"
#include "stock/TwoWheelerStock.h"

namespace
{
class SpecimenNumberTest : public StockFixture
{
};
} // namespace

TEST_F(SpecimenNumberTest, TheNextBikeTakesTheHighestNumberOfItsArticlePlusOne)
{
    addArticle("A1", "GAZ", 0);
    EXPECT_EQ(nextSpecimenNumber(db(), "A1", "GAZ"), 1);
    addBike("A1", "GAZ", 1);
    addBike("A1", "GAZ", 4);
    addBike("A1", "BAT", 300); // another supplier's article of the same number
    addBike("A2", "GAZ", 200);
    // The free numbers 2 and 3 are not refilled: 4 + 1 = 5.
    EXPECT_EQ(nextSpecimenNumber(db(), "A1", "GAZ"), 5);
    EXPECT_EQ(nextSpecimenNumber(db(), "A1", "BAT"), 301);
    db().exec("DELETE FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1' AND \"LevKey\" = 'GAZ'");
    EXPECT_EQ(nextSpecimenNumber(db(), "A1", "GAZ"), 1);
}
