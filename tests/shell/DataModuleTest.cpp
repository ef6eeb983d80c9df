#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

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
        def.primaryKey = {"ArtikelNr", "LevKey", "SpecNr"};
        if (!TableDefs::find("SPECIFIC"))
            TableDefs::add(def);
        db().createTable(def);
    }

    void addSpecimen(int specNr, const QString &frame)
    {
        Table *t = RovenaDataModule->SpecificTable;
        t->insert();
        t->field("ArtikelNr").setValue("GAZ100");
        t->field("LevKey").setValue("GAZ");
        t->field("SpecNr").setValue(specNr);
        t->field("FrameNr").setValue(frame);
        t->post();
    }
};
} // namespace

TEST_F(DataModuleTest, TablesAreClosedAndNamedAsTheFiles)
{
    EXPECT_FALSE(RovenaDataModule->KlantTable->isActive());
    EXPECT_EQ(RovenaDataModule->TweewielersTable->tableName(), "2WIELERS");
    EXPECT_EQ(RovenaDataModule->KassaHoofdTable->tableName(), "Kassahfd");
    EXPECT_EQ(RovenaDataModule->BedrijfDS->DataSet, RovenaDataModule->BedrijfTable);
}

TEST_F(DataModuleTest, TakenSpecimenNumberMovesToTheNextFreeWithoutMessage)
{
    PromptRecorder prompts;
    Table *t = RovenaDataModule->SpecificTable;
    t->open();
    addSpecimen(1, "F1");
    addSpecimen(2, "F2");
    addSpecimen(1, "F3"); // 1 and 2 are taken
    EXPECT_TRUE(prompts.shown().empty());
    ASSERT_TRUE(t->findKey({"GAZ100", "GAZ", 3}));
    EXPECT_EQ(t->field("FrameNr").asString(), "F3");
    t->close();
}

TEST_F(DataModuleTest, OtherPostFailureShowsTheEngineMessageOnceAndAborts)
{
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "");
    Table *t = RovenaDataModule->SpecificTable;
    t->open();
    const auto action = TRovenaDataModule::SpecificTablePostError(*t, DatabaseError("Field value required."));
    EXPECT_EQ(action, Table::PostErrorAction::Abort);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "Field value required.\rRecord kan niet worden opgeslagen!!");
    t->close();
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

    LaatsteZoekTekst = "Jansen";
    InvoerModus = "Normaal";
    ClearRememberedCustomerSearch();
    EXPECT_TRUE(LaatsteZoekTekst.isEmpty() && LaatsteZoekTekst2.isEmpty());
    EXPECT_EQ(LaatsteZoekSoort, 0);
    EXPECT_EQ(InvoerModus, "Normaal");
    ClearContextVariables();
    EXPECT_TRUE(InvoerModus.isEmpty());
}
