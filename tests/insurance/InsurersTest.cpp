/*
 * Drives the insurer maintenance form and its look-up form through their named controls and checks
 * what the user sees and what the database holds afterwards. A test fills the tables first, then
 * creates and activates the form, queues the prompts it expects and clicks. The checks follow the
 * form's state (browsing, inserting or changing), the focus and the buttons that are enabled in
 * that state. The tests are typed, so the same steps run for each engine in Engines, and members
 * of the fixture are reached through this->.
 */
#include "insurance/OndVerz.h"
#include "insurance/ZknVerz.h"

#include "InsuranceFixture.h"
#include "platform/ui/ModalForms.h"
#include "shell/Menu.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/RecordingLabelService.h"

#include "platform/ui/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using State = MaintenanceForm::State;

namespace
{
template <class Engine> class InsurersTest : public InsuranceFixture<Engine>
{
protected:
    // Gives number, name and certificate costs per insurer in number order. The blank before the
    // costs stays when they are null, so insurer 4 named KOVA without costs reads "4 KOVA " and an
    // expected text must end in that blank.
    std::string insurers()
    {
        QStringList out;
        for (const SqlRow &row : this->db().select(
                 "SELECT \"Nummer\", \"Naam\", \"CertKosten\" FROM \"VERZEKER\" ORDER BY \"Nummer\""))
            out << row[0].toString() + " " + row[1].toString() + " " +
                       (row[2].isNull() ? QString() : row[2].toString());
        return out.join('|').toStdString();
    }
    // The five buttons must agree: a mix of enabled and disabled ones fails the test here,
    // whatever the caller expects. Callers can therefore treat the result as one state for the
    // whole group.
    static bool tableButtonsEnabled(TOnderhoudVerzekeraarsForm &form)
    {
        bool all = true, none = true;
        for (QWidget *b : {form.DekkingBitBtn, form.Risicogebied1BitBtn, form.Risicogebied2BitBtn,
                           form.PremieBitBtn, form.InlezenBitBtn}) {
            all = all && b->isEnabled();
            none = none && !b->isEnabled();
        }
        EXPECT_TRUE(all || none);
        return all;
    }
};
TYPED_TEST_SUITE(InsurersTest, Engines, EngineNames);
} // namespace

// With no insurer stored, each of the four buttons must give the same message and leave the form
// browsing, rather than open an edit or a detail table for an insurer that does not exist.
TYPED_TEST(InsurersTest, AnEmptyTableAnswersEveryChangeWithItsMessage)
{
    if (this->IsSkipped())
        return;
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Onderhoud verzekeraars");
    EXPECT_EQ(text(*form, "ZoekEdit"), "");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    PromptRecorder prompts;
    for (const char *button : {"WijzigenBitBtn", "VerwijderenBitBtn", "DekkingBitBtn", "InlezenBitBtn"}) {
        // Queued before the click, because the prompt appears while the click is being handled.
        prompts.expect(Kind::Information, "Er zijn geen gegevens ingevoerd");
        click(*form, button);
        EXPECT_EQ(form->state(), State::Browsing) << button;
    }
}

