/*
 * Checks the demo data that fillPartsDemo adds for parts: stock mutations for the articles whose
 * stock is kept, and the barcode counter. Four articles are set up first, one with stock keeping
 * off, and the generated rows are then judged per article by sums and counts.
 */
#include "stock/PartsStock.h"

#include "PartsStockFixture.h"

namespace
{
class PartsDemoTest : public PartsStockFixture
{
};
} // namespace

TEST_F(PartsDemoTest, MutationRowsForTheArticlesWithStockKeptAndTheBarcodeCounterAfterTheirs)
{
    addArticle("10-2815", "JUN", "Buitenband", "8712340001037", 6, 202);
    addArticle("BB2801", "KRU", "Binnenband", "00000012", -1, 202);
    addArticle("H2001", "HUL", "Binnenband 20", "00000007", 0, 202);
    addArticle("H3001", "HUL", "Spiraalslot", "00000031", 0, 211);
    setArticle("H3001", "HUL", "VoorraadMuteren", 0);
    fillPartsDemo(db());

    const QList<SqlRow> perArticle =
        db().select("SELECT V.\"ArtikelCode\", SUM(V.\"Aantal\"), MAX(A.\"Voorraad\"), SUM(CASE WHEN "
                    "V.\"Soort\" = 'Kassa' THEN 1 "
                    "ELSE 0 END), SUM(CASE WHEN V.\"Soort\" <> 'Kassa' THEN 1 ELSE 0 END), "
                    "MAX(V.\"HfdGroep\") FROM \"VoMut\" V "
                    "JOIN \"ARTIKEL\" A ON A.\"Code\" = V.\"ArtikelCode\" AND A.\"LevKey\" = V.\"LevKey\" "
                    "GROUP BY V.\"ArtikelCode\" ORDER BY V.\"ArtikelCode\"");
    ASSERT_EQ(perArticle.size(), 3); // not the article whose stock is not kept
    for (const SqlRow &r : perArticle) {
        SCOPED_TRACE(r[0].toString().toStdString());
        // Present stock minus the sum of the mutations: a stock of -1 with sales adding up to -3
        // means a start of 2.
        EXPECT_GE(r[2].toInt() - r[1].toInt(), 0); // the stock it started with
        EXPECT_GE(r[3].toInt(), 3);
        EXPECT_EQ(r[4].toInt(), 0); // the invoices' rows come with the demo documents
        EXPECT_EQ(r[5].toInt(), 2);
    }
    // Equal counts mean that no row is older than 28 days.
    EXPECT_EQ(count("VoMut"), db().selectValue("SELECT COUNT(*) FROM \"VoMut\" WHERE \"Datum\" >= ?",
                                               {QDate::currentDate().addDays(-28)})
                                  .toInt());
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"VoMut\" WHERE \"Aantal\" > 0").toInt(),
              1); // one return
    // The 13-digit barcode of 10-2815 is a larger number but leaves the counter alone; "00000031"
    // sets it.
    EXPECT_EQ(iniValue(RovenaIni::OnderdelenBarcode),
              "31"); // the highest in-house barcode, stock kept or not

    const int rows = count("VoMut");
    // A second fill must not add rows to those already there.
    fillPartsDemo(db());
    EXPECT_EQ(count("VoMut"), rows);
}
