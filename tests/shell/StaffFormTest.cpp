/*
 * Plays a user at the staff maintenance form and checks the buttons, the focus, the prompts and
 * the stored rows after each step. The form moves between browsing, inserting and changing, and
 * two helpers check the set of usable buttons that goes with browsing or editing. Saving or
 * deleting a staff member also touches the TOEGANG rows of that log-in, so many tests look at both
 * tables. Prompts and modal forms are scripted before the click that brings them up, because that
 * click returns only after they are answered.
 */
#include "shell/StaffTestSupport.h"

#include "platform/db/Table.h"
#include "shell/OndPers.h"
#include "shell/Toegang.h"
#include "shell/ZknPers.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// The data panel is judged by whether it takes input, not by its own enabled flag. A name that is
// not found counts as not enabled.
bool enabled(QWidget &form, const QString &name)
{
    QWidget *w = findWidget(form, name);
    if (name == QLatin1String("GegevensPanel"))
        return w && panelTakesInput(w);
    return w && w->isEnabled();
}

// The buttons of browsing: all but Opslaan and Annuleren (and Toegang).
void expectBrowsing(TOnderhoudPersoneelForm &form)
{
    EXPECT_EQ(form.state(), MaintenanceForm::State::Browsing);
    for (const char *name : {"InvoegenBitBtn", "WijzigenBitBtn", "VerwijderenBitBtn", "AfsluitenBitBtn",
                             "ZoekenBitBtn", "DBNavigator"})
        EXPECT_TRUE(enabled(form, name)) << name;
    for (const char *name : {"OpslaanBitBtn", "AnnulerenBitBtn", "ToegangBitBtn", "GegevensPanel"})
        EXPECT_FALSE(enabled(form, name)) << name;
}

// The state itself is not checked, as both Inserting and Changing must pass. ToegangBitBtn is left
// out because it depends on how editing began: off after Invoegen, on after Wijzigen.
void expectEditing(TOnderhoudPersoneelForm &form)
{
    for (const char *name : {"InvoegenBitBtn", "WijzigenBitBtn", "VerwijderenBitBtn", "AfsluitenBitBtn",
                             "ZoekenBitBtn", "DBNavigator"})
        EXPECT_FALSE(enabled(form, name)) << name;
    for (const char *name : {"OpslaanBitBtn", "AnnulerenBitBtn", "GegevensPanel"})
        EXPECT_TRUE(enabled(form, name)) << name;
}

// Notes whether a transaction was open while a prompt was shown: other workstations would wait on
// it for as long as the user reads.
class PromptsOutsideTransactions : public PromptRecorder
{
public:
    explicit PromptsOutsideTransactions(Database &db) : m_db(db) {}
    void message(Prompts::Kind kind, const QString &text) override
    {
        // The depth is read before the prompt is passed on, while the caller is still in its own
        // context. With |= one bad prompt keeps the flag set for the rest of the test.
        inTransaction |= m_db.transactionDepth() > 0;
        PromptRecorder::message(kind, text);
    }
    bool yesNo(const QString &text) override
    {
        inTransaction |= m_db.transactionDepth() > 0;
        return PromptRecorder::yesNo(text);
    }
    bool inTransaction = false;

private:
    Database &m_db;
};

} // namespace

class StaffForm : public StaffTest
{
protected:
    std::unique_ptr<TOnderhoudPersoneelForm> open()
    {
        auto form = std::make_unique<TOnderhoudPersoneelForm>(*db);
        activate(*form);
        return form;
    }
    // Gives an empty text when there is no such record or no password.
    QString storedHash(int nummer)
    {
        return value(QStringLiteral("SELECT \"Paswoord\" FROM \"PERSONL\" WHERE \"Nummer\" = ?"), {nummer})
            .toString();
    }
};

TEST_F(StaffForm, EmptyTableRefusesChangeAndDeleteWithoutChangingAButton)
{
    auto form = open();
    EXPECT_EQ(text(*form, "ZoekEdit"), "");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    expectBrowsing(*form);
    PromptRecorder prompts;
    // The messages are not scripted here; their texts are compared afterwards, one for each of the
    // two clicks.
    prompts.allowUnscriptedMessages();
    click(*form, "WijzigenBitBtn");
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(prompts.texts(),
              QStringList({"Er zijn geen gegevens ingevoerd", "Er zijn geen gegevens ingevoerd"}));
    expectBrowsing(*form);
}

