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
        QString password = "Fiets2";
        db().exec("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\", \"Login\", \"Paswoord\") VALUES (1, 'Jan', "
                  "'jan', ?)",
                  {Passwords::hash(password)});
    }
    void TearDown() override
    {
        THoofdmenu::LoginDialog = nullptr;
        ShellFixture::TearDown();
    }
    void script(const QStringList &passwords)
    {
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

TEST_F(LoginRoad, TheFourthFailureEndsTheProgram)
{
    script({"a", "b", "c", "d"});
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    THoofdmenu *w = makeMainWindow();
    w->FormActivate();
    EXPECT_FALSE(w->Ingelogd);
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_TRUE(ProgramEnd::wasRequested());
}
