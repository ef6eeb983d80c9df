/*
 * Checks SaleScratchTable, which copies one sale line into the temporary table TempTab, where it
 * can be edited and written back to the line. The order of calls is AanmakenTempTabel, fill, edits
 * on TempTabel, writeBack and at last VerwijderenTempTabel. The tests follow a complete line
 * through that path, and then one whose brand and booking row cannot be found.
 */
#include "SalesFixture.h"

#include "platform/db/Table.h"
#include "sales/SaleScratch.h"

template <class Engine> class SaleScratchTest : public SalesTest<Engine>
{
protected:
    void SetUp() override
    {
        SalesTest<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->database().exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, ?)", {LongBrand});
    }
    static inline const QString LongBrand = QStringLiteral("Gazelle Nederland Dieren!"); // 25 characters
};
TYPED_TEST_SUITE(SaleScratchTest, Engines, EngineNames);

TYPED_TEST(SaleScratchTest, TheRowCarriesTheLineAndThePrintedNumberAndOnlyAChangedPolicyGoesBack)
{
    Database &db = this->database();
    Line sold = this->bike(1, 1299, "Nieuw", "GZ-1", "GAZ", 2, "FR-1");
    // The policy number the helper put in is removed first, so that the empty one added below is
    // the only entry for that column.
    sold.fields.removeIf([](const auto &f) { return f.first == "Polisnummer"; });
    sold.fields += FieldValues{{"Merk", 3},
                               {"Type", "Orange C7"},
                               {"Slotmerk", "AXA"},
                               {"Slottype", "Defender"},
                               {"Polisnummer", ""}};
    // These are stored with the booking and not among the line's own fields; Groep and Subgroep in
    // the scratch row must come from there.
    sold.booking.mainGroup = 1;
    sold.booking.group = 2;
    sold.booking.subGroup = 6;
    this->save(700, sold);

    SaleScratchTable scratch(db);
    scratch.VerwijderenTempTabel(); // nothing there yet: no failure
    scratch.AanmakenTempTabel();
    scratch.fill(700, 1, 9100); // invoiced now: the documents print the invoice number
    Table &row = *scratch.TempTabel;
    ASSERT_TRUE(row.isActive());
    EXPECT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.field("FactuurNr").asInteger(), 9100);
    EXPECT_EQ(row.field("VolgNr").asInteger(), 1);
    EXPECT_EQ(row.field("ArtikelNr").asString(), "GZ-1");
    EXPECT_EQ(row.field("SpecificatieNr").asInteger(), 2);
    EXPECT_EQ(row.field("FrameNr").asString(), "FR-1");
    EXPECT_EQ(row.field("SlotMerk").asString(), "AXA");
    EXPECT_EQ(row.field("SlotType").asString(), "Defender");
    EXPECT_DOUBLE_EQ(row.field("Prys").asFloat(), 1299);
    // The insurance flag and the cover code are carried over even though the policy number is
    // still empty.
    EXPECT_EQ(row.field("Verzekering").asString(), "J");
    EXPECT_EQ(row.field("Groep").asInteger(), 2);
    EXPECT_EQ(row.field("Subgroep").asInteger(), 6);
    EXPECT_EQ(row.field("MerkOmschrijving").asString(), TestFixture::LongBrand);
    // Brand, separator and type make 25 + 3 + 9 = 37 characters, and none may be cut off.
    EXPECT_EQ(row.field("MerkType").asString(), TestFixture::LongBrand + " / Orange C7");
    EXPECT_EQ(row.field("Polisnummer").asString(), ""); // no policy yet: none is made up
    EXPECT_EQ(row.field("Dekkingscode").asString(), "DEK123456");

    // Another connection (another workstation, or another user on this one) never sees it.
    auto other = this->connect();
    // The select fails because the table does not exist for this connection, although the first
    // one has it filled.
    EXPECT_THROW(other->select("SELECT COUNT(*) FROM \"TempTab\""), DatabaseError);
    SaleScratchTable theirs(*other);
    // Both connections can hold a table of the same name at once: this one is empty while the
    // first still has its row.
    theirs.AanmakenTempTabel();
    EXPECT_EQ(other->selectValue("SELECT COUNT(*) FROM \"TempTab\"").toInt(), 0);

    EXPECT_FALSE(scratch.writeBack()); // nothing changed: the line is left alone
    row.edit();
    row.field("Polisnummer").setValue("P20260042");
    row.post();
    EXPECT_TRUE(scratch.writeBack());
    // The line is still stored under 700, although the scratch row carries 9100, so the write has
    // to reach it by the document number given to fill. The cover code beside it stays as it was.
    EXPECT_EQ(
        db.select("SELECT \"Polisnummer\", \"Dekkingscode\" FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = 700"),
        (QList<SqlRow>{{"P20260042", "DEK123456"}}));
    scratch.VerwijderenTempTabel();
    // This is the connection that made the table, so the error shows it was really dropped and not
    // just out of sight.
    EXPECT_THROW(db.select("SELECT COUNT(*) FROM \"TempTab\""), DatabaseError);
}

TYPED_TEST(SaleScratchTest, ALineWithoutBookingRowOrKnownBrandLeavesThoseFieldsEmpty)
{
    Database &db = this->database();
    // Written directly, the line gets no booking row, and brand 99 is not in MERKEN, where SetUp
    // put only number 3.
    db.exec(
        "INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"Merk\", \"Type\") VALUES (701, 4, 99, 'X')");
    SaleScratchTable scratch(db);
    scratch.AanmakenTempTabel();
    scratch.fill(701, 4, 701);
    Table &row = *scratch.TempTabel;
    // Without a booking row the groups are null, not 0, which could pass for a real group.
    EXPECT_TRUE(row.field("Hoofdgroep").isNull());
    EXPECT_TRUE(row.field("Groep").isNull());
    EXPECT_EQ(row.field("MerkOmschrijving").asString(), "");
    // The separator stays even when there is no brand to put before it.
    EXPECT_EQ(row.field("MerkType").asString(), " / X");
    // A new table for the next line replaces the last one's row.
    scratch.AanmakenTempTabel();
    // The count goes through db because row was taken from the earlier table.
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"TempTab\"").toInt(), 0);
}