TEST_F(StaffForm, NewStaffMemberIsSavedUnderTheTypedNumberWithAHashedPassword)
{
    auto form = open();
    click(*form, "InvoegenBitBtn");
    expectEditing(*form);
    EXPECT_FALSE(enabled(*form, "ToegangBitBtn"));
    EXPECT_EQ(focusedName(), "ZoekEdit");
    // For a new record the search field doubles as the input for the number, so typing 7 here
    // gives the record its key.
    type(*form, "ZoekEdit", "7");
    type(*form, "NaamDBEdit", "Jan Bakker");
    // Typed with a decimal comma; the table must hold the number 45.5.
    type(*form, "TariefDBEdit", "45,50");
    type(*form, "LoginDBEdit", "jan");
    type(*form, "PaswoordEdit", "Geheim1");
    click(*form, "OpslaanBitBtn");
    expectBrowsing(*form);
    EXPECT_EQ(text(*form, "ZoekEdit"), "7");
    // The typed password must not stay in the field once it has been saved.
    EXPECT_EQ(text(*form, "PaswoordEdit"), "");
    EXPECT_EQ(value("SELECT \"Naam\" FROM \"PERSONL\" WHERE \"Nummer\" = 7").toString(), "Jan Bakker");
    EXPECT_DOUBLE_EQ(value("SELECT \"Tarief\" FROM \"PERSONL\"").toDouble(), 45.5);
    const QString hash = storedHash(7);
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains("Geheim1"));
    QString typed = "Geheim1";
    // The hash is salted, so it cannot be compared with a fixed text; verifying the typed password
    // against it is the way to check it.
    EXPECT_TRUE(Passwords::verify(hash, typed));
    EXPECT_TRUE(typed.isEmpty()); // the typed text is wiped after use
}

TEST_F(StaffForm, SaveRefusesAnEmptyOrTakenNumberAndStaysInserting)
{
    addStaff(1, "Piet");
    auto form = open();
    click(*form, "InvoegenBitBtn");
    // No number has been typed yet, so the first save must stop at the empty key and put the focus
    // on the field to fill in.
    type(*form, "NaamDBEdit", "Klaas");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "U moet een nummer invullen!");
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(focusedName(), "ZoekEdit");
    }
    type(*form, "ZoekEdit", "1");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Een record met de door u opgegeven nummer bestaat reeds.");
        click(*form, "OpslaanBitBtn");
        EXPECT_EQ(focusedName(), "ZoekEdit");
    }
    EXPECT_EQ(form->state(), MaintenanceForm::State::Inserting);
    expectEditing(*form);
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Klaas"); // kept as typed for correction
    EXPECT_EQ(count("PERSONL"), 1);
    // The same insert goes on after two refusals: a free number is enough, and the name typed
    // earlier is saved with it.
    type(*form, "ZoekEdit", "2");
    click(*form, "OpslaanBitBtn");
    expectBrowsing(*form);
    EXPECT_EQ(value("SELECT \"Naam\" FROM \"PERSONL\" WHERE \"Nummer\" = 2").toString(), "Klaas");
}

TEST_F(StaffForm, TypingANumberShowsThatRecordAndLeavingTheFieldShowsTheCurrentOne)
{
    addStaff(1, "Piet");
    addStaff(2, "Klaas");
    auto form = open();
    EXPECT_EQ(text(*form, "ZoekEdit"), "1");
    type(*form, "ZoekEdit", "2");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Klaas");
    // There is no record 99, so the form stays on Klaas while the field still holds the typed
    // number. Leaving the field puts it back to 2, so number and record agree again.
    type(*form, "ZoekEdit", "99");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Klaas");
    focus(*form, "InvoegenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
}

TEST_F(StaffForm, WijzigenNeedsANumberAndStartsANewRecordForAnUnknownOne)
{
    addStaff(1, "Piet");
    auto form = open();
    type(*form, "ZoekEdit", "");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er is nog geen personeel ingevoerd");
        click(*form, "WijzigenBitBtn");
    }
    expectBrowsing(*form);

    // Number 5 does not exist, so Wijzigen starts an insert with that number filled in and the
    // focus goes straight to the name.
    type(*form, "ZoekEdit", "5");
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), MaintenanceForm::State::Inserting);
    expectEditing(*form);
    // This insert has the button on, unlike one started with Invoegen. Whether the rights may be
    // opened is decided when it is clicked.
    EXPECT_TRUE(enabled(*form, "ToegangBitBtn"));
    EXPECT_EQ(text(*form, "ZoekEdit"), "5");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "");
    EXPECT_EQ(focusedName(), "NaamDBEdit");
    type(*form, "NaamDBEdit", "Anna");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(value("SELECT \"Naam\" FROM \"PERSONL\" WHERE \"Nummer\" = 5").toString(), "Anna");
}

