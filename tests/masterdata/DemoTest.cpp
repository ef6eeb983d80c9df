#include "MasterDataFixture.h"
#include "shell/SystemNumbers.h"

// What a new data folder and the demo shop start with.
TEST_F(MasterDataFixture, NewShopsGetTheMainGroupsAndTheDemoItsMasterData)
{
    // Start-up makes no ledger table: a shop without one keeps the subgroups without accounts.
    EXPECT_FALSE(db().tableExists(QStringLiteral("GrbRek")));
    writeDeliveredMainGroups(db()); // a second time changes nothing
    EXPECT_EQ(db().select(QStringLiteral("SELECT \"Nummer\", \"Naam\" FROM \"HFDGROEP\" ORDER BY \"Nummer\"")),
              (QList<SqlRow>{{1, "Tweewielers"}, {2, "Onderdelen en accessoires"}, {3, "Werkplaats"}}));

    createLedgerTable();
    fillMasterDataDemo(db());
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(DISTINCT \"Hoofdgroep\") FROM \"GROEP\"")).toInt(), 3);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SUBGROEP\" s JOIN \"GROEP\" g ON "
                                              "g.\"Nummer\" = s.\"Groepnr\" AND g.\"Hoofdgroep\" = s.\"Hoofdgroepnr\""))
                  .toInt(),
              count(QStringLiteral("SUBGROEP")));
    EXPECT_EQ(count(QStringLiteral("GrbRek")), count(QStringLiteral("SUBGROEP")));
    EXPECT_EQ(count(QStringLiteral("MERKEN")), 10);
    EXPECT_EQ(count(QStringLiteral("LEVERAN")), 9);
    EXPECT_EQ(count(QStringLiteral("SLOTEN")), 12);
    fillMasterDataDemo(db());
    EXPECT_EQ(count(QStringLiteral("MERKEN")), 10);
}

// Every demo customer's postcode finds its own place, and the next new customer comes after them.
TEST_F(MasterDataFixture, DemoCustomersHaveTheirPlacesAndTheCounterFollowsThem)
{
    addCompany();
    db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"KlantNr\") VALUES (0)"));
    fillMasterDataDemo(db());
    EXPECT_EQ(count(QStringLiteral("KLANT")), 30);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"KLANT\" k WHERE NOT EXISTS (SELECT 1 FROM "
                                              "\"PLAATS\" p WHERE p.\"Plaats\" = k.\"Plaats\" AND p.\"Postcode\" = "
                                              "(SELECT MIN(q.\"Postcode\") FROM \"PLAATS\" q WHERE q.\"Postcode\" >= "
                                              "CAST(SUBSTR(k.\"Pc\", 1, 4) AS INTEGER)))"))
                  .toInt(),
              0);
    EXPECT_EQ(takeNextNumber(db(), SystemCounters::Customer), 31);
}
