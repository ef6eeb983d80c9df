/*
 * Tests the maintenance and look-up forms for work codes, and the demo data of the workshop. The
 * form tests start with an empty CODERING table, type and click through the form drivers, announce
 * expected prompts to a PromptRecorder and then check the table or the form. The demo tests fill a
 * database with demo data and query it directly. Both fixtures declare their modules before they
 * call the base SetUp, and add data after it.
 */
#include "workshop/OndCod.h"
#include "workshop/ZknCod.h"

#include "masterdata/MasterDataDemo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/LineDialogFixture.h"
#include "sales/SalesModule.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "workshop/WorkshopModule.h"

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{

class WorkCodesTest : public LineDialogFixture
{
protected:
    void SetUp() override
    {
        WorkshopModule::declare();
        LineDialogFixture::SetUp();
    }
    // Subgroup and time are fixed. Bound parameters let a description such as 't Zadel through
    // unescaped.
    void addCode(int code, const QString &omschrijving)
    {
        db().exec(QStringLiteral("INSERT INTO \"CODERING\" (\"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\") "
                                 "VALUES (?, 16, ?, 10)"),
                  {code, omschrijving});
    }
};

class WorkshopDemoTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        StockModule::declare();
        SalesModule::declare();
        WorkshopModule::declare();
        MasterDataFixture::SetUp();
        fillMasterDataDemo(db());
        fillStockDemo(db());
        fillSalesDemo(db());
        fillWorkshopDemo(db());
    }
};

} // namespace

TEST_F(WorkshopDemoTest, DemoCodesAreFixedPriceAndTimedJobsOnWorkshopSubgroups)
{
    // Left joins keep a code whose subgroup or group is missing; its columns are then null, read
    // as 0 and fail the check on 3. An inner join would drop such a row unnoticed.
    const QList<SqlRow> codes = db().select(QStringLiteral(
        "SELECT C.\"Tarief\", S.\"Hoofdgroepnr\", G.\"Hoofdgroep\" FROM \"CODERING\" C "
        "LEFT JOIN \"SUBGROEP\" S ON S.\"Subgroepnr\" = C.\"Subgroep\" "
        "LEFT JOIN \"GROEP\" G ON G.\"Nummer\" = S.\"Groepnr\""));
    EXPECT_GE(codes.size(), 12);
    int fixed = 0;
    for (const SqlRow &code : codes) {
        EXPECT_EQ(code[1].toInt(), 3);
        EXPECT_EQ(code[2].toInt(), 3);
        fixed += code[0].toDouble() != 0 ? 1 : 0;
    }
    EXPECT_GT(fixed, 0);
    EXPECT_LT(fixed, codes.size());
}

TEST_F(WorkshopDemoTest, DemoRepairsArePlannedAroundTodayWithBothKindsOfLinesAndOneIsACreditedNote)
{
    const QDate today = QDate::currentDate();
    QList<QDate> planned;
    // Subqueries count the lines per order; joining both line tables would multiply their rows
    // with each other.
    for (const SqlRow &order : db().select(QStringLiteral(
             "SELECT F.\"DatumGereed\", (SELECT COUNT(*) FROM \"RGLWERKP\" W WHERE W.\"FactuurNr\" = F.\"Nummer\"), "
             "(SELECT COUNT(*) FROM \"RGLONDER\" O WHERE O.\"FactuurNr\" = F.\"Nummer\") FROM \"FACTUUR\" F "
             "WHERE F.\"Soort\" = 'Particulier' AND F.\"Status\" = 0 ORDER BY F.\"DatumGereed\""))) {
        planned << Database::fromDb(FieldDef::date(QStringLiteral("DatumGereed")), order[0]).toDate();
        EXPECT_GE(order[1].toInt(), 1);
        EXPECT_GE(order[2].toInt(), 1);
    }
    EXPECT_EQ(planned, (QList<QDate>{today.addDays(-1), today, today.addDays(1)}));
    // The note and its credit note, which has the negated total and no payment row.
    const QList<SqlRow> notes = db().select(QStringLiteral(
        "SELECT \"Nummer\", \"Bedrag\", \"GecrediteerdeFactuur\" FROM \"FACTUUR\" WHERE \"Soort\" = 'Particulier' "
        "AND \"Status\" = 1 AND \"ReparatieNr\" = 'R00002' ORDER BY \"Nummer\""));
    ASSERT_EQ(notes.size(), 2);
    // Sorting by Nummer puts the credit note second; it refers back to the number of the first.
    EXPECT_EQ(notes[1][2].toInt(), notes[0][0].toInt());
    EXPECT_DOUBLE_EQ(notes[1][1].toDouble(), -notes[0][1].toDouble());
    EXPECT_GT(notes[0][1].toDouble(), 0);
}

