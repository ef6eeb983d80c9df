/*
 * Runs the list, the correction and the restore of the parts counts directly, without forms, on
 * each engine in Engines. The path is the same throughout: ARTVO holds the counts, buildList puts
 * them beside the stock in a scratch table, and applyPartsList writes them to ARTIKEL, records the
 * changes in VoMut and empties ARTVO. Each failure is provoked halfway, by a trigger, a late
 * count, an emptied list or a double key, and the tables must then read as they did before. The
 * list has to be built before it can be applied.
 */
#include "stock/StockCount.h"
#include "stock/StockCountArchive.h"

#include "StocktakingFixture.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/DbError.h"
#include "stock/StockModule.h"
#include "support/ShellEngineFixture.h"

namespace
{

// The list, the correction and the restore on either engine, each in one transaction.
template <class Engine> class StocktakingEnginesTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        for (const auto &[code, stock] : {std::pair{"P1", 10}, std::pair{"P2", 4}, std::pair{"P3", 0}})
            db().exec("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"Voorraad\") "
                      "VALUES (?, 'GAZ', 'Onderdeel', ?)",
                      {code, stock});
        // The key is stored in lower case with a trailing space. It still has to count for article
        // P1 of GAZ, and the list below shows that it does.
        db().exec("INSERT INTO \"ARTVO\" (\"Code\", \"LevKey\", \"Voorraad\") VALUES ('p1 ', 'gaz', 7)");
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    // Puts a result in one text, with spaces between fields and bars between rows, so it can be
    // compared in one line. No rows give an empty text, and a null gives an empty field.
    QString table(const QString &sql)
    {
        QStringList result;
        for (const SqlRow &row : db().select(sql)) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << v.toString();
            result << fields.join(' ');
        }
        return result.join('|');
    }
    QString stock() { return table("SELECT \"Code\", \"Voorraad\" FROM \"ARTIKEL\" ORDER BY \"Code\""); }
    QString list() { return table("SELECT * FROM \"TempVOO\" ORDER BY \"Code\""); }
};
TYPED_TEST_SUITE(StocktakingEnginesTest, Engines, EngineNames);

} // namespace

TYPED_TEST(StocktakingEnginesTest, TheCorrectionSetsEveryStockAndEmptiesTheCountsOrChangesNothing)
{
    if (this->IsSkipped())
        return;
    StockCount::buildList(this->db(), StockCount::parts());
    // After the description come the count, the stock and their difference: 7 - 10 = -3 for P1. P2
    // was not counted and is taken as 0, which gives 0 - 4 = -4.
    EXPECT_EQ(this->list(), "P1 GAZ Onderdeel 7 10 -3|P2 GAZ Onderdeel 0 4 -4|P3 GAZ Onderdeel 0 0 0");
    // The stock of P3 is 0 and stays 0, yet its lock stops the correction: every article in the
    // list is updated, not only those that change. P1 and P2 must then keep 10 and 4.
    lockStock(this->db(), "P3");
    EXPECT_THROW(StockCount::applyPartsList(this->db()), DatabaseError);
    EXPECT_EQ(this->stock(), "P1 10|P2 4|P3 0");
    EXPECT_EQ(this->table("SELECT \"Voorraad\" FROM \"ARTVO\""), "7");
    const char *mutations = "SELECT \"ArtikelCode\", \"LevKey\", \"Soort\", \"Aantal\", \"Prijs\", \"Totaal\", "
                            "\"Omschrijving\" FROM \"VoMut\" ORDER BY \"ArtikelCode\"";
    EXPECT_EQ(this->table(mutations), "");

    // PostgreSQL names a trigger together with its table, SQLite by its name alone. The list is
    // not built again after this, so it must have survived the failed correction.
    this->db().exec(this->db().isPostgres() ? "DROP TRIGGER locked ON \"ARTIKEL\"" : "DROP TRIGGER locked");
    // A price for P1 makes the total of its trace visible: -3 times 2.5 is -7.5. P2 has no price
    // set and gets 0.
    this->db().exec("UPDATE \"ARTIKEL\" SET \"VerkPrys\" = 2.5 WHERE \"Code\" = 'P1'");
    // The result counts the articles in the list, including P3, whose stock did not change.
    EXPECT_EQ(StockCount::applyPartsList(this->db()), 3);
    EXPECT_EQ(this->stock(), "P1 7|P2 0|P3 0");
    EXPECT_EQ(this->table("SELECT COUNT(*) FROM \"ARTVO\""), "0");
    // Every stock the correction changed leaves its trace; an unchanged one leaves none.
    EXPECT_EQ(this->table(mutations), "P1 GAZ Opname -3 2.5 -7.5 Onderdeel|P2 GAZ Opname -4 0 0 Onderdeel");
    StockCount::dropList(this->db(), StockCount::parts());
}

