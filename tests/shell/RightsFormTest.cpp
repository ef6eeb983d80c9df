/*
 * Drives the rights form against a test database and compares the TOEGANG rows and the check marks
 * with what the user clicked. A test grants rights in the table, opens the form for one log-in,
 * changes check marks through the buttons or the helper, and saves or cancels. The form keeps two
 * parallel lists, the visible lines and ProgNamen, and the helpers rely on the same index meaning
 * the same menu item in both. Saves that would lock staff out or empty the table are checked
 * through scripted prompts.
 */
#include "shell/StaffTestSupport.h"

#include "shell/MainMenuTree.h"
#include "shell/Toegang.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QListWidget>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

class RightsForm : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        addStaff(1, "Jan Bakker", "jan", "x");
        addStaff(2, "Piet", "piet", "x");
    }
    // ToegangLogin and ToegangNaam are set before the form is activated, because the form shows
    // that name and checks that log-in's rights when it opens.
    std::unique_ptr<TToegangsrechtenForm> open(const QString &login, const QString &naam)
    {
        auto form = std::make_unique<TToegangsrechtenForm>(*db);
        form->ToegangLogin = login;
        form->ToegangNaam = naam;
        activate(*form);
        return form;
    }
    static void check(TToegangsrechtenForm &form, const QString &component)
    {
        // A name that is not in ProgNamen gives -1. The fatal assertion then leaves this helper
        // before item(-1) is used, but the calling test runs on.
        const int line = form.ProgNamen.indexOf(component);
        ASSERT_GE(line, 0) << component.toStdString();
        form.ProgrammaCheckListBox->item(line)->setCheckState(Qt::Checked);
    }
    // The names come back in list order, not in the order in which the rights were granted or
    // checked.
    static QStringList checkedOf(TToegangsrechtenForm &form)
    {
        QStringList names;
        for (int i = 0; i < form.ProgrammaCheckListBox->count(); ++i)
            if (form.ProgrammaCheckListBox->item(i)->checkState() == Qt::Checked)
                names << form.ProgNamen[i];
        return names;
    }
};

TEST_F(RightsForm, TheListHasOneLinePerMenuItemWithItsPathWithoutAccelerators)
{
    auto form = open("jan", "Jan Bakker");
    EXPECT_EQ(text(*form, "LoginEdit"), "Jan Bakker");
    // The expected number of lines is counted from the menu itself, so a new menu item needs no
    // change here. Separators, submenus and entries above level 2 have no line.
    int leaves = 0;
    for (const MainMenuEntry &entry : mainMenuEntries())
        if (!entry.isSeparator() && entry.level >= 2 && entry.kind != MenuEntryKind::Submenu)
            ++leaves;
    ASSERT_EQ(form->ProgrammaCheckListBox->count(), leaves);
    ASSERT_EQ(form->ProgNamen.size(), leaves);
    const int orders = form->ProgNamen.indexOf("Ordersinvoeren1");
    EXPECT_EQ(form->ProgrammaCheckListBox->item(orders)->text(), "Verkoop/Orders invoeren");
    const int opschonen = form->ProgNamen.indexOf("Opschonen1");
    // Two slashes mean three path parts, so this item sits in a submenu of a main menu.
    EXPECT_EQ(form->ProgrammaCheckListBox->item(opschonen)->text().count('/'), 2);
    for (int i = 0; i < form->ProgrammaCheckListBox->count(); ++i)
        EXPECT_FALSE(form->ProgrammaCheckListBox->item(i)->text().contains('&'));
}

TEST_F(RightsForm, OpeningChecksTheRightsOfThatStaffMemberOnly)
{
    grant("jan", "Ordersinvoeren1");
    grant("jan", "Personeelgegevens1");
    grant("piet", "Afsluiten1");
    auto form = open("jan", "Jan Bakker");
    // Ordersinvoeren1 was granted first but comes second here, as the list follows the menu.
    EXPECT_EQ(checkedOf(*form), QStringList({"Personeelgegevens1", "Ordersinvoeren1"}));
}

TEST_F(RightsForm, AllesStoresEveryLineAndNietsRemovesTheStaffMembersRows)
{
    // Piet keeps the staff right throughout, so jan can lose every row without a refusal or a
    // question.
    grant("piet", "Personeelgegevens1");
    {
        auto form = open("jan", "Jan Bakker");
        click(*form, "AllesBitBtn");
        click(*form, "OpslaanBitBtn");
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(AccessRights::rightsOf(*db, "jan").size(), AccessRights::rightLines().size());
    {
        auto form = open("jan", "Jan Bakker");
        click(*form, "NietsBitBtn");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(rightsRows(), QStringList({"piet:Personeelgegevens1"}));
}

TEST_F(RightsForm, AnnulerenWritesNothing)
{
    auto form = open("jan", "Jan Bakker");
    click(*form, "AllesBitBtn");
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(count("TOEGANG"), 0);
}

TEST_F(RightsForm, SomebodyWhoCanLogInMustKeepTheStaffRight)
{
    grant("piet", "Personeelgegevens1");
    // The row of spook holds the staff right too, yet it must not count: nobody can log in with
    // it, so piet is still the last real holder.
    grant("spook", "Personeelgegevens1"); // no staff record has this log-in
    auto form = open("piet", "Piet");
    click(*form, "NietsBitBtn");
    check(*form, "Ordersinvoeren1");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Personeel gegevens");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(rightsRows(), QStringList({"piet:Personeelgegevens1", "spook:Personeelgegevens1"}));

    // The first rights ever given must include it too.
    db->exec("DELETE FROM \"TOEGANG\"");
    auto first = open("jan", "Jan Bakker");
    check(*first, "Ordersinvoeren1");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Personeel gegevens");
        click(*first, "OpslaanBitBtn");
    }
    // The refused save wrote nothing, and the form stays usable: adding the staff right to the
    // same check marks makes the next save succeed.
    EXPECT_EQ(count("TOEGANG"), 0);
    check(*first, "Personeelgegevens1");
    click(*first, "OpslaanBitBtn");
    EXPECT_EQ(rightsRows(), QStringList({"jan:Ordersinvoeren1", "jan:Personeelgegevens1"}));
}

TEST_F(RightsForm, EmptyingTheWholeTableAsksFirst)
{
    // This is the only row in the table, so unchecking everything leaves no rights at all. That
    // brings a question instead of the staff right error.
    grant("jan", "Personeelgegevens1");
    auto form = open("jan", "Jan Bakker");
    click(*form, "NietsBitBtn");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "geen toegangsrechten meer", Answer::No);
        click(*form, "OpslaanBitBtn");
    }
    // Answering No leaves the row and the form as they were, so the same button can ask again
    // below.
    EXPECT_EQ(count("TOEGANG"), 1);
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "geen toegangsrechten meer", Answer::Yes);
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(count("TOEGANG"), 0);
}
