/*
 * Checks how menu items open modal forms, how help finds its topic and how outside programs are
 * started. Small dialogs defined here record what they meet while being constructed, and a form
 * script answers for the user while they are shown, so a test can look inside a modal call. Menu
 * registrations, the entry mode and the help window are global and outlive a test, which is why
 * tests unregister, clear and close what they used. The tests of outside programs read their
 * settings from a temporary folder.
 */
#include "shell/MenuForms.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/HelpContext.h"
#include "shell/HelpService.h"
#include "shell/MainMenuBuilder.h"
#include "shell/OutsidePrograms.h"
#include "shell/ZomDatM.h"
#include "shell/crs.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// A till-like form: it decides while being created whether it can be used.
class TillForm : public QDialog
{
public:
    // These are static because the instance is already gone when the test counts. They keep their
    // values between passes, so a test has to reset them.
    static inline bool refuse = false;
    static inline int created = 0;
    static inline int destroyed = 0;
    TillForm()
    {
        ++created;
        if (refuse) {
            Prompts::information(QStringLiteral("Kassa kan niet geopend worden"));
            // The constructor can't return a refusal, so it leaves this flag for its opener to
            // read before showing the form.
            NietOpenen = true;
        }
    }
    ~TillForm() override { ++destroyed; }
    bool NietOpenen = false;
};

// An empty dialog with a type of its own, since a script tells forms apart by their type.
class PlainForm : public QDialog
{
};

// The opener gets the address of this pointer. It must point at the form while that is shown and
// be null again afterwards.
TillForm *TillInstance = nullptr;

// Notes what it finds while it is being made.
class ContextForm : public QDialog
{
public:
    static inline QString modeWhileMade;
    static inline bool hourglassWhileMade = false;
    ContextForm()
    {
        modeWhileMade = InvoerModus;
        // The null test comes first: without an override cursor Qt returns a null pointer, and
        // asking for its shape would crash.
        hourglassWhileMade = QApplication::overrideCursor() != nullptr &&
                             QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
};

} // namespace

// Runs the same opener twice, refusing and accepting. Both times one form is created and one
// destroyed; the difference is whether it was shown in between.
TEST(MenuForms, AFormThatSetsNietOpenenIsReleasedWithoutBeingShown)
{
    for (bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refuses" : "opens");
        TillForm::refuse = refuse;
        TillForm::created = TillForm::destroyed = 0;
        ModalFormScript forms;
        TillForm *instanceWhileShown = nullptr;
        // Runs while the form is on show. In the refusing pass it never runs, so
        // instanceWhileShown stays null, and the last check uses that.
        forms.on<TillForm>([&](TillForm &form) {
            instanceWhileShown = TillInstance;
            EXPECT_EQ(&form, TillInstance);
            return QDialog::Accepted;
        });
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();

        const int result = OpenMenuForm<TillForm>(&TillInstance);

        EXPECT_EQ(forms.timesShown<TillForm>(), refuse ? 0 : 1);
        // A refused form reports Rejected, so a caller can't tell it from one that the user
        // cancelled.
        EXPECT_EQ(result, refuse ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(prompts.texts(), refuse ? QStringList{"Kassa kan niet geopend worden"} : QStringList{});
        EXPECT_EQ(TillForm::created, 1);
        EXPECT_EQ(TillForm::destroyed, 1);
        EXPECT_EQ(TillInstance, nullptr);
        EXPECT_EQ(instanceWhileShown != nullptr, !refuse);
    }
}

TEST(MenuForms, ARegisteredMenuFormOpensModallyFromItsItem)
{
    ModalFormScript forms;
    forms.answer<PlainForm>(QDialog::Accepted);
    ASSERT_TRUE(registerMenuForm<PlainForm>("Sloten1"));
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    menu->action("Sloten1")->trigger();
    EXPECT_EQ(forms.timesShown<PlainForm>(), 1);
    // The registry outlives this test; a registration left behind would change what the item does
    // in later ones.
    MenuRegistry::unregisterItem("Sloten1");
}

TEST(MenuForms, AnOpenerSetsTheContextAndShowsTheHourglassWhileTheFormIsMade)
{
    // Starts from another value than the opener sets, so finding "Normaal" later proves that the
    // opener set it.
    InvoerModus = "Duplicaat";
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    {
        // Unbuilt: the item tells so, whatever it would set.
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "\rNog niet gereleased !!!!");
        menu->action("Ordersinvoeren1")->trigger();
        EXPECT_EQ(InvoerModus, "Duplicaat");
    }
    ModalFormScript forms;
    forms.answer<ContextForm>(QDialog::Accepted);
    // The menu was built earlier, with this item still unbuilt. Registering now is enough, so the
    // item looks up its form when it is triggered, not when the menu is made.
    ASSERT_TRUE(registerMenuForm<ContextForm>(
        "Ordersinvoeren1", nullptr, {.waitCursor = true, .prepare = [] { InvoerModus = "Normaal"; }}));
    menu->action("Ordersinvoeren1")->trigger();
    MenuRegistry::unregisterItem("Ordersinvoeren1");
    EXPECT_EQ(forms.timesShown<ContextForm>(), 1);
    // The constructor already saw the new mode, so the preparation ran before the form was made
    // and not just before it was shown.
    EXPECT_EQ(ContextForm::modeWhileMade, "Normaal");
    EXPECT_TRUE(ContextForm::hourglassWhileMade);
    // The hourglass covers the making of the form and has been taken off by the time the opener
    // returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ClearContextVariables();
}