// Walks one form through inserting, changing and cancelling. The steps build on each other:
// insurer 2, stored in the first part, is still in the list that the last check compares.
TYPED_TEST(InsurersTest, NewChangeAndTheirRefusalsInTheThreeModes)
{
    if (this->IsSkipped())
        return;
    this->addInsurer(1, "Allianz");
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
    EXPECT_TRUE(this->tableButtonsEnabled(*form));
    PromptRecorder prompts;

    // While a record is being edited the table buttons and the close button are disabled, so the
    // user has to save or cancel first.
    click(*form, "InvoegenBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_FALSE(this->tableButtonsEnabled(*form));
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
    EXPECT_EQ(focusedName(), "ZoekEdit");
    type(*form, "NaamDBEdit", "KOVA Verzekeringen");
    // The point typed is shown as a decimal comma, while the stored number reads back as 12.5 in
    // the check of the table below.
    type(*form, "CertKostenDBEdit", "12.5");
    EXPECT_EQ(text(*form, "CertKostenDBEdit"), "12,5");
    // Thirty characters are typed and the edit keeps 25.
    type(*form, "CertOmschrDBEdit", QString(30, 'x'));
    EXPECT_EQ(text(*form, "CertOmschrDBEdit").size(), 25);
    // Two refusals in a row, for an empty number and for number 1, which Allianz has. After the
    // second the form is still inserting and the typed name is still there, so that correcting the
    // number to 2 is enough to save.
    type(*form, "ZoekEdit", "");
    prompts.expect(Kind::Information, "U moet een nummer invullen!");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    type(*form, "ZoekEdit", "1");
    prompts.expect(Kind::Error, "Een record met de door u opgegeven nummer bestaat reeds.");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(text(*form, "NaamDBEdit"), "KOVA Verzekeringen");
    type(*form, "ZoekEdit", "2");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_TRUE(this->tableButtonsEnabled(*form));
    EXPECT_EQ(this->insurers(), "1 Allianz |2 KOVA Verzekeringen 12.5");

    // A typed number that names an insurer changes it, under its own number.
    type(*form, "ZoekEdit", "1");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Changing);
    EXPECT_EQ(focusedName(), "NaamDBEdit");
    EXPECT_FALSE(this->tableButtonsEnabled(*form));
    type(*form, "NaamDBEdit", "Allianz Nederland");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(this->insurers(), "1 Allianz Nederland |2 KOVA Verzekeringen 12.5");

    // One that names none starts a new insurer with it; cancelled, nothing is stored.
    type(*form, "ZoekEdit", "7");
    // The same button takes two paths: number 1 exists, so it is changed, but 7 does not, so the
    // form goes to inserting with 7 already filled in.
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Inserting);
    EXPECT_EQ(text(*form, "ZoekEdit"), "7");
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(focusedName(), "ZoekEdit");

    // An empty number can neither be looked up nor start a new insurer, so this gives a message
    // and the form stays browsing.
    type(*form, "ZoekEdit", "");
    prompts.expect(Kind::Information, "Er is nog geen verzekeraar ingevoerd");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Browsing);
    EXPECT_EQ(this->insurers(), "1 Allianz Nederland |2 KOVA Verzekeringen 12.5");
}

// With VerzekeraarsEditie set, adding and deleting are disabled, and the change button works on
// the insurer on screen instead of on the number typed.
TYPED_TEST(InsurersTest, TheDealerEditionNeitherAddsNorDeletesAndChangesTheInsurerShown)
{
    if (this->IsSkipped())
        return;
    this->addCompany();
    // Set before the form is created, so that the form finds the edition in place when it opens.
    this->makeMainWindow()->VerzekeraarsEditie = true;
    this->addInsurer(4, "KOVA");
    this->addTables(4);
    const QString tables = this->allRows();
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    EXPECT_FALSE(form->InvoegenBitBtn->isEnabled());
    EXPECT_FALSE(form->VerwijderenBitBtn->isEnabled());

    // In the ordinary edition an unknown number such as 9 would start a new insurer. Here the 9 is
    // dropped and the form goes back to 4, the insurer shown.
    type(*form, "ZoekEdit", "9");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), State::Changing);
    EXPECT_EQ(text(*form, "ZoekEdit"), "4");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "KOVA");
    type(*form, "NaamDBEdit", "KOVA Assuradeuren");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(this->insurers(), "4 KOVA Assuradeuren ");
    // The detail tables refer to the insurer by its number, so a change of name must leave them as
    // they were.
    EXPECT_EQ(this->allRows(), tables);
    EXPECT_FALSE(form->InvoegenBitBtn->isEnabled());
    EXPECT_FALSE(form->VerwijderenBitBtn->isEnabled());
    // Going back to browsing, after a save as well as after a cancel, must not enable the two
    // buttons again.
    click(*form, "WijzigenBitBtn");
    click(*form, "AnnulerenBitBtn");
    EXPECT_FALSE(form->InvoegenBitBtn->isEnabled());
    EXPECT_FALSE(form->VerwijderenBitBtn->isEnabled());
}

