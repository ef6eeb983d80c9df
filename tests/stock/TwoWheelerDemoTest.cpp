/*
 * Fills the two-wheeler demo twice and then queries the tables, so rows doubled by the second run
 * would show in the exact counts, and stock that disagrees with the bikes in the comparison.
 */
#include "StockFixture.h"
#include "stock/TwoWheelerStock.h"

namespace
{
class TwoWheelerDemoTest : public StockFixture
{
};
} // namespace

// The demo shop keeps the stock's rules: Aantal counts the bikes, which are numbered from 1.
TEST_F(TwoWheelerDemoTest, TheDemoStockKeepsAantalEqualToTheBikes)
{
    fillTwoWheelerDemo(db());
    fillTwoWheelerDemo(db()); // a second run leaves the rows alone
    EXPECT_EQ(count("2WIELERS"), 16);
    // Bikes belong to an article by number and supplier key together; the query counts articles
    // whose quantity differs, so 0 means all agree.
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"2WIELERS\" w WHERE \"Aantal\" <> (SELECT COUNT(*) FROM "
                               "\"SPECIFIC\" s WHERE s.\"ArtikelNr\" = w.\"ArtikelNr\" AND s.\"LevKey\" = w.\"LevKey\")")
                  .toInt(),
              0);
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"FrameNr\" = '~'").toInt(), 1);
    EXPECT_GE(db().selectValue("SELECT COUNT(*) FROM \"2WIELERS\" WHERE \"Aantal\" < \"Minimum\"").toInt(), 3);
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"2WIELERS\" WHERE \"GroepNr\" = 2").toInt(), 2);
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"2WIELERS\" WHERE \"LevKey\" = 'INR' AND "
                               "\"Artikelsoort\" = 'Gebruikt'")
                  .toInt(),
              1);
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"BESTEL\" WHERE \"Open\" = 'Ja'").toInt(), 2);
    // With bikes 1 and 2 present, the next gets 3.
    EXPECT_EQ(nextSpecimenNumber(db(), "GZ-ORANGE-C7", "GAZ"), 3);
}
