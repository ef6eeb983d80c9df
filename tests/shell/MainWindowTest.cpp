/*
 * Takes the main window through start-up, log-in, activation and program end, with ShellFixture
 * supplying the settings file, the company and rights records and the window itself. Settings are
 * written before makeMainWindow(), because the window reads them while it is being built; the
 * rights only matter on activation. The static hook THoofdmenu::LoginDialog replaces the log-in
 * dialog and must be set before the window is activated. Some tests call FormActivate() directly,
 * while others bring real windows to the front to follow the changes of focus. Results are read
 * from the window's fields, its menu, ProgramEnd and the recorded prompts.
 */
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include "platform/ui/HelpContext.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/ButtonBar.h"
#include "shell/HelpService.h"
#include "shell/MainMenuBuilder.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWindow>

namespace
{
class MainWindowTest : public ShellFixture
{
protected:
    // A shop with the log-in switched on; the log-in dialog counts how often it is shown.
    THoofdmenu *windowCountingLogIns()
    {
        addCompany();
        // One granted right is enough to fill the access table, and with an empty table the log-in
        // would be skipped.
        grantRight("piet", "Ordersinvoeren1");
        // The hook is static while the lambda holds this fixture, so it may only be called while
        // the test is running.
        THoofdmenu::LoginDialog = [this](THoofdmenu &m) {
            ++logins;
            m.Ingelogd = true;
            m.Gebruiker = "piet";
        };
        return makeMainWindow();
    }
    int logins = 0;
};

struct SettingCase {
    // A null printer or format means that the key is not written at all, which differs from
    // writing an empty value.
    const char *label, *labelPrinter, *barcodeFormat;
    int expectedFormat;
    bool expectedDymo;
};
// Empty, but needed: TEST_P wants one class that is both the fixture and the source of the
// parameter.
class BarcodeFormatTest : public ShellFixture, public ::testing::WithParamInterface<SettingCase>
{
};
} // namespace

TEST_F(MainWindowTest, ReadsSettingsWithDefaultsAndExactJa)
{
    writeIni("DEFAULTS", "HERHALENACCESSOIRES", "ja"); // lower case counts as no
    writeIni("DEFAULTS", "HERHALENWERKPLAATS", "JA");
    writeIni("WERKPLAATS", "REPARATIEBON", "NOTA");
    addCompany("Tweewielers De Spaak");
    THoofdmenu *w = makeMainWindow();

    EXPECT_FALSE(w->HerhalenAccessoires);
    EXPECT_TRUE(w->HerhalenWerkplaats);
    // This field and the two after it have no key in the file, so they show the defaults. Defaults
    // are not all "no": KassaKomma and VerkoopBromfietsen start as JA.
    EXPECT_FALSE(w->HerhalenOnderdelen);
    EXPECT_FALSE(w->MonteurLeeg);
    EXPECT_FALSE(w->DanTrikLayout);
    EXPECT_EQ(w->ReparatieBon, "NOTA");
    EXPECT_EQ(w->KassaTouch, "NEE");
    EXPECT_EQ(w->KassaKomma, "JA");
    EXPECT_EQ(w->VerkoopBromfietsen, "JA");
    EXPECT_EQ(w->Winkelnaam, "Tweewielers De Spaak");
    EXPECT_EQ(w->DataPad, dataFolder());
    EXPECT_TRUE(w->IniPad.endsWith("/rovena.ini"));
    EXPECT_FALSE(w->VerzekeraarsEditie);
    EXPECT_EQ(w->windowTitle(), "Orvicon Rovena versie 7.7.12");
}

TEST_F(MainWindowTest, InsurerEditionFromTheSettingsFile)
{
    writeIni("DEFAULTS", "EDITIE", "VERZEKERAAR");
    THoofdmenu *w = makeMainWindow();
    EXPECT_TRUE(w->VerzekeraarsEditie);
    EXPECT_EQ(w->windowTitle(), "Orvicon-KOVA Rovena Versie 7.7.12");
    // isHidden() looks at the panel's own state, so the check does not depend on the window being
    // on screen.
    EXPECT_FALSE(w->Panel24->isHidden());
    EXPECT_TRUE(w->Panel21->isHidden());
}

TEST_P(BarcodeFormatTest, OnlyReadWhenTheDymoPrinterIsUsed)
{
    const SettingCase c = GetParam();
    if (c.labelPrinter)
        writeIni("DYMO", "LABELPRINTER", c.labelPrinter);
    if (c.barcodeFormat)
        writeIni("DYMO", "BARCODEFORMAAT", c.barcodeFormat);
    THoofdmenu *w = makeMainWindow();
    EXPECT_EQ(w->DymoLabelPrinter, c.expectedDymo) << c.label;
    // A format counts only when the printer is exactly JA: "ja" with format 2 still gives 1, the
    // default, and so does a format 3 without a printer.
    EXPECT_EQ(w->BarcodeFormaat, c.expectedFormat) << c.label;
}