TEST(MenuForms, InfoShowsTheCopyrightsWindowThatItsButtonCloses)
{
    ModalFormScript forms;
    QString caption, text, buttonCaption;
    forms.on<TCopyrightsForm>([&](TCopyrightsForm &form) {
        caption = form.windowTitle();
        text = form.CopyrightMemo->toPlainText();
        buttonCaption = form.CloseButton->text();
        EXPECT_TRUE(form.CopyrightMemo->isReadOnly());
        EXPECT_EQ(helpContext(&form), 145);
        // The click closes the form inside the handler. The result returned below is the script's
        // own, so what the button itself yields is checked separately at the end.
        FormDriver::click(form, "CloseButton");
        EXPECT_FALSE(form.isVisible());
        return QDialog::Rejected;
    });
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, true);
    menu->action("Info1")->trigger();
    ASSERT_EQ(forms.timesShown<TCopyrightsForm>(), 1);
    EXPECT_EQ(caption, "Copyrights");
    EXPECT_EQ(buttonCaption, "&Lzfccxw");
    EXPECT_TRUE(text.contains("Orvicon Rovena"));
    EXPECT_FALSE(text.contains("www.")) << "no web site in the notice";

    TCopyrightsForm form;
    // A zero timer fires as soon as exec() runs its event loop. Clicking before exec() would close
    // a form that is not yet open, and exec() would then wait for good.
    QTimer::singleShot(0, &form, [&] { form.CloseButton->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

TEST(HelpServiceTest, HelpShowsTheTopicNumberCaptionAndItsPageWhenThereIsOne)
{
    const int topic = 9871;
    // Help pages are sought beside the program, so the test has to write there and clean up after
    // itself.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("help");
    const QString page = QDir(folder).filePath(QStringLiteral("%1.html").arg(topic));
    QDir().mkpath(folder);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>Klanten zoeken</h1><p>Typ een deel van de naam.</p></body></html>");
    // Closing writes out the buffer, so the help window finds the full page when it opens the
    // file.
    file.close();

    HelpService::showTopic(topic, "Klant gegevens");
    HelpWindow *help = HelpService::window();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->topic(), topic);
    EXPECT_EQ(FormDriver::text(*help, "OnderwerpLabel"),
              QStringLiteral("Onderwerp %1: Klant gegevens").arg(topic));
    // Compares files and not strings, so two spellings of the same path count as equal.
    EXPECT_EQ(QFileInfo(help->pagePath()), QFileInfo(page));
    EXPECT_TRUE(
        help->findChild<QTextBrowser *>("HelpBrowser")->toPlainText().contains("Typ een deel van de naam."));

    QFile::remove(page);
    // Topic 9872 has no page. The window that is already open is reused, drops the old path and
    // shows its fallback text.
    HelpService::showTopic(topic + 1, "Iets anders");
    EXPECT_TRUE(help->pagePath().isEmpty());
    EXPECT_TRUE(help->findChild<QTextBrowser *>("HelpBrowser")->toPlainText().contains("geen helptekst"));
    HelpService::closeWindow();
    // rmdir removes a folder only when it is empty, so real help pages beside the program survive
    // the test.
    QDir(folder).rmdir(".");
}

TEST(HelpServiceTest, F1ShowsTheHelpContextOfTheFocusedControlOrItsWindow)
{
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    (void)menu;
    window.setWindowTitle("Orvicon Rovena versie 7.7.12");
    auto *central = new QWidget;
    auto *plain = new QPushButton("a", central);
    plain->setObjectName("Plain");
    auto *own = new QPushButton("b", central);
    own->setObjectName("Own");
    own->move(0, 40);
    // One button gets a topic of its own and the other none, so the second one has to fall back on
    // its window.
    setHelpContext(own, 22);
    window.setCentralWidget(central);
    FormDriver::activate(window);

    FormDriver::pressKey(window, "Plain", Qt::Key_F1);
    ASSERT_NE(HelpService::window(), nullptr);
    // The plain button has no topic, so the search goes up to the window, which carries 145. The
    // caption comes from the window title as well.
    EXPECT_EQ(HelpService::window()->topic(), 145);
    EXPECT_EQ(HelpService::window()->caption(), "Orvicon Rovena versie 7.7.12");
    HelpService::closeWindow();

    FormDriver::activate(window);
    FormDriver::pressKey(window, "Own", Qt::Key_F1);
    EXPECT_EQ(HelpService::window()->topic(), 22);
    HelpService::closeWindow();
}

TEST(HelpServiceTest, HelpAskedInAModalFormBelongsToThatFormSoItIsNotBlocked)
{
    ModalFormScript forms;
    QWidget *owner = nullptr;
    // These checks run while the form is modal, which is when the ownership counts: Qt blocks
    // other windows then, but not the children of the modal one.
    forms.on<PlainForm>([&](PlainForm &form) {
        setHelpContext(&form, 24);
        auto *edit = new QPlainTextEdit(&form);
        edit->setObjectName("Edit");
        edit->show();
        FormDriver::pressKey(form, "Edit", Qt::Key_F1);
        EXPECT_EQ(HelpService::window()->topic(), 24);
        owner = HelpService::window()->parentWidget();
        EXPECT_EQ(owner, &form);
        return QDialog::Accepted;
    });
    ASSERT_TRUE(registerMenuForm<PlainForm>("Merkgegevens1"));
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    menu->action("Merkgegevens1")->trigger();
    MenuRegistry::unregisterItem("Merkgegevens1");
    EXPECT_EQ(forms.timesShown<PlainForm>(), 1);
    EXPECT_NE(owner, nullptr);
    // The help window is a child of the form, so Qt deleted it together with the form, and the
    // service must no longer hand out the old pointer.
    EXPECT_EQ(HelpService::window(), nullptr) << "went with its form";
    // Outside a modal form the help window stands on its own again.
    HelpService::showTopic(145, "Help Rovena");
    EXPECT_EQ(HelpService::window()->parentWidget(), nullptr);
    HelpService::closeWindow();
}

TEST(HelpServiceTest, F1OnAHighlightedMenuItemShowsThatItemsTopic)
{
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    FormDriver::activate(window);
    QMenu *klanten = menu->menu("Klanten1");
    // popup() returns at once, where exec() would hold the test in the menu's own loop.
    klanten->popup(QPoint(0, 0));
    // Highlights the item without choosing it. F1 then has to take the topic and the caption from
    // that item, not from the window.
    klanten->setActiveAction(menu->action("Klantoverzicht1"));
    QTest::keyClick(klanten, Qt::Key_F1);
    ASSERT_NE(HelpService::window(), nullptr);
    EXPECT_EQ(HelpService::window()->topic(), 39);
    EXPECT_EQ(HelpService::window()->caption(), "Klant overzicht");
    klanten->close();
    HelpService::closeWindow();
}

TEST(HelpServiceTest, PressKeyPostsTheKeyToTheProgramsFocusWidget)
{
    QWidget widget;
    auto *edit = new QPlainTextEdit(&widget);
    edit->setObjectName("Edit");
    FormDriver::focus(widget, "Edit");
    PressKey(Qt::Key_A);
    // Straight after the call the event is still queued, so the edit can't have changed yet.
    EXPECT_TRUE(edit->toPlainText().isEmpty()) << "posted, not sent";
    QCoreApplication::processEvents();
    // A key event without text types nothing, but it reaches the edit: use a key that moves.
    edit->setPlainText("ab");
    // Puts the cursor at position 2, behind "ab". One Left key that arrives brings it to 1, and a
    // lost key leaves it at 2.
    edit->moveCursor(QTextCursor::End);
    PressKey(Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->textCursor().position(), 1);
}

TEST(HelpServiceTest, HelpRovenaShowsTheMainTopic)
{
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    menu->action("HelpRovena1")->trigger();
    ASSERT_NE(HelpService::window(), nullptr);
    EXPECT_EQ(HelpService::window()->topic(), 145);
    EXPECT_EQ(HelpService::window()->caption(), "Help Rovena");
    HelpService::closeWindow();
}

class OutsideProgramsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Sends the settings to a new file, so programs configured on this machine don't influence
        // the outcome.
        EngineSettings::setFilePathForTesting(dir.filePath("engine.ini"));
    }
    void TearDown() override { EngineSettings::setFilePathForTesting(QString()); }
    QTemporaryDir dir;
};

