/*
 * Checks the dialog that sets up one button of the till: which input it demands, what it stores,
 * and what happens to a button's fields when its kind changes between group and payment. Each test
 * seeds or skips a button row, opens the dialog on a button number, works the controls as a user
 * would, and reads the row back from the database. Saving or clearing closes the dialog, so tests
 * that go on with the same button open it afresh.
 */
#include "cashoffice/KasKnop.h"

#include "CashOfficeFixture.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/WindowsColour.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>

using namespace FormDriver;

namespace
{

template <class Engine> class TillButtonDialogTest : public CashOfficeFixture<Engine>
{
protected:
    // The button need not have a row yet; the dialog then starts from its defaults. The caller
    // owns the dialog, and assigning a new one destroys the old.
    std::unique_ptr<TKassaGroepenKnoppenForm> openDialog(int knop)
    {
        auto dialog = ModalForms::create<TKassaGroepenKnoppenForm>(knop);
        activate(*dialog);
        return dialog;
    }
    // A group button on subgroup 10 with an article, a blocked state and an old payment kind.
    void addGroupButton(int knop)
    {
        // The fields that a change of kind has to clear are filled here with something other than
        // blank, 0 or N, since otherwise clearing them would prove nothing.
        this->addButton(knop, {{"Soort", "Groep"},
                               {"KnopTekst", "Binnenband"},
                               {"KnopKleur", 0x0080FFFF},
                               {"TekstKleur", 0},
                               {"BonTekst", "Binnenband 28 inch"},
                               {"HoofdGroep", 2},
                               {"Groep", 4},
                               {"SubGroep", 10},
                               {"BtwCode", 2},
                               {"Sneltoets", "I"},
                               {"Negatief", "J"},
                               {"ArtNr", "BB28"},
                               {"LevKey", "GAZ"},
                               {"Geblokkeerd", "J"},
                               {"AfrekenWijze", "Pin"}});
    }
};

TYPED_TEST_SUITE(TillButtonDialogTest, Engines, EngineNames);

} // namespace