// The tests are named case0, case1 and so on by index, because the labels contain spaces and
// commas, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, BarcodeFormatTest,
                         ::testing::Values(SettingCase{"JA, format missing", "JA", nullptr, 1, true},
                                           SettingCase{"printer missing, format 3", nullptr, "3", 1, false},
                                           SettingCase{"JA, format 3", "JA", "3", 3, true},
                                           SettingCase{"ja, format 2", "ja", "2", 1, false}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(MainWindowTest, BarcodeFormatThatIsNoNumberStopsTheWindow)
{
    // The printer has to be on, or the faulty format would never be read and nothing would be
    // thrown.
    writeIni("DYMO", "LABELPRINTER", "JA");
    writeIni("DYMO", "BARCODEFORMAAT", "x2");
    EXPECT_THROW(makeMainWindow(), std::runtime_error);
    // The window does not survive the exception, so the global must not keep an address that later
    // code could use.
    Hoofdmenu = nullptr;
}

TEST_F(MainWindowTest, NoCompanyRecordEndsTheProgram)
{
    THoofdmenu *w = makeMainWindow();
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Information,
                   "Er zijn geen bedrijfsconstanten; neem contact op met OrVicon !!");
    bool loginShown = false;
    THoofdmenu::LoginDialog = [&](THoofdmenu &) { loginShown = true; };
    w->FormActivate();
    EXPECT_TRUE(ProgramEnd::wasRequested());
    // The company check comes before the log-in, so a shop without that record never gets to see
    // the dialog.
    EXPECT_FALSE(loginShown);
}

TEST_F(MainWindowTest, EmptyAccessTableStartsWithoutLogInAndEverythingEnabled)
{
    addCompany();
    THoofdmenu *w = makeMainWindow();
    bool loginShown = false;
    THoofdmenu::LoginDialog = [&](THoofdmenu &) { loginShown = true; };
    // Set to another value first, so that the 145 below can only come from the activation.
    setHelpContext(w, 6);
    w->FormActivate();
    EXPECT_EQ(helpContext(w), 145);
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(w->Ingelogd);
    EXPECT_FALSE(ProgramEnd::wasRequested());
    EXPECT_TRUE(w->menu()->action("Ordersinvoeren1")->isEnabled());
    EXPECT_TRUE(w->menu()->action("Afsluiten1")->isEnabled());
}

TEST_F(MainWindowTest, LoggedInUserKeepsOnlyTheGrantedItems)
{
    addCompany();
    grantRight("piet", "Ordersinvoeren1");
    THoofdmenu *w = makeMainWindow();
    THoofdmenu::LoginDialog = [](THoofdmenu &m) {
        m.Ingelogd = true;
        m.Gebruiker = "PIET"; // as typed; the rights are found ignoring case
    };
    w->FormActivate();
    EXPECT_TRUE(w->Ingelogd);
    EXPECT_TRUE(w->menu()->action("Ordersinvoeren1")->isEnabled());
    // Anything not granted is switched off, even the item that closes the program.
    EXPECT_FALSE(w->menu()->action("Afsluiten1")->isEnabled());
}

TEST_F(MainWindowTest, FailedLogInEndsTheProgram)
{
    addCompany();
    grantRight("piet", "Ordersinvoeren1");
    THoofdmenu *w = makeMainWindow();
    THoofdmenu::LoginDialog = [](THoofdmenu &m) { m.Ingelogd = false; };
    w->FormActivate();
    EXPECT_TRUE(ProgramEnd::wasRequested());
}

TEST_F(MainWindowTest, NarrowScreenMovesTheButtonBarUpAndTheContactsLeft)
{
    // Kept as plain numbers because this window is deleted before the comparison. Measuring
    // against it leaves the test valid when the whole layout shifts.
    const int wideTop = makeMainWindow(1024)->menu()->buttonBar()->y();
    const int wideContact = Hoofdmenu->ContactLabel1->x();
    delete Hoofdmenu;
    Hoofdmenu = nullptr;
    RovenaDataModule =
        new TRovenaDataModule(std::make_unique<Database>(ConnectionSettings::sqlite(dataFolder())));
    THoofdmenu *narrow = makeMainWindow(1000);
    EXPECT_EQ(narrow->menu()->buttonBar()->y(), wideTop - 20);
    EXPECT_EQ(narrow->ContactLabel1->x(), wideContact - 150);
}