TEST_F(StaffForm, ChangingWithoutTypingAPasswordKeepsTheStoredHash)
{
    addStaff(1, "Piet", "piet", "oud");
    // A hash made again from the same password would differ through its salt, so an equal text
    // proves that the column was left alone.
    const QString before = storedHash(1);
    auto form = open();
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(form->state(), MaintenanceForm::State::Changing);
    EXPECT_EQ(text(*form, "PaswoordEdit"), ""); // the stored value is never shown
    type(*form, "NaamDBEdit", "Piet Jansen");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(storedHash(1), before);
    EXPECT_EQ(value("SELECT \"Naam\" FROM \"PERSONL\"").toString(), "Piet Jansen");

    // The opposite case: a filled password field does replace the hash.
    click(*form, "WijzigenBitBtn");
    type(*form, "PaswoordEdit", "nieuw");
    click(*form, "OpslaanBitBtn");
    QString typed = "nieuw";
    EXPECT_TRUE(Passwords::verify(storedHash(1), typed));
}

TEST_F(StaffForm, AnnulerenDropsTheChanges)
{
    addStaff(1, "Piet");
    auto form = open();
    click(*form, "WijzigenBitBtn");
    type(*form, "NaamDBEdit", "Iemand anders");
    click(*form, "AnnulerenBitBtn");
    expectBrowsing(*form);
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Piet");
    EXPECT_EQ(value("SELECT \"Naam\" FROM \"PERSONL\"").toString(), "Piet");
    EXPECT_EQ(focusedName(), "ZoekEdit");
}

TEST_F(StaffForm, DeletingAsksFirstAndTakesTheRightsRowsAlong)
{
    addStaff(1, "Piet", "piet", "x");
    addStaff(2, "Klaas", "klaas", "x");
    grant("piet", "Ordersinvoeren1");
    // Klaas holds the staff right as well, so removing Piet with his row is allowed and brings
    // only the delete question.
    grant("klaas", "Personeelgegevens1");
    auto form = open();
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt U Piet verwijderen ?", Answer::No);
        click(*form, "VerwijderenBitBtn");
    }
    EXPECT_EQ(count("PERSONL"), 2);
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt U Piet verwijderen ?", Answer::Yes);
        click(*form, "VerwijderenBitBtn");
    }
    EXPECT_EQ(count("PERSONL"), 1);
    // The form moves on to the record that is left.
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
    EXPECT_EQ(rightsRows(), QStringList({"klaas:Personeelgegevens1"}));
}

TEST_F(StaffForm, TheLastHolderOfTheStaffRightCannotBeDeletedWhileOthersHaveRights)
{
    addStaff(1, "Piet", "piet", "x");
    addStaff(2, "Klaas", "klaas", "x");
    // With Piet gone, klaas would still have rights but nobody could reach the staff form to
    // change them. The refusal comes after the user has said Yes, and both tables must stay whole.
    grant("piet", "Personeelgegevens1");
    grant("klaas", "Ordersinvoeren1");
    auto form = open();
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U Piet verwijderen ?", Answer::Yes);
    prompts.expect(Kind::Error, "Personeel gegevens");
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("PERSONL"), 2);
    EXPECT_EQ(count("TOEGANG"), 2);
}