// Runs through three attempts on the same insurer: a delete that the database refuses, one that
// the user declines and one that succeeds. The first two must leave the insurers and the detail
// tables exactly as they were.
TYPED_TEST(InsurersTest, DeletingAnInsurerTakesItsTablesAlongInOneTransaction)
{
    if (this->IsSkipped())
        return;
    this->addInsurer(1, "Allianz");
    this->addInsurer(2, "KOVA");
    this->addTables(1);
    this->addTables(2);
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    PromptRecorder prompts;

    // A detail row that cannot go keeps the insurer and all of its rows.
    if (this->db().isPostgres()) {
        // The trigger makes the delete fail on one of the detail tables. PostgreSQL needs a
        // separate function for it, while the other engine takes the RAISE in the trigger itself;
        // both give the text "Record locked" that the prompt below expects.
        this->db().exec(
            "CREATE FUNCTION locked() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'Record locked'; "
            "END $$ LANGUAGE plpgsql");
        this->db().exec(
            "CREATE TRIGGER locked BEFORE DELETE ON \"Risico2\" FOR EACH ROW EXECUTE FUNCTION locked()");
    } else {
        this->db().exec(
            "CREATE TRIGGER locked BEFORE DELETE ON \"Risico2\" BEGIN SELECT RAISE(ABORT, 'Record "
            "locked'); END");
    }
    const QString before = this->allRows();
    type(*form, "ZoekEdit", "1");
    prompts.expect(Kind::YesNo, "Wilt U Allianz verwijderen ?", Prompts::Answer::Yes);
    prompts.expect(Kind::Error, "Record locked");
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(this->insurers(), "1 Allianz |2 KOVA ");
    // Rows already deleted from other tables before the failure must be back too, which only a
    // rollback of the whole delete achieves.
    EXPECT_EQ(this->allRows(), before);

    // PostgreSQL names a trigger together with its table, the other engine by its name alone.
    this->db().exec(this->db().isPostgres() ? "DROP TRIGGER locked ON \"Risico2\"" : "DROP TRIGGER locked");
    type(*form, "ZoekEdit", "1");
    prompts.expect(Kind::YesNo, "Wilt U Allianz verwijderen ?", Prompts::Answer::No);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(this->allRows(), before);
    prompts.expect(Kind::YesNo, "Wilt U Allianz verwijderen ?", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(this->insurers(), "2 KOVA ");
    // The form moves on to the insurer that is left.
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
    // The address of the detail minus the start of the array is its index, which picks the same
    // table from the snapshot. That part held a row for insurer 1 and then one for insurer 2, so
    // the last row is what must remain.
    for (const InsurerTables::Detail &detail : InsurerTables::All)
        EXPECT_EQ(this->rows(detail), before.split(" / ")[&detail - InsurerTables::All].split('|').last())
            << detail.table;
}

// The search compares from the start of the name: a lone quote finds nothing, although K'OVA has
// one in second place.
TYPED_TEST(InsurersTest, TheLookUpNarrowsOnTheNameIgnoringCaseAndTakesAQuoteAsItStands)
{
    if (this->IsSkipped())
        return;
    this->addInsurer(3, "Kopie Assurantien");
    this->addInsurer(1, "KOVA");
    this->addInsurer(2, "Allianz");
    this->addInsurer(4, "K'OVA");
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    ModalFormScript forms;
    QStringList shown;
    // The handler stands in for the user while the look-up is open. It must be registered before
    // the click on the search button, because that click opens the form and continues after it
    // closes.
    forms.on<TZoekenVerzekeraarForm>([&shown](TZoekenVerzekeraarForm &lookUp) {
        EXPECT_EQ(lookUp.windowTitle(), "Zoeken verzekeraar");
        type(lookUp, "VerzekeraarZoekveldEdit", "ko");
        EXPECT_EQ(text(lookUp, "VerzekeraarZoekveldEdit"), "KO");
        for (int row = 0; row < lookUp.Grid->model()->rowCount(); ++row)
            shown << lookUp.Grid->model()->index(row, 1).data().toString();
        // One step down goes from KOVA, the first row, to Kopie Assurantien, so the number chosen
        // is 3.
        pressKey(lookUp, "VerzekeraarZoekveldEdit", Qt::Key_Down);
        click(lookUp, "SelecterenBitBtn");
        EXPECT_TRUE(lookUp.Geselecteerd);
        EXPECT_EQ(lookUp.GekozenVerzekeraar, 3);
        return QDialog::Accepted;
    });
    click(*form, "ZoekenBitBtn");
    EXPECT_EQ(shown, (QStringList{"KOVA", "Kopie Assurantien"}));
    EXPECT_EQ(text(*form, "ZoekEdit"), "3");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Kopie Assurantien");
    EXPECT_EQ(focusedName(), "ZoekEdit");

    // A quote, "%" and "_" are characters of a name like any other: nothing matches, nothing is told.
    PromptRecorder prompts;
    // Taken as wildcards, "%" would find all four insurers and "K_" the three that start with a K;
    // an unescaped quote would break the query. Only "K'O" is the start of a name here, that of
    // K'OVA.
    for (const char *typed : {"'", "%", "K_", "K'O"}) {
        auto lookUp = ModalForms::create<TZoekenVerzekeraarForm>();
        activate(*lookUp);
        type(*lookUp, "VerzekeraarZoekveldEdit", typed);
        EXPECT_EQ(lookUp->Grid->model()->rowCount(), QString(typed) == "K'O" ? 1 : 0) << typed;
    }
    auto lookUp = ModalForms::create<TZoekenVerzekeraarForm>();
    activate(*lookUp);
    // No name starts with an X, so the grid is empty and there is nothing to select.
    type(*lookUp, "VerzekeraarZoekveldEdit", "X");
    prompts.expect(Kind::Information, "Er is geen nummer geselecteerd");
    click(*lookUp, "SelecterenBitBtn");
    EXPECT_FALSE(lookUp->Geselecteerd);
    // The recorder has been there since before the four searches, so a count of one also proves
    // that none of them raised a prompt.
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TYPED_TEST(InsurersTest, TheAddressLabelIsTheTrimmedAddressOnThreeLines)
{
    if (this->IsSkipped())
        return;
    this->addCompany();
    // Written before the main window is made, so that the label printer setting is there when the
    // window starts up.
    this->writeIni("DYMO", "LABELPRINTER", "JA");
    this->makeMainWindow();
    this->db().exec(
        "INSERT INTO \"VERZEKER\" (\"Nummer\", \"Naam\", \"Straat\", \"Hsnr\", \"Postcode\", \"Plaats\") "
        "VALUES (1, '  KOVA Assuradeuren ', ' Beursplein ', ' 5a ', '3011AA', ' Rotterdam ')");
    LabelServiceRecording labels;
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    click(*form, "AdreslabelBitBtn");
    // Lines are parted by a carriage return. Blanks around the street and house number are gone,
    // but the name keeps the one at its end and the town the one in front, which together with the
    // separator makes two blanks after 3011AA.
    const QByteArray expected = "KOVA Assuradeuren \rBeursplein 5a\r3011AA  Rotterdam";
    EXPECT_EQ(labels->texts.value("Adres").toLatin1().toStdString(), expected.toStdString());
    EXPECT_EQ(labels->printed, QList<int>{1});
    EXPECT_TRUE(form->AdreslabelBitBtn->isEnabled());

    PromptRecorder prompts;
    // A failed print is told to the user and must leave the button enabled for another try.
    labels->failPrint = true;
    prompts.expect(Kind::Information, "Adresgegeven versturen naar Dymo is mislukt !");
    click(*form, "AdreslabelBitBtn");
    EXPECT_TRUE(form->AdreslabelBitBtn->isEnabled());

    // A form opened after the printer has been switched off does not show the button.
    Hoofdmenu->DymoLabelPrinter = false;
    auto without = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*without);
    EXPECT_FALSE(without->AdreslabelBitBtn->isVisible());
}
