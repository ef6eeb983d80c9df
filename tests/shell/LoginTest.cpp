/*
 * Checks the log-in dialog, the password hashes behind it and the access rights applied to the
 * menu. RunLogin shows the form for a staff table and hands back whether someone logged in and
 * under which name, while a scripted handler types the tries. Passwords::hash and verify are then
 * tested on their own, along with the decoy. Last, applyAccessRights turns the granted rows into
 * enabled or disabled menu items, buttons and labels.
 */
#include "shell/StaffTestSupport.h"

#include "platform/db/Table.h"
#include "platform/ui/ModalForms.h"
#include "shell/Login.h"
#include "shell/MainMenuBuilder.h"
#include "shell/Toegang.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>

using namespace FormDriver;

namespace
{
// One text for a wrong password, an unknown log-in and empty fields, so it does not tell which
// part was wrong.
const QString WrongLogin = QStringLiteral("Login en/of wachtwoord niet goed; opnieuw aanmelden !");
}

class LoginDialog : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        addStaff(1, "Jan", "jan", "Fiets2");
        // Row 2 has a log-in but no password and row 3 is given neither, for the tries that must
        // fail.
        addStaff(2, "Zonder wachtwoord", "leeg");
        addStaff(3, "Zonder login");
        personeel = std::make_unique<Table>(*db, "PERSONL");
    }

    // Types the attempts into one showing of the dialog; the rest of the script is not used once
    // the dialog has closed.
    LoginResult attempt(const QList<std::pair<QString, QString>> &tries)
    {
        ModalFormScript forms;
        // Capturing by reference works because RunLogin shows the form and returns before attempt
        // does.
        forms.on<TLoginForm>([&](TLoginForm &f) {
            for (const auto &[login, password] : tries) {
                if (!f.isVisible())
                    break;
                type(f, "LoginEdit", login);
                type(f, "WachtwoordEdit", password);
                click(f, "OkColorBtn");
                EXPECT_EQ(text(f, "WachtwoordEdit"), ""); // the typed password does not stay
            }
            // A good log-in has closed the form by now, so this answer counts only when the tries
            // ran out with it still open.
            return QDialog::Rejected;
        });
        return RunLogin(*personeel);
    }

    std::unique_ptr<Table> personeel;
};

TEST_F(LoginDialog, TheLogInIgnoresCaseAndGebruikerIsAsTyped)
{
    const LoginResult result = attempt({{"JAN", "Fiets2"}});
    EXPECT_TRUE(result.ingelogd);
    EXPECT_EQ(result.gebruiker, "JAN");
    EXPECT_FALSE(personeel->isActive()); // closed again with the dialog
}

TEST_F(LoginDialog, ThePasswordIsCaseSensitiveAndEveryFailureGivesTheSameMessage)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    // Password in the wrong case, unknown log-in, empty fields: three failures with a message
    // each. The form is still open for the fourth try, which is right.
    const LoginResult result = attempt({{"jan", "fiets2"}, {"piet", "Fiets2"}, {"", ""}, {"jan", "Fiets2"}});
    EXPECT_TRUE(result.ingelogd);
    EXPECT_EQ(prompts.texts(), QStringList({WrongLogin, WrongLogin, WrongLogin}));
}

TEST_F(LoginDialog, ThreeMessagesAndTheFourthFailureClosesWithoutALogIn)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    // The fifth pair is correct but never typed: the fourth failure has already closed the form.
    const LoginResult result =
        attempt({{"jan", "x"}, {"jan", "y"}, {"onbekend", "z"}, {"jan", "w"}, {"jan", "Fiets2"}});
    EXPECT_FALSE(result.ingelogd);
    EXPECT_EQ(result.gebruiker, "");
    EXPECT_EQ(prompts.texts(), QStringList({WrongLogin, WrongLogin, WrongLogin}));
}

TEST_F(LoginDialog, NoPasswordHashAndNoLoginNeverLogIn)
{
    db->exec("UPDATE \"PERSONL\" SET \"Paswoord\" = 'Geheim' WHERE \"Nummer\" = 3"); // clear text is no hash
    db->exec("UPDATE \"PERSONL\" SET \"Login\" = '' WHERE \"Nummer\" = 3");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    // The third try equals row 3's stored text letter for letter, so it would pass if that text
    // were compared directly. All four fail, and the last gives no message.
    const LoginResult result = attempt({{"leeg", ""}, {"", ""}, {"", "Geheim"}, {"jan", ""}});
    EXPECT_FALSE(result.ingelogd);
    EXPECT_EQ(prompts.texts().size(), 3);
}