TEST_F(MainWindowTest, ProgramEndRunsTheCloseHandlingOnce)
{
    addCompany();
    makeMainWindow();
    ProgramEnd::request();
    // The first pass lets the requested end take place; the second gives a repeated close handling
    // the chance to show itself.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ProgramEnd::hasEnded());
    EXPECT_EQ(RovenaDataModule, nullptr);
}

namespace
{
void activateWindow(QWidget &w)
{
    w.show();
    w.activateWindow();
    // windowHandle() is null until the widget has a native window, so show() must come first.
    w.windowHandle()->requestActivate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
    // Lets work queued by the activation finish, so that callers can check its effects straight
    // away.
    QCoreApplication::processEvents();
}
} // namespace

TEST_F(MainWindowTest, LogInAgainOnlyWhenComingBackFromANonModalWindow)
{
    THoofdmenu *w = windowCountingLogIns();
    activateWindow(*w);
    QTest::qWait(20); // the first activation runs once the window is up
    EXPECT_EQ(logins, 1);

    QWidget preview; // a non-modal window of the program, as the report preview
    activateWindow(preview);
    activateWindow(*w);
    // Coming back from the preview adds one log-in, 1 to 2; coming back from the modal dialog
    // below must leave it at 2.
    EXPECT_EQ(logins, 2);

    QDialog dialog(w);
    dialog.setModal(true);
    activateWindow(dialog);
    dialog.close();
    activateWindow(*w);
    EXPECT_EQ(logins, 2);
}

TEST_F(MainWindowTest, ComingBackFromTheHelpWindowOrAMenuAsksNoLogIn)
{
    THoofdmenu *w = windowCountingLogIns();
    activateWindow(*w);
    QTest::qWait(20);
    // The baseline: without a first log-in, the unchanged count further down would prove nothing.
    ASSERT_EQ(logins, 1);

    // The help stands in for the help program of the desktop: reading it is not leaving the program.
    HelpService::showTopic(12, "Configuratiescherm");
    activateWindow(*HelpService::window());
    HelpService::closeWindow();
    activateWindow(*w);
    EXPECT_EQ(logins, 1);

    QMenu *menu = w->menu()->menu("Systeem1");
    // popup() returns at once, unlike exec(), so the test can close the menu itself.
    menu->popup(w->mapToGlobal(QPoint(10, 10)));
    QTest::qWait(20);
    menu->close();
    activateWindow(*w);
    EXPECT_EQ(logins, 1);
}

TEST_F(MainWindowTest, AnEngineErrorDuringActivationEndsTheProgramInsteadOfSkippingTheLogIn)
{
    addCompany();
    grantRight("piet", "Ordersinvoeren1");
    THoofdmenu *w = makeMainWindow();
    // Dropped only after the window was built, so that the failure occurs while FormActivate()
    // reads the access table.
    db().exec(QStringLiteral("DROP TABLE \"TOEGANG\""));
    bool loginShown = false;
    THoofdmenu::LoginDialog = [&](THoofdmenu &) { loginShown = true; };
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "");
    w->FormActivate();
    EXPECT_FALSE(loginShown);
    // A table that cannot be read must not be taken for an empty one, which would let the user in
    // without a log-in.
    EXPECT_FALSE(w->Ingelogd);
    EXPECT_TRUE(ProgramEnd::wasRequested());
}

TEST_F(MainWindowTest, TheInsurersPanelOpensItsConfiguredSiteOrNamesTheSetting)
{
    writeIni("DEFAULTS", "EDITIE", "VERZEKERAAR");
    // Without a company record the activation would end the program before the panel could be
    // clicked.
    addCompany();
    THoofdmenu *w = makeMainWindow();
    activateWindow(*w);
    QTest::qWait(20);
    // Created after the activation, so the count of 1 covers only the message caused by the click.
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Information, "\"Verzekeraar\" in de sectie [Web]");
    QTest::mouseClick(w->Panel24->findChild<QWidget *>("Image24"), Qt::LeftButton);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(MainWindowTest, OnAn800x600ScreenTheContactsAndTheInsurersPanelStayInView)
{
    writeIni("DEFAULTS", "EDITIE", "VERZEKERAAR");
    THoofdmenu *w = makeMainWindow(800);
    // The client area of a maximised window on such a screen, below its menu.
    const QRect visible(0, 0, 800, 520);
    for (QWidget *part : std::initializer_list<QWidget *>{
             w->ContactLabel1, w->ContactLabel2, w->ContactLabel3, w->ColorBtn5, w->ColorBtn6, w->Panel24})
        EXPECT_TRUE(visible.contains(part->geometry())) << part->objectName().toStdString();
    EXPECT_TRUE(visible.contains(w->menu()->buttonBar()->geometry()));
}