// Each save must stop at the first failing check, with one message and the focus on the field
// concerned. There are ten steps for nine fields, because the hot key is met twice: once empty and
// once already taken.
TYPED_TEST(TillButtonDialogTest, TheNineChecksComeInOrderThenTheRowIsWritten)
{
    // A row left without its yes/no answers, so that every check can be met.
    this->addButton(21, {{"Soort", "Groep"}, {"KnopKleur", WindowsColour::ButtonFace}, {"TekstKleur", 0}});
    // Owns hot key P, which the dialog for button 21 tries to take later.
    this->addButton(
        12, {{"Soort", "Afrekenwijze"}, {"KnopTekst", "Pin"}, {"Sneltoets", "P"}, {"Geblokkeerd", "N"}});
    auto dialog = this->openDialog(21);
    EXPECT_EQ(focusedName(), "SoortKnopComboBox");
    EXPECT_EQ(text(*dialog, "NegatiefComboBox"), "");
    // One refused save: the expected message, the field that gets the focus, and the input that
    // satisfies this check but leaves the next one to fail.
    struct Step {
        const char *message, *field;
        std::function<void(QWidget &)> putRight;
    };
    const QList<Step> steps{
        {"Knoptekst invoeren a.u.b. ! ", "KnopTekstEdit",
         [](QWidget &d) { type(d, "KnopTekstEdit", "Ventiel"); }},
        {"Bontekst invoeren a.u.b. ! ", "BonTekstEdit",
         [](QWidget &d) { type(d, "BonTekstEdit", "Ventiel"); }},
        {"Hoofdgroep invoeren a.u.b. ! ", "HoofdGroepComboBox",
         [](QWidget &d) { choose(d, "HoofdGroepComboBox", "Werkplaats"); }}, // a main group without groups
        {"Groep invoeren a.u.b. ! ", "GroepComboBox",
         [](QWidget &d) {
             // The main group comes first because it decides which groups are on offer, and the
             // one chosen in the step before has none.
             choose(d, "HoofdGroepComboBox", "Onderdelen");
             choose(d, "GroepComboBox", "Leeg"); // a group without subgroups
         }},
        {"Subgroep invoeren a.u.b. ! ", "SubGroepComboBox",
         [](QWidget &d) { choose(d, "GroepComboBox", "Banden"); }},
        {"Btw invoeren a.u.b. ! ", "BtwComboBox", [](QWidget &d) { choose(d, "BtwComboBox", "21"); }},
        {"Sneltoets invoeren a.u.b. ! ", "SneltoetsEdit", [](QWidget &d) { type(d, "SneltoetsEdit", "p"); }},
        {"Sneltoets P is al in gebruik bij knop 12 ! ", "SneltoetsEdit",
         [](QWidget &d) { type(d, "SneltoetsEdit", "v"); }},
        {"Negatief J of N invoeren a.u.b. ! ", "NegatiefComboBox",
         [](QWidget &d) { choose(d, "NegatiefComboBox", "N"); }},
        {"Geblokkeerd J of N invoeren a.u.b. ! ", "GeblokkeerdComboBox",
         [](QWidget &d) { choose(d, "GeblokkeerdComboBox", "N"); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.message);
        // A new recorder for each step, so that its texts hold the prompts of this one click. A
        // wrong message ends the test, as the later corrections would no longer match their
        // checks.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, step.message);
        click(*dialog, "OpslaanBitBtn");
        ASSERT_EQ(prompts.texts(), QStringList{step.message});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(focusedName(), step.field);
        // Comes after the focus check, because filling in a field may move the focus.
        step.putRight(*dialog);
    }
    click(*dialog, "OpslaanBitBtn");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QVariantMap row = this->button(21);
    EXPECT_EQ(row["Soort"].toString(), "Groep");
    EXPECT_EQ(row["KnopTekst"].toString(), "Ventiel");
    EXPECT_EQ(row["BonTekst"].toString(), "Ventiel");
    EXPECT_EQ(row["HoofdGroep"].toInt(), 2);
    EXPECT_EQ(row["Groep"].toInt(), 4);
    // No step picked a subgroup: choosing "Banden" selected its first one, number 10.
    EXPECT_EQ(row["SubGroep"].toInt(), 10);
    // The combo box shows the percentage but the row holds a code: 21 is stored as 1, and code 2
    // shows as 9.
    EXPECT_EQ(row["BtwCode"].toInt(), 1);
    // Typed as a small v. Letters are turned into capitals, which is also why the small p clashed
    // with button 12.
    EXPECT_EQ(row["Sneltoets"].toString(), "V");
    EXPECT_EQ(row["Negatief"].toString(), "N");
    EXPECT_EQ(row["Geblokkeerd"].toString(), "N");
    EXPECT_EQ(row["KnopKleur"].toLongLong(), WindowsColour::ButtonFace);
    // The existing row of button 21 was updated; a second row for it would make three.
    EXPECT_EQ(this->buttonCount(), 2);
}

TYPED_TEST(TillButtonDialogTest, ChangingTheKindClearsOrKeepsWhatTheOtherKindOwns)
{
    this->addGroupButton(11);
    auto dialog = this->openDialog(11);
    EXPECT_EQ(text(*dialog, "HoofdGroepComboBox"), "Onderdelen");
    EXPECT_EQ(text(*dialog, "GroepComboBox"), "Banden");
    EXPECT_EQ(text(*dialog, "SubGroepComboBox"), "Binnenbanden");
    EXPECT_EQ(text(*dialog, "BtwComboBox"), "9");
    EXPECT_EQ(text(*dialog, "ArtNrEdit"), "BB28");
    EXPECT_FALSE(dialog->SoortBetwComboBox->isVisible());

    // A group button made a payment: its receipt text, groups, VAT code and article go.
    choose(*dialog, "SoortKnopComboBox", "Afrekenwijze");
    EXPECT_TRUE(dialog->SoortBetwComboBox->isVisible());
    // The stored "Pin" is not taken over: the box starts on "Kontant", and that is what the save
    // writes.
    EXPECT_EQ(text(*dialog, "SoortBetwComboBox"), "Kontant");
    EXPECT_EQ(dialog->SoortBetwComboBox->count(), 12);
    EXPECT_FALSE(dialog->BonTekstEdit->isVisible());
    EXPECT_FALSE(dialog->HoofdGroepComboBox->isVisible());
    click(*dialog, "OpslaanBitBtn");
    QVariantMap row = this->button(11);
    EXPECT_EQ(row["Soort"].toString(), "Afrekenwijze");
    EXPECT_EQ(row["AfrekenWijze"].toString(), "Kontant");
    EXPECT_EQ(row["BonTekst"].toString(), "");
    for (const char *field : {"HoofdGroep", "Groep", "SubGroep", "BtwCode"})
        EXPECT_EQ(row[field].toInt(), 0) << field;
    EXPECT_EQ(row["ArtNr"].toString(), "");
    EXPECT_EQ(row["LevKey"].toString(), "");
    // Changed from J to N, as a payment button does not keep this answer. The blocked state does
    // stay as it was.
    EXPECT_EQ(row["Negatief"].toString(), "N");
    EXPECT_EQ(row["Geblokkeerd"].toString(), "J");

    // A payment button saved as a group keeps its payment kind.
    dialog = this->openDialog(11);
    EXPECT_EQ(text(*dialog, "SoortKnopComboBox"), "Afrekenwijze");
    choose(*dialog, "SoortBetwComboBox", "Bedrijfsfietsplan");
    click(*dialog, "OpslaanBitBtn");
    dialog = this->openDialog(11);
    EXPECT_EQ(text(*dialog, "SoortBetwComboBox"), "Bedrijfsfietsplan");
    choose(*dialog, "SoortKnopComboBox", "Groep");
    // Has to be typed again, because saving the button as a payment emptied the receipt text.
    // Caption and hot key were kept.
    type(*dialog, "BonTekstEdit", "Fietsplan");
    choose(*dialog, "HoofdGroepComboBox", "Tweewielers");
    choose(*dialog, "BtwComboBox", "21");
    choose(*dialog, "NegatiefComboBox", "N");
    click(*dialog, "OpslaanBitBtn");
    row = this->button(11);
    EXPECT_EQ(row["Soort"].toString(), "Groep");
    // The payment kind stays in the row although a group button does not show it.
    EXPECT_EQ(row["AfrekenWijze"].toString(), "Bedrijfsfietsplan");
    EXPECT_EQ(row["SubGroep"].toInt(), 1); // the first subgroup of the first group
    EXPECT_EQ(this->buttonCount(), 1);
}

// Opens on a button without a row. The payment kind starts on "Kontant" and the colours and yes/no
// answers have defaults, so the save goes through without a prompt.
TYPED_TEST(TillButtonDialogTest, ANewPaymentButtonNeedsOnlyCaptionAndHotKey)
{
    auto dialog = this->openDialog(72);
    EXPECT_EQ(text(*dialog, "KnopEdit"), "72");
    EXPECT_EQ(text(*dialog, "HoofdGroepComboBox"), "");
    EXPECT_EQ(text(*dialog, "BtwComboBox"), "");
    choose(*dialog, "SoortKnopComboBox", "Afrekenwijze");
    type(*dialog, "KnopTekstEdit", "Kontant");
    // These are refused while typing, not at the save: the field stays empty. The x is tried in
    // both cases because input is turned into capitals.
    for (const char *refused : {"x", "X", "z", "1", "!"}) {
        type(*dialog, "SneltoetsEdit", refused);
        EXPECT_EQ(text(*dialog, "SneltoetsEdit"), "") << refused;
    }
    type(*dialog, "SneltoetsEdit", "k");
    EXPECT_EQ(text(*dialog, "SneltoetsEdit"), "K");
    click(*dialog, "OpslaanBitBtn");
    const QVariantMap row = this->button(72);
    EXPECT_EQ(row["Soort"].toString(), "Afrekenwijze");
    EXPECT_EQ(row["AfrekenWijze"].toString(), "Kontant");
    EXPECT_EQ(row["Sneltoets"].toString(), "K");
    EXPECT_EQ(row["Negatief"].toString(), "N");
    EXPECT_EQ(row["Geblokkeerd"].toString(), "N");
    EXPECT_EQ(row["KnopKleur"].toLongLong(), WindowsColour::ButtonFace);
    EXPECT_EQ(row["TekstKleur"].toLongLong(), 0);
    // A payment button has no groups or VAT code; the fields that were blank on screen are stored
    // as 0.
    for (const char *field : {"HoofdGroep", "Groep", "SubGroep", "BtwCode"})
        EXPECT_EQ(row[field].toInt(), 0) << field;
}

// The kind and the yes/no answers are left alone: a button without a row starts as a group button
// with both answers filled in, so these fields are enough to save.
TYPED_TEST(TillButtonDialogTest, TheChosenSubgroupIsStoredNotTheFirstOfItsName)
{
    auto dialog = this->openDialog(13);
    type(*dialog, "KnopTekstEdit", "Overig");
    type(*dialog, "BonTekstEdit", "Overig onderdeel");
    choose(*dialog, "HoofdGroepComboBox", "Onderdelen");
    // Looking the subgroup up by name alone would find 3 first, under another main group. The
    // group is not chosen here; "Banden" is selected along with the main group.
    choose(*dialog, "SubGroepComboBox", "Overig"); // subgroup 11; subgroup 3 of Fietsen has the same name
    choose(*dialog, "BtwComboBox", "21");
    type(*dialog, "SneltoetsEdit", "o");
    type(*dialog, "ArtNrEdit", "ov-1");
    type(*dialog, "LevKeyEdit", "gaz");
    click(*dialog, "OpslaanBitBtn");
    const QVariantMap row = this->button(13);
    EXPECT_EQ(row["HoofdGroep"].toInt(), 2);
    EXPECT_EQ(row["Groep"].toInt(), 4);
    EXPECT_EQ(row["SubGroep"].toInt(), 11);
    // The article number and supplier key are stored in capitals, though typed in small letters.
    EXPECT_EQ(row["ArtNr"].toString(), "OV-1");
    EXPECT_EQ(row["LevKey"].toString(), "GAZ");

    dialog = this->openDialog(13);
    EXPECT_EQ(text(*dialog, "GroepComboBox"), "Banden");
    // The name is the same for both subgroups, so only the number behind the selected item tells
    // them apart.
    EXPECT_EQ(dialog->SubGroepComboBox->currentData().toInt(), 11);
}

TYPED_TEST(TillButtonDialogTest, LeegRemovesTheRowWithoutAsking)
{
    this->addGroupButton(11);
    // Clearing a button without a row still counts as accepted, and the row of button 11 must
    // survive it.
    auto dialog = this->openDialog(23); // no row: nothing changes
    click(*dialog, "LeegBitBtn");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(this->buttonCount(), 1);

    dialog = this->openDialog(11);
    click(*dialog, "LeegBitBtn");
    EXPECT_EQ(this->buttonCount(), 0);

    // "&Annuleren" writes nothing.
    this->addGroupButton(11);
    // The row was removed just above, so it is added again before trying to cancel a change to it.
    dialog = this->openDialog(11);
    type(*dialog, "KnopTekstEdit", "Anders");
    click(*dialog, "AnnulerenBitBtn");
    EXPECT_EQ(this->button(11)["KnopTekst"].toString(), "Binnenband");
}