TEST_F(LoginDialog, EnterMovesFromLogInToPasswordToOk)
{
    ModalFormScript forms;
    forms.on<TLoginForm>([](TLoginForm &f) {
        type(f, "LoginEdit", "jan");
        pressKey(f, "LoginEdit", Qt::Key_Return);
        EXPECT_EQ(focusedName(), "WachtwoordEdit");
        typeMore(f, "WachtwoordEdit", "Fiets2");
        pressKey(f, "WachtwoordEdit", Qt::Key_Return);
        EXPECT_EQ(focusedName(), "OkColorBtn");
        // The handler itself answers Rejected, so the log-in succeeds only if this Return presses
        // the button.
        pressKey(f, "OkColorBtn", Qt::Key_Return);
        return QDialog::Rejected;
    });
    EXPECT_TRUE(RunLogin(*personeel).ingelogd);
}

TEST_F(LoginDialog, ClosingTheDialogOtherwiseLeavesNoLogIn)
{
    ModalFormScript forms;
    forms.answer<TLoginForm>(QDialog::Rejected);
    EXPECT_FALSE(RunLogin(*personeel).ingelogd);
}

TEST(Passwords, HashesAreSaltedAndOnlyTheRightTextMatches)
{
    // hash empties its argument, so the same text is needed in two variables to get two hashes.
    QString first = "Fiets2", second = "Fiets2";
    const QString a = Passwords::hash(first), b = Passwords::hash(second);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_NE(a, b); // salted
    const std::pair<QString, bool> cases[] = {
        {"Fiets2", true}, {"fiets2", false}, {"Fiets", false}, {"", false}};
    for (const auto &[typed, matches] : cases) {
        QString t = typed;
        EXPECT_EQ(Passwords::verify(a, t), matches) << typed.toStdString();
    }
    QString empty;
    // An empty stored value matches nothing, not even an empty password; below, a stored clear
    // text does not match itself.
    EXPECT_FALSE(Passwords::verify("", empty));
    QString clear = "Fiets2";
    EXPECT_FALSE(Passwords::verify("Fiets2", clear));
}

// An unknown log-in is checked against the decoy: it must carry the limits of a real hash, so that
// the check costs what a wrong password costs, and no text may pass it.
TEST(Passwords, TheDecoyHasTheLimitsOfARealHashAndMatchesNothing)
{
    QString typed = "Fiets2";
    const QByteArray real = Passwords::hash(typed).toLatin1(), decoy = Passwords::decoy();
    // Cuts at the first '$' after "m=", which drops salt and digest:
    // "$argon2id$v=19$m=8,t=1,p=1$abc$def" gives "$argon2id$v=19$m=8,t=1,p=1".
    const auto limits = [](const QByteArray &h) { return h.left(h.indexOf('$', h.indexOf("m="))); };
    ASSERT_TRUE(decoy.startsWith("$argon2id$v=19$m=")) << decoy.toStdString();
    EXPECT_EQ(limits(decoy), limits(real));
    EXPECT_EQ(decoy.count('$'), real.count('$'));
    EXPECT_EQ(decoy.size(), real.size()); // salt and digest of a real hash's length
    EXPECT_EQ(Passwords::decoy(), decoy); // one per run
    // The decoy's own text is tried too, as a plain comparison would let it through.
    for (QString t : {QString("Fiets2"), QString(""), QString::fromLatin1(decoy)})
        EXPECT_FALSE(Passwords::verify(QString::fromLatin1(decoy), t));
}

class RightsRule : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        window.resize(1024, 702);
        menu = MainMenuBuilder::build(&window, false);
    }
    QMainWindow window;
    MainMenu *menu = nullptr;
};

TEST_F(RightsRule, OnlyTheGrantedItemsAndTheirButtonsStayEnabled)
{
    grant("jan", "Ordersinvoeren1");
    applyAccessRights(*menu, *db, "JAN"); // the rows of the lower-case log-in apply
    EXPECT_TRUE(menu->action("Ordersinvoeren1")->isEnabled());
    EXPECT_FALSE(menu->action("Afsluiten1")->isEnabled());
    EXPECT_FALSE(menu->action("Personeelgegevens1")->isEnabled());
    EXPECT_FALSE(menu->action("Opschonen1")->isEnabled()); // a level-3 item
    // Menus that hold other items stay enabled without a right of their own; otherwise a granted
    // item inside could not be reached.
    EXPECT_TRUE(menu->action("Database1")->isEnabled());   // a submenu
    EXPECT_TRUE(menu->action("Systeem1")->isEnabled());    // a top menu
    EXPECT_TRUE(menu->button("OrdersColorBtn")->isEnabled());
    EXPECT_FALSE(menu->button("KlantenColorBtn")->isEnabled());
    EXPECT_FALSE(menu->label("KlantenLabel")->isEnabled());
    // Goes through every line in the list of rights, where only the granted one may be enabled.
    // The ASSERT stops the test before a missing action is dereferenced.
    for (const AccessRights::RightLine &line : AccessRights::rightLines()) {
        QAction *action = menu->action(line.component);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isEnabled(), line.component == "Ordersinvoeren1") << line.component.toStdString();
    }
}