TEST_F(OutsideProgramsTest, AnUnconfiguredProgramNamesItsSetting)
{
    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    struct Case {
        const char *item;
        const char *key;
    } cases[] = {{"Configuratiescherm1", "Configuratiescherm"}, {"OpstartenFinadm1", "Boekhouding"}};
    for (const Case &c : cases) {
        // A new recorder for each case, so the count of one applies to that item alone.
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        menu->action(c.item)->trigger();
        ASSERT_EQ(prompts.shown().size(), 1u) << c.item;
        const QString text = prompts.shown().front().text;
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(c.key))) << text.toStdString();
        // The message has to give the user the key, the section and the file, which is enough to
        // fill in the setting without other help.
        EXPECT_TRUE(text.contains("[Programs]"));
        EXPECT_TRUE(text.contains(EngineSettings::filePath()));
    }
}

TEST_F(OutsideProgramsTest, AConfiguredProgramStartsWithItsArgumentsAndNoShell)
{
    // The name holds spaces and a semicolon. A shell would cut the command off at the semicolon
    // and run the echo; started directly, the whole text is one file name.
    const QString target = dir.filePath("map met spatie/gestart; echo x");
    // touch creates a file but not its folder, so the folder has to be there first.
    QDir().mkpath(dir.filePath("map met spatie"));
    EngineSettings::setValue("Programs", "Configuratiescherm", "/usr/bin/touch");
    // The quotes keep the path together as one argument and are themselves taken off, as the
    // comparison with target below shows.
    EngineSettings::setValue("Programs", "ConfiguratieschermArgs", QStringLiteral("\"%1\"").arg(target));
    EngineSettings::setValue("Programs", "ConfiguratieschermFolder", dir.path());

    const auto command = OutsidePrograms::command("Configuratiescherm");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->program, "/usr/bin/touch");
    EXPECT_EQ(command->arguments, QStringList{target});
    EXPECT_EQ(command->folder, dir.path());

    QMainWindow window;
    MainMenu *menu = MainMenuBuilder::build(&window, false);
    PromptRecorder prompts;
    menu->action("Configuratiescherm1")->trigger();
    EXPECT_TRUE(prompts.shown().empty());
    // The program runs on its own after the trigger returns, so the test waits up to five seconds
    // for its file to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 5000));
}