TEST_F(StaffForm, ALoginIsUniqueIgnoringCase)
{
    addStaff(1, "Piet", "piet", "x");
    auto form = open();
    click(*form, "InvoegenBitBtn");
    type(*form, "ZoekEdit", "2");
    type(*form, "NaamDBEdit", "Pieter");
    type(*form, "LoginDBEdit", "PIET");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "al in gebruik");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(form->state(), MaintenanceForm::State::Inserting);
    EXPECT_EQ(count("PERSONL"), 1);
    // Only the log-in was wrong, so correcting it lets the same insert succeed.
    type(*form, "LoginDBEdit", "pieter");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(count("PERSONL"), 2);
    // The record's own log-in is no duplicate of itself.
    type(*form, "ZoekEdit", "1");
    click(*form, "WijzigenBitBtn");
    // A change of case only, from piet to Piet: a check that ignores case finds this very record
    // and must leave it out.
    type(*form, "LoginDBEdit", "Piet");
    click(*form, "OpslaanBitBtn");
    expectBrowsing(*form);
}

TEST_F(StaffForm, RightsFollowAChangedLoginInTheSameTransaction)
{
    addStaff(1, "Piet", "piet", "x");
    grant("piet", "Personeelgegevens1");
    auto form = open();
    click(*form, "WijzigenBitBtn");
    type(*form, "LoginDBEdit", "pj");
    click(*form, "OpslaanBitBtn");
    expectBrowsing(*form);
    // The row has moved to the new log-in; a row left under piet would belong to nobody.
    EXPECT_EQ(rightsRows(), QStringList({"pj:Personeelgegevens1"}));

    // The record goes behind the form's back: the post fails and the rights stay where they were.
    click(*form, "WijzigenBitBtn");
    type(*form, "LoginDBEdit", "px");
    db->exec("DELETE FROM \"PERSONL\"");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "");
        click(*form, "OpslaanBitBtn");
    }
    // The failed save keeps the user in editing instead of dropping the typed log-in.
    EXPECT_EQ(form->state(), MaintenanceForm::State::Changing);
    EXPECT_EQ(rightsRows(), QStringList({"pj:Personeelgegevens1"}));
}

TEST_F(StaffForm, ToegangOpensTheRightsOfASavedStaffMemberWithALoginOnly)
{
    addStaff(1, "Piet", "piet", "x");
    addStaff(2, "Klaas");
    ModalFormScript forms;
    QString login, naam;
    // The handler runs while the rights form is shown and copies what it needs, since the form may
    // be gone after the click.
    forms.on<TToegangsrechtenForm>([&](TToegangsrechtenForm &f) {
        login = f.ToegangLogin;
        naam = text(f, "LoginEdit");
        return QDialog::Rejected;
    });
    auto form = open();
    click(*form, "WijzigenBitBtn");
    type(*form, "NaamDBEdit", "Piet de Vries");
    click(*form, "ToegangBitBtn");
    EXPECT_EQ(forms.timesShown<TToegangsrechtenForm>(), 1);
    EXPECT_EQ(login, "piet");
    // The name comes from the edit field, so the change that was not saved yet is already shown.
    EXPECT_EQ(naam, "Piet de Vries");
    click(*form, "AnnulerenBitBtn");

    PromptRecorder prompts;
    // Two refusals are expected: one for a saved record without a log-in, one for a number that
    // has no record yet.
    prompts.expect(Kind::Information, "opgeslagen medewerker met een login-naam");
    prompts.expect(Kind::Information, "opgeslagen medewerker met een login-naam");
    type(*form, "ZoekEdit", "2"); // no log-in
    click(*form, "WijzigenBitBtn");
    click(*form, "ToegangBitBtn");
    click(*form, "AnnulerenBitBtn");
    type(*form, "ZoekEdit", "9"); // not saved yet
    click(*form, "WijzigenBitBtn");
    click(*form, "ToegangBitBtn");
    // Still one, from the first part: neither refusal opened the form.
    EXPECT_EQ(forms.timesShown<TToegangsrechtenForm>(), 1);
}

TEST_F(StaffForm, ZoekenShowsTheChosenStaffMember)
{
    addStaff(1, "Piet");
    addStaff(2, "Klaas");
    ModalFormScript forms;
    forms.on<TZoekenPersoneelForm>([](TZoekenPersoneelForm &f) {
        // Lower-case "kl" must find Klaas. Return is pressed in the search field, as a user would,
        // before the script accepts the form.
        type(f, "PersoneelZoekveldEdit", "kl");
        pressKey(f, "PersoneelZoekveldEdit", Qt::Key_Return);
        return QDialog::Accepted;
    });
    auto form = open();
    click(*form, "ZoekenBitBtn");
    EXPECT_EQ(text(*form, "ZoekEdit"), "2");
    EXPECT_EQ(text(*form, "NaamDBEdit"), "Klaas");
    // Another form was shown in between, so this one is made active again before the focus is
    // read.
    activate(*form);
    EXPECT_EQ(focusedName(), "ZoekEdit");
}

