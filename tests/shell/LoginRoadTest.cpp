/*
 * Drives the log-in through THoofdmenu::FormActivate and checks what it leaves behind: the user,
 * the enabled menu items and a request to end the program. FormActivate gets to the dialog through
 * the static hook THoofdmenu::LoginDialog, which a test can swap for one that throws. Otherwise a
 * script fills in the form, and the outcome is read from the window and from ProgramEnd.
 */
#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/Login.h"
#include "shell/MainMenuBuilder.h"
#include "shell/Menu.h"
#include "shell/Passwords.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QAction>

using namespace FormDriver;

// The log-in as the main window's activation runs it.
class LoginRoad : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        addCompany();
        grantRight("jan", "Ordersinvoeren1");
        // hash empties the string it is given, so it gets a named variable rather than a literal.
        QString password = "Fiets2";
        db().exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\", \"Login\", \"Paswoord\") VALUES (1, 'Jan', "
                  "'jan', ?)",
                  {Passwords::hash(password)});
    }
    void TearDown() override
    {
        // The hook is static and would outlive the test, including the throwing one set below.
        THoofdmenu::LoginDialog = nullptr;
        ShellFixture::TearDown();
    }
    void script(const QStringList &passwords)
    {
        // The list is captured by copy, as the handler runs when the form is shown, after script
        // has returned.
        forms.on<TLoginForm>([passwords](TLoginForm &f) {
            for (const QString &password : passwords) {
                if (!f.isVisible())
                    break;
                type(f, "LoginEdit", "JAN");
                type(f, "WachtwoordEdit", password);
                click(f, "OkColorBtn");
            }
            return QDialog::Rejected;
        });
    }
    ModalFormScript forms;
};

TEST_F(LoginRoad, ALogInSetsTheMainWindowsUserAsTyped)
{
    script({"Fiets2"});
    THoofdmenu *w = makeMainWindow();
    w->FormActivate();
    EXPECT_EQ(forms.timesShown<TLoginForm>(), 1);
    EXPECT_TRUE(w->Ingelogd);
    EXPECT_EQ(w->Gebruiker, "JAN");
    EXPECT_FALSE(ProgramEnd::wasRequested());
    EXPECT_TRUE(w->menu()->action("Ordersinvoeren1")->isEnabled());
    EXPECT_FALSE(w->menu()->action("Personeelgegevens1")->isEnabled());
}

// The server out of reach while the log-in runs again: a user who was logged in goes on as before,
// with the rights the menu had; at the first log-in there is no one to go on as.
TEST_F(LoginRoad, ALostConnectionKeepsTheUserLoggedInOrEndsTheFirstLogIn)
{
    const auto logIn = THoofdmenu::LoginDialog;
    THoofdmenu *w = makeMainWindow();
    // The order matters: both passes use one window, and once logged in it stays so. The first
    // pass also requests the program's end, which has to be reset before the second.
    for (const bool loggedInBefore : {false, true}) {
        SCOPED_TRACE(loggedInBefore);
        ProgramEnd::resetForTesting();
        if (loggedInBefore) {
            // The first pass left the throwing hook in place, so the saved one goes back for this
            // log-in.
            THoofdmenu::LoginDialog = logIn;
            script({"Fiets2"});
            w->FormActivate();
            ASSERT_TRUE(w->Ingelogd);
        }
        THoofdmenu::LoginDialog = [](THoofdmenu &) {
            throw ConnectionLost(ConnectionLost::Outcome::NotSaved);
        };
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, ConnectionLost::messageFor(ConnectionLost::Outcome::NotSaved));
        w->FormActivate();
        EXPECT_EQ(w->Ingelogd, loggedInBefore);
        EXPECT_EQ(ProgramEnd::wasRequested(), !loggedInBefore);
    }
    EXPECT_EQ(w->Gebruiker, "JAN");
    EXPECT_TRUE(w->menu()->action("Ordersinvoeren1")->isEnabled());
    EXPECT_FALSE(w->menu()->action("Personeelgegevens1")->isEnabled());
}

TEST_F(LoginRoad, TheFourthFailureEndsTheProgram)
{
    script({"a", "b", "c", "d"});
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    THoofdmenu *w = makeMainWindow();
    w->FormActivate();
    EXPECT_FALSE(w->Ingelogd);
    // Four wrong passwords give three messages; the fourth failure closes the form without one and
    // requests the end.
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_TRUE(ProgramEnd::wasRequested());
}