TYPED_TEST(StocktakingEnginesTest, ACountEnteredAfterTheListStopsTheCorrection)
{
    if (this->IsSkipped())
        return;
    // Another workstation counts while the list is shown: emptying the counts would lose its count.
    for (const char *counted :
         {"INSERT INTO \"ARTVO\" (\"Code\", \"LevKey\", \"Voorraad\") VALUES ('P2', 'GAZ', 3)",
          "UPDATE \"ARTVO\" SET \"Voorraad\" = 8"}) {
        // The list is built anew in each round. In the second round it already holds the P2 count
        // of 3 from the first, and the update then changes that count and the one of P1 to 8.
        StockCount::buildList(this->db(), StockCount::parts());
        this->db().exec(counted);
        const QString counts = this->table("SELECT \"Code\", \"Voorraad\" FROM \"ARTVO\" ORDER BY \"Code\"");
        EXPECT_THROW(StockCount::applyPartsList(this->db()), DatabaseError) << counted;
        EXPECT_EQ(this->stock(), "P1 10|P2 4|P3 0") << counted;
        // The late count must still be there after the refusal, next to the ones the list was made
        // from.
        EXPECT_EQ(this->table("SELECT \"Code\", \"Voorraad\" FROM \"ARTVO\" ORDER BY \"Code\""), counts);
    }
    // Made again, the list holds the new counts and is applied.
    StockCount::buildList(this->db(), StockCount::parts());
    EXPECT_EQ(StockCount::applyPartsList(this->db()), 3);
    EXPECT_EQ(this->stock(), "P1 8|P2 8|P3 0");
    StockCount::dropList(this->db(), StockCount::parts());
}

TYPED_TEST(StocktakingEnginesTest, AListLostWithTheConnectionChangesNothing)
{
    if (this->IsSkipped())
        return;
    StockCount::buildList(this->db(), StockCount::parts());
    // A connection renewed after the server was lost has its temporary tables again, empty.
    this->db().dropScratchTable(StockCount::parts().scratchTable);
    // The table exists again but holds no rows. Applying it as it stands would empty the counts
    // without setting a single stock, so an empty list must be refused.
    this->db().createScratchTable(StockCount::scratchTable(StockCount::parts()));
    // Caught by hand because the message matters as well as the type: it has to tell the user to
    // make the list again.
    try {
        StockCount::applyPartsList(this->db());
        ADD_FAILURE() << "an empty list was applied";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(),
                  "Het overzicht is verloren gegaan doordat de verbinding met de databaseserver "
                  "werd verbroken; maak het overzicht opnieuw.");
    }
    EXPECT_EQ(this->stock(), "P1 10|P2 4|P3 0");
    EXPECT_EQ(this->table("SELECT \"Voorraad\" FROM \"ARTVO\""), "7");
    StockCount::dropList(this->db(), StockCount::parts());
}

TYPED_TEST(StocktakingEnginesTest, ARestoreReplacesEveryCountOrNone)
{
    if (this->IsSkipped())
        return;
    // The rows go through the archive format and back before they are restored, so the key with
    // its trailing space is tested in the file as well.
    const QList<StockCount::Row> saved = StockCount::readPartsCounts(this->db());
    const StockCountArchive::Contents read = StockCountArchive::read(StockCountArchive::write(saved));
    ASSERT_TRUE(read.result.ok) << read.result.message.toStdString();
    this->db().exec("INSERT INTO \"ARTVO\" (\"Code\", \"LevKey\", \"Voorraad\") VALUES ('P2', 'GAZ', 1)");
    // The same key twice: the engine refuses the second row, and the first goes with it.
    QList<StockCount::Row> twice = read.rows;
    twice << twice.first();
    EXPECT_THROW(StockCount::replacePartsCounts(this->db(), twice), DatabaseError);
    // P2 was added after the rows were saved and is still here, so the removal of the old counts
    // was undone together with the insert.
    EXPECT_EQ(this->table("SELECT \"Code\", \"Voorraad\" FROM \"ARTVO\" ORDER BY \"Voorraad\""),
              "P2 1|p1  7");
    // The same rows without the double replace everything: P2 disappears and the saved count
    // returns with its key unchanged.
    StockCount::replacePartsCounts(this->db(), read.rows);
    EXPECT_EQ(this->table("SELECT \"Code\", \"LevKey\", \"Voorraad\" FROM \"ARTVO\""), "p1  gaz 7");
}