TEST_F(WorkCodesTest, MaintenanceSavesACodeAndRefusesEmptyAndTakenCodes)
{
    auto form = ModalForms::create<TOnderhoudCoderingForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Codering werkzaamheden");
    PromptRecorder prompts;
    // A prompt is announced before the click that raises it. With no records, changing and
    // deleting both end in this message.
    prompts.expect(Kind::Information, "Er zijn geen gegevens ingevoerd");
    click(*form, "WijzigenBitBtn");
    prompts.expect(Kind::Information, "Er zijn geen gegevens ingevoerd");
    click(*form, "VerwijderenBitBtn");

    click(*form, "InvoegenBitBtn");
    // Choosing the subgroup fills in the group it belongs to; the saved row holds the subgroup's
    // number, 17.
    choose(*form, "SubgroepDBLookupComboBox", "Bandenservice");
    EXPECT_EQ(text(*form, "GroepEdit"), "Reparaties");
    type(*form, "OmschrijvingDBEdit", "Band plakken");
    type(*form, "TijdDBEdit", "15");
    type(*form, "TariefDBEdit", "7.5");
    choose(*form, "BtwKodeDBComboBox", "1");
    // The refused save writes no row and keeps what was typed: once the code is filled in, the
    // next save stores the same values.
    prompts.expect(Kind::Information, "U moet een code invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(count("CODERING"), 0);
    type(*form, "ZoekEdit", "5");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    const QList<SqlRow> row = db().select(QStringLiteral(
        "SELECT \"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\", \"Tarief\", \"BtwKode\" FROM \"CODERING\""));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0], (SqlRow{5, 17, "Band plakken", 15, 7.5, 1}));

    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "5");
    type(*form, "OmschrijvingDBEdit", "Dubbel");
    // After a taken code is refused the form stays in Inserting, so the entry can still be
    // corrected or cancelled.
    prompts.expect(Kind::Error, "Een record met de door u opgegeven code bestaat reeds.");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    click(*form, "AnnulerenBitBtn");

    type(*form, "ZoekEdit", "");
    prompts.expect(Kind::Information, "Er is geen Codering ingevoerd");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
}

TEST_F(WorkCodesTest, LookUpNarrowsOnTheDescriptionTakingQuotesPercentAndUnderscoreLiterally)
{
    addCode(1, "50% korting");
    addCode(2, "500 test");
    addCode(3, "5_0 test");
    addCode(4, "'t Zadel");
    addCode(5, "Remmen");
    addCode(6, "Remblokken");
    auto form = ModalForms::create<TZoekenCoderingForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Zoeken codering");
    struct Case {
        const char *typed;
        QList<int> shown;
    };
    // As LIKE wildcards, 50% would also find 500 test, and 5_ would find codes 1, 2 and 3.
    // Lower-case rem finds both Remmen and Remblokken, and an empty field shows all six.
    const Case cases[] = {{"50%", {1}}, {"5_", {3}}, {"'t", {4}}, {"rem", {5, 6}}, {"", {1, 2, 3, 4, 5, 6}}};
    for (const Case &c : cases) {
        type(*form, "CoderingZoekveldEdit", c.typed);
        EXPECT_EQ(shownNumbers(*form->Grid), c.shown) << c.typed;
    }
    type(*form, "CoderingZoekveldEdit", "rem");
    // The rows are listed as 5, 6, so one step down from the first lands on 6, and Return picks
    // it.
    pressKey(*form, "CoderingZoekveldEdit", Qt::Key_Down);
    pressKey(*form, "CoderingZoekveldEdit", Qt::Key_Return);
    EXPECT_TRUE(form->Geselecteerd);
    EXPECT_EQ(form->GekozenCode, 6);

    // No description contains an x, so the grid is empty. Selecting then gives a message, leaves
    // Geselecteerd false and still closes the form.
    auto empty = ModalForms::create<TZoekenCoderingForm>();
    activate(*empty);
    type(*empty, "CoderingZoekveldEdit", "x");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen codering geselecteerd");
    click(*empty, "SelecterenBitBtn");
    EXPECT_FALSE(empty->Geselecteerd);
    EXPECT_FALSE(empty->isVisible());
}
