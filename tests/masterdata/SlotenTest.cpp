/*
 * Drives the lock maintenance form through its named widgets and checks both what the screen shows
 * and what the SLOTEN table holds afterwards. Each test inserts its rows before it creates and
 * activates the form, then types in the two search fields, clicks buttons and reads back state,
 * focus and stored rows. A message is announced to the recorder before the click that raises it.
 */
#include "masterdata/OndSlot.h"

#include "MasterDataFixture.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QLineEdit>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{

class SlotenTest : public MasterDataFixture
{
protected:
    // Writes straight to the table, past the form's own checks and capitals, so the key keeps the
    // mixed case given here.
    void addLock(const QString &merk, const QString &omschrijving, const QString &type)
    {
        db().exec(QStringLiteral("INSERT INTO \"SLOTEN\" (\"Slt_Merk\", \"Slt_Omschrijving\", \"Slt_Type\", "
                                 "\"Slt_Code\", \"Slt_Verznr\") VALUES (?, ?, ?, 'AX1', 2)"),
                  {merk, omschrijving, type});
    }
};

} // namespace

TEST_F(SlotenTest, ALockTypedInCapitalsIsFoundAndChangedWithoutItsKey)
{
    addLock("Axa", "Defender", "Ringslot");
    addLock("Abus", "Bordo", "Vouwslot");
    auto form = ModalForms::create<TOnderhoudSlotenForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Onderhoud sloten");
    EXPECT_FALSE(form->ZoekenBitBtn->isVisible());
    EXPECT_EQ(focusedName(), "ZoekMerkEdit");

    // The edit turns the input into capitals while the row holds "Axa", so the look-up must match
    // without regard to case.
    type(*form, "ZoekMerkEdit", "axa");
    EXPECT_EQ(text(*form, "ZoekMerkEdit"), "AXA");
    type(*form, "ZoekOmschrijvingEdit", "DEFENDER");
    EXPECT_EQ(text(*form, "TypeDBEdit"), "Ringslot");
    type(*form, "ZoekOmschrijvingEdit", "DEFENDER 2");
    EXPECT_EQ(text(*form, "TypeDBEdit"), ""); // blanked on screen: no such lock
    type(*form, "ZoekOmschrijvingEdit", "DEFENDER");

    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Changing);
    EXPECT_EQ(focusedName(), "TypeDBEdit");
    // The two search fields are also the key of the row, so they are closed while changing and
    // open again after saving.
    EXPECT_FALSE(EditForm::takesInput(form->ZoekMerkEdit));
    EXPECT_FALSE(EditForm::takesInput(form->ZoekOmschrijvingEdit));
    type(*form, "TypeDBEdit", "Ringslot ART 2");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    // The row is fetched by its key as inserted; together with the count of 2 this shows that the
    // save updated the lock and added no second one under the capitals.
    EXPECT_EQ(db().selectValue("SELECT \"Slt_Type\" FROM \"SLOTEN\" WHERE \"Slt_Merk\" = 'Axa' AND "
                               "\"Slt_Omschrijving\" = 'Defender'")
                  .toString(),
              "Ringslot ART 2");
    EXPECT_EQ(count("SLOTEN"), 2);
    EXPECT_TRUE(EditForm::takesInput(form->ZoekMerkEdit));
}

TEST_F(SlotenTest, UnknownLocksEmptyFieldsAndDuplicatesAreRefused)
{
    addLock("Axa", "Defender", "Ringslot");
    auto form = ModalForms::create<TOnderhoudSlotenForm>();
    activate(*form);
    PromptRecorder prompts;
    type(*form, "ZoekMerkEdit", "AXA");
    // The brand exists but not with this description: only the pair of them selects a lock, so
    // changing and deleting are both refused.
    type(*form, "ZoekOmschrijvingEdit", "VICTORY");
    prompts.expect(Kind::Information, "Geen juist slot geselecteerd !");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(focusedName(), "ZoekMerkEdit");
    prompts.expect(Kind::Information, "Geen juist slot geselecteerd !");
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("SLOTEN"), 1);

    click(*form, "InvoegenBitBtn");
    // The same two edits now take the key of the new lock, so the text of the last search has to
    // be gone.
    EXPECT_EQ(text(*form, "ZoekMerkEdit"), "");
    EXPECT_EQ(focusedName(), "ZoekMerkEdit");
    // The checks run in a fixed order, brand before description, and each refusal puts the focus
    // on the field that is still empty.
    prompts.expect(Kind::Information, "U moet een merk invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "ZoekMerkEdit");
    type(*form, "ZoekMerkEdit", "AXA");
    prompts.expect(Kind::Information, "U moet een omschrijving invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "ZoekOmschrijvingEdit");
    // The same lock in other case: refused, and what was typed is kept.
    type(*form, "ZoekOmschrijvingEdit", "DEFENDER");
    type(*form, "TypeDBEdit", "Ringslot");
    prompts.expect(Kind::Error, "Een record met de door u opgegeven merk/omschr. bestaat reeds");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(text(*form, "ZoekOmschrijvingEdit"), "DEFENDER");
    EXPECT_EQ(count("SLOTEN"), 1);
    // The form is still inserting with AXA and the type in place, so changing the description
    // alone makes the key unique and the save succeeds.
    type(*form, "ZoekOmschrijvingEdit", "VICTORY");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(count("SLOTEN"), 2);

    type(*form, "ZoekMerkEdit", "AXA");
    type(*form, "ZoekOmschrijvingEdit", "DEFENDER");
    // The question shows the lock as stored, Axa/Defender, not the capitals that were typed.
    prompts.expect(Kind::YesNo, "Wilt U Axa/Defender verwijderen ?", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("SLOTEN"), 1);
}