TEST_F(StaffForm, TabGoesFromTheNumberThroughTheFieldsAsTheyAreShown)
{
    addStaff(1, "Piet", "piet", "x");
    auto form = open();
    // Editing has to be on, because Tab skips fields and buttons that are disabled, such as
    // Opslaan while browsing.
    click(*form, "WijzigenBitBtn");
    focus(*form, "ZoekEdit");
    QStringList order{focusedName()};
    // Fifteen steps and the starting field give the sixteen names below. Each key goes to the
    // widget that has the focus at that moment, so one wrong step shifts all later names.
    for (int i = 0; i < 15; ++i) {
        pressKey(*form, focusedName(), Qt::Key_Tab);
        order << focusedName();
    }
    EXPECT_EQ(order, QStringList({"ZoekEdit", "NaamDBEdit", "StraatDBEdit", "HsnrDBEdit", "PlaatsDBEdit",
                                  "PcDBEdit", "TelefoonDBEdit", "IndienstDBEdit", "TariefDBEdit",
                                  "SOFINummerDBEdit", "GeboorteDatumDBEdit", "OpmerkingDBEdit", "LoginDBEdit",
                                  "PaswoordEdit", "ToegangBitBtn", "OpslaanBitBtn"}));
}

TEST_F(StaffForm, DroppingTheLastRightsAsksFirstAndNoPromptWaitsInATransaction)
{
    addStaff(1, "Piet", "piet", "x");
    addStaff(2, "Klaas", "klaas", "x");
    grant("piet", "Personeelgegevens1");
    auto form = open();
    // One recorder serves the whole test, so its flag covers the error and all the questions that
    // follow.
    PromptsOutsideTransactions prompts(*db);

    type(*form, "ZoekEdit", "2");
    click(*form, "WijzigenBitBtn");
    type(*form, "LoginDBEdit", "PIET");
    // Klaas takes Piet's log-in in capitals. The duplicate check has to run before a transaction
    // is open, or its message would hold the lock.
    prompts.expect(Kind::Error, "al in gebruik");
    click(*form, "OpslaanBitBtn");
    click(*form, "AnnulerenBitBtn");

    // Emptying the log-in of the only user with rights would switch the log-in off everywhere.
    type(*form, "ZoekEdit", "1");
    click(*form, "WijzigenBitBtn");
    type(*form, "LoginDBEdit", "");
    // Klaas has no rights, so dropping Piet's only row would empty the table. After No, the log-in
    // and the row must both be unchanged.
    prompts.expect(Kind::YesNo, "geen toegangsrechten meer", Answer::No);
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->state(), MaintenanceForm::State::Changing);
    EXPECT_EQ(value("SELECT \"Login\" FROM \"PERSONL\" WHERE \"Nummer\" = 1").toString(), "piet");
    EXPECT_EQ(rightsRows(), QStringList({"piet:Personeelgegevens1"}));
    click(*form, "AnnulerenBitBtn");

    // Deleting him asks the same after the delete question.
    prompts.expect(Kind::YesNo, "Wilt U Piet verwijderen ?", Answer::Yes);
    // Two questions in a row: Yes to the deletion alone is not enough, and No to the second keeps
    // the record as well as the row.
    prompts.expect(Kind::YesNo, "geen toegangsrechten meer", Answer::No);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("PERSONL"), 2);
    EXPECT_EQ(count("TOEGANG"), 1);
    prompts.expect(Kind::YesNo, "Wilt U Piet verwijderen ?", Answer::Yes);
    prompts.expect(Kind::YesNo, "geen toegangsrechten meer", Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(count("PERSONL"), 1);
    EXPECT_EQ(count("TOEGANG"), 0);
    // Nothing is left in the script, so every expected prompt really appeared.
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_FALSE(prompts.inTransaction);
}
