/*
 * Checks the table cursors handed to forms, the handling of failed posts on SPECIFIC, and the
 * clearing of remembered search values. Cursors come from RovenaDataModule and belong to a QObject
 * made by the test. A key clash is provoked by real posts, while another kind of failure is handed
 * straight to SpecificTablePostError. The search values are globals, so each step starts from what
 * the one before left in them.
 */
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include "platform/db/Table.h"
#include "shell/SpecificPostError.h"
#include "shell/ZomDatM.h"

namespace
{
class DataModuleTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // A cut-down specimen table: the key the post-error rule works on.
        TableDef def;
        def.name = "SPECIFIC";
        def.fields = {FieldDef::text("ArtikelNr", 15), FieldDef::text("LevKey", 3),
                      FieldDef::integer("SpecNr"), FieldDef::text("FrameNr", 20)};
        // Two rows clash only when all three fields agree; addSpecimen keeps the first two fixed,
        // so SpecNr alone decides.
        def.primaryKey = {"ArtikelNr", "LevKey", "SpecNr"};
        // Definitions are reached through static calls and may remain from an earlier test, but
        // the table is created in every SetUp.
        if (!TableDefs::find("SPECIFIC"))
            TableDefs::add(def);
        db().createTable(def);
    }

    void addSpecimen(Table *t, int specNr, const QString &frame)
    {
        t->insert();
        t->field("ArtikelNr").setValue("GAZ100");
        t->field("LevKey").setValue("GAZ");
        t->field("SpecNr").setValue(specNr);
        t->field("FrameNr").setValue(frame);
        t->post();
    }
};
} // namespace

TEST_F(DataModuleTest, EachCallerGetsItsOwnClosedCursorNamedAsTheFile)
{
    QObject owner;
    Table *mine = RovenaDataModule->BedrijfTable(&owner);
    Table *other = RovenaDataModule->BedrijfTable(&owner);
    EXPECT_NE(mine, other);
    EXPECT_FALSE(mine->isActive());
    EXPECT_EQ(mine->parent(), &owner);
    EXPECT_EQ(RovenaDataModule->TweewielersTable(&owner)->tableName(), "2WIELERS");
    EXPECT_EQ(RovenaDataModule->KassaHoofdTable(&owner)->tableName(), "Kassahfd");

    // A filter one form sets stays on its own cursor.
    addCompany(QStringLiteral("Jansen"));
    db().exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\") VALUES (2, 'Pietersen')"));
    mine->open();
    mine->addFilter(QStringLiteral("Naam"), Table::FilterOp::Equal, QStringLiteral("Jansen"));
    // Opened after the filter was set: a filter kept in shared state would leave 1 record here too
    // instead of 2.
    other->open();
    EXPECT_EQ(mine->recordCount(), 1);
    EXPECT_EQ(other->recordCount(), 2);
}

TEST_F(DataModuleTest, TakenSpecimenNumberMovesToTheNextFreeWithoutMessage)
{
    PromptRecorder prompts;
    QObject owner;
    Table *t = RovenaDataModule->SpecificTable(&owner);
    t->open();
    addSpecimen(t, 1, "F1");
    addSpecimen(t, 2, "F2");
    addSpecimen(t, 1, "F3"); // 1 and 2 are taken
    EXPECT_TRUE(prompts.shown().empty());
    // The third post asked for 1, passed 2 and landed on 3. findKey also moves the cursor there,
    // so the FrameNr read next is that row's.
    ASSERT_TRUE(t->findKey({"GAZ100", "GAZ", 3}));
    EXPECT_EQ(t->field("FrameNr").asString(), "F3");
    t->close();
}

TEST_F(DataModuleTest, OtherPostFailureIsRaisedWithItsReasonAndShowsNothing)
{
    // The post runs inside a save's transaction: the form shows the message once that is gone.
    PromptRecorder prompts;
    QObject owner;
    Table *t = RovenaDataModule->SpecificTable(&owner);
    t->open();
    try {
        // Not a key clash, so the handler must throw; if it returned, the next line would fail the
        // test.
        SpecificTablePostError(*t, DatabaseError("Field value required."));
        ADD_FAILURE() << "no error raised";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), "Field value required.\rRecord kan niet worden opgeslagen!!");
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DataModuleTest, ContextVariablesAreClearedByTheirHolders)
{
    LaatsteZoekTekst = "Jansen";
    LaatsteZoekTekst2 = "Utrecht";
    LaatsteZoekSoort = 2;
    ClearRememberedArticleSearch();
    EXPECT_TRUE(LaatsteZoekTekst.isEmpty());
    EXPECT_EQ(LaatsteZoekTekst2, "Utrecht");
    EXPECT_EQ(LaatsteZoekSoort, 2);

    // LaatsteZoekTekst2 and LaatsteZoekSoort still hold Utrecht and 2 from above, so only the
    // first text is filled again before the wider clearing.
    LaatsteZoekTekst = "Jansen";
    InvoerModus = "Normaal";
    ClearRememberedCustomerSearch();
    EXPECT_TRUE(LaatsteZoekTekst.isEmpty() && LaatsteZoekTekst2.isEmpty());
    EXPECT_EQ(LaatsteZoekSoort, 0);
    EXPECT_EQ(InvoerModus, "Normaal");
    ClearContextVariables();
    EXPECT_TRUE(InvoerModus.isEmpty());
}
