/*
 * Builds the main menu into a real QMainWindow and checks its entries, submenus, button rows,
 * shortcuts and rights in the standard and the insurer edition. Tests trigger actions, click
 * controls or press keys, then look at what came of it: a counted opener, a recorded prompt or a
 * help topic on screen. The openers sit in the global MenuRegistry and the help window in the
 * global HelpService, so RecordingOpeners and Window undo their traces in their destructors. An
 * opener must be registered before the trigger that should reach it, and a PromptRecorder must
 * exist before the message it is to catch.
 */
#include "platform/sys/EngineSettings.h"
#include "platform/ui/HelpContext.h"
#include "shell/ButtonBar.h"
#include "shell/HelpService.h"
#include "shell/MainMenuBuilder.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuRegistry.h"
#include "shell/MenuRights.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace
{

// The leading carriage return is part of the message: a test compares the whole shown text with
// this constant, so it cannot be trimmed here alone.
const QString NotReleasedText = QStringLiteral("\rNog niet gereleased !!!!");

// Registers, for one test, openers that only count how often each item opened its form; whatever
// was registered before comes back afterwards.
class RecordingOpeners
{
public:
    // The names must differ from each other. A repeated name would save this object's own counter
    // as the previous opener, and the destructor would then register a lambda whose object is
    // gone.
    explicit RecordingOpeners(const QStringList &names)
    {
        for (const QString &name : names) {
            // Saved before registerItem replaces it. An empty opener records that the item had
            // none.
            m_previous[name] = MenuRegistry::opener(name);
            m_counts[name] = 0;
            // The name is captured by value because the list is often a temporary that ends with
            // the constructor call. The lambda also holds this, so the object must not be copied
            // or moved while its openers are registered.
            MenuRegistry::registerItem(name, [this, name] { ++m_counts[name]; });
        }
    }
    ~RecordingOpeners()
    {
        // An item that had no opener is unregistered rather than given an empty one, so it counts
        // as unwired again for later tests.
        for (const auto &[name, opener] : m_previous) {
            if (opener)
                MenuRegistry::registerItem(name, opener);
            else
                MenuRegistry::unregisterItem(name);
        }
    }
    // at() throws for a name that was not passed to the constructor, so a typing error in a test
    // cannot pass as a count of 0.
    int count(const QString &name) const { return m_counts.at(name); }
    // Used beside count(): a count of 1 with a total of 1 proves that the right item opened and
    // that none of the other recorded ones did.
    int total() const
    {
        int sum = 0;
        for (const auto &[name, count] : m_counts)
            sum += count;
        return sum;
    }

private:
    std::map<QString, MenuRegistry::Opener> m_previous;
    std::map<QString, int> m_counts;
};

struct Window {
    // The order matters: build() needs the window, and the button bar can only move into the
    // central widget once that exists. The position comes last because setParent() puts a widget
    // back at (0, 0) of its new parent.
    explicit Window(bool insurer)
    {
        window = std::make_unique<QMainWindow>();
        window->resize(1024, 702);
        menu = MainMenuBuilder::build(window.get(), insurer);
        window->setCentralWidget(new QWidget);
        menu->buttonBar()->setParent(window->centralWidget());
        menu->buttonBar()->move(20, 150);
    }
    // The help window is shared by the whole process. Left open, its topic would still be reported
    // by helpTopicShown() in the next case.
    ~Window() { HelpService::closeWindow(); }
    // Needed before real clicks, keys and focus checks, since Qt only fires window shortcuts and
    // gives focus in the active window. Tests that just trigger actions can do without it.
    void activate()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    std::unique_ptr<QMainWindow> window;
    // Borrowed: this struct never deletes it, and it must not be used once the window is gone.
    MainMenu *menu = nullptr;
};

// Gives 0 both when no help window exists and when it is hidden, so expecting 0 means that no help
// is on screen.
int helpTopicShown()
{
    HelpWindow *help = HelpService::window();
    return help && help->isVisible() ? help->topic() : 0;
}

} // namespace

TEST(MainMenuTree, RepresentativeItemsHaveTheirCaptionHelpContextShortcutAndLevel)
{
    // Look entries up by component, not by caption: Voorraad1 carries the caption "Tweewielers",
    // while Tweewielers1 carries "Voorraad".
    struct Case {
        const char *component;
        const char *caption;
        int help;
        const char *shortcut;
        // Depth in the menu: Systeem1 on the bar is 1, Afsluiten1 inside it is 2, and
        // Reorganiserendatabase1 inside the submenu Database1 is 3.
        int level;
    } cases[] = {
        {"Systeem1", "&Systeem", 145, "", 1},
        {"Afsluiten1", "&Afsluiten         Alt+F4", 19, "", 2},
        {"Reorganiserendatabase1", "&Reorganiseren database", 124, "", 3},
        {"Parameters2", "Para&meters", 0, "", 2},
        {"Klantgegevens1", "&Klant gegevens", 35, "Ctrl+K", 2},
        {"Voorraad1", "&Tweewielers", 41, "", 1},
        {"Tweewielers1", "&Voorraad", 41, "", 2},
        {"Afdrukkenbarcodes1", "Afdrukken &barcode's", 114, "", 2},
        {"Backupvoorraadopnamemaken1", "Backup  voorraadopname maken", 0, "", 3},
        {"Ordersinvoeren1", "&Orders invoeren", 49, "Ctrl+O", 2},
        {"Verkoopoverzichttwerkzaamheden1", "Verkoop overzicht &werkzaamheden", 83, "", 3},
        {"Reparaties1", "&Reparaties", 6, "Ctrl+R", 2},
        {"HistorischeOverzichtReparaties", "&Historisch overzicht reparaties", 6, "", 3},
        {"Verkoopgrafiek1", "&Verkoopgrafiek tweewielers", 138, "", 2},
        {"Inbellenbij1", "&Inbellen bij ....", 145, "", 2},
        {"InvoerenKassamutaties1", "&Invoeren kassamutaties", 11, "Ctrl+I", 2},
        {"Kassaopmaak1", "Kas&opmaak", 0, "", 2},
        {"Info1", "&Info", 145, "", 2},
        {"SysMon1", "SysMon", 0, "", 1},
    };
    Window w(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.component);
        const MainMenuEntry *entry = findMainMenuEntry(c.component);
        // An assertion and not an expectation, because the entry is dereferenced next. A missing
        // component ends the test, so the cases after it are not tried.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->level, c.level);
        QAction *action = w.menu->action(c.component);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), c.component);
        // The comparison covers the raw text, including the mnemonic ampersand and runs of spaces.
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(helpContext(action), c.help);
        // An empty string gives an empty QKeySequence, so these cases also prove that the action
        // has no shortcut.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
    }
}

TEST(MainMenuTree, EveryComponentExistsExactlyOnceAsAnActionOfTheWindow)
{
    Window w(false);
    QSet<QString> seen;
    int shortcuts = 0;
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        if (entry.isSeparator())
            continue;
        const QString name = QString::fromLatin1(entry.component);
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
        // findChildren() searches the whole object tree by object name, so both a missing action
        // and a second one with the same name show up as a size other than 1.
        const auto found = w.window->findChildren<QAction *>(name);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        // The shortcut is a C string that is empty for items without one, so its first character
        // decides. The pointer itself must not be null.
        if (*entry.shortcut)
            ++shortcuts;
    }
    // Counts the distinct components without separators. Adding or removing a menu item means
    // changing this number, and the next one too if the item has a shortcut.
    EXPECT_EQ(seen.size(), 123);
    EXPECT_EQ(shortcuts, 4);

    // The shortcut items also belong to the window, so they work while their menu is hidden.
    for (const char *name : {"Klantgegevens1", "Ordersinvoeren1", "Reparaties1", "InvoerenKassamutaties1"})
        EXPECT_TRUE(w.window->actions().contains(w.menu->action(name))) << name;
}

TEST(MainMenuTree, SubmenusHoldTheirItemsAndSeparatorsInOrder)
{
    Window w(false);
    QMenu *database = w.menu->menu("Database1");
    ASSERT_NE(database, nullptr);
    QStringList names;
    // Separators are not filtered out, so a stray one in this submenu would lengthen the list and
    // fail the comparison.
    for (QAction *a : database->actions())
        names << a->objectName();
    EXPECT_EQ(names, QStringList({"Reorganiserendatabase1", "Consistentiecontrole1"}));

    // A submenu shows up in its parent as a single action bearing its component name, which is why
    // Database1 stands here without the two items checked above.
    QStringList systeem;
    for (QAction *a : w.menu->menu("Systeem1")->actions())
        systeem << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(systeem,
              QStringList({"Configuratiescherm1", "PrinterInstelling1", "Formulierprinters1", "-",
                           "Systeemgegevens1", "-", "Parameters2", "-", "Database1", "-", "UpdateTabellen1",
                           "-", "Reservekopiemaken1", "-", "Reservekopielezen1", "-", "Afsluiten1"}));

    // actions() also returns hidden actions, so SysMon1 is expected at the end of the bar although
    // it is not visible.
    QStringList top;
    for (QAction *a : w.menu->menuBar()->actions())
        top << a->objectName();
    EXPECT_EQ(top, QStringList({"Systeem1", "Algemeen1", "Klanten1", "Voorraad1", "Onderdelen1", "Verkoop1",
                                "Werkplaats1", "Statistiek1", "Mailing1", "Dtacomm1", "Finadm1", "Kassa1",
                                "Help1", "SysMon1"}));
    EXPECT_FALSE(w.menu->action("SysMon1")->isVisible());
}

TEST(MainMenuEditions, InsurerEditionHidesSevenMenusAndTheLabelFormats)
{
    // Only the menus themselves are listed. QAction::isVisible() reports an action's own flag, so
    // the items inside a hidden menu still count as visible in the loop below.
    const QStringList hidden = {"Onderdelen1", "Werkplaats1", "Statistiek1", "Mailing1",
                                "Dtacomm1",    "Finadm1",     "Kassa1",      "Etiketformaten1"};
    Window standard(false);
    Window insurer(true);
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        // Entries with this flag would fail the check that the standard edition shows everything,
        // so they are left out.
        if (entry.isSeparator() || entry.hasFlag(NeverVisible))
            continue;
        const QString name = QString::fromLatin1(entry.component);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(standard.menu->action(name)->isVisible());
        EXPECT_EQ(insurer.menu->action(name)->isVisible(), !hidden.contains(name));
    }
}

TEST(MainMenuEditions, InsurerEditionShowsItsCheckMarksAndTheStandardNone)
{
    // The full set of marks: the loop below also demands that each component missing here is
    // unchecked in the insurer edition. A new marked item must therefore be added to this list.
    const QStringList checked = {"Systeem1",
                                 "Configuratiescherm1",
                                 "PrinterInstelling1",
                                 "Formulierprinters1",
                                 "Systeemgegevens1",
                                 "Parameters2",
                                 "Reservekopiemaken1",
                                 "Reservekopielezen1",
                                 "Database1",
                                 "Reorganiserendatabase1",
                                 "UpdateTabellen1",
                                 "Afsluiten1",
                                 "Algemeen1",
                                 "Coderinggegevens1",
                                 "Groepen1",
                                 "Subgroepen1",
                                 "Merkgegevens1",
                                 "Leveranciers1",
                                 "Personeelgegevens1",
                                 "Verzekeraargegevens1",
                                 "Sloten1",
                                 "Servicekaartlayout1",
                                 "Garantiekaartlayout1",
                                 "Factuurlayout1",
                                 "Teksten1",
                                 "Bedrijfsgegevens1",
                                 "Klanten1",
                                 "Klantgegevens1",
                                 "Klantoverzicht1",
                                 "Klantensamenvoegenontdubbelen1",
                                 "Catalogitweewielers1",
                                 "Opschonen1",
                                 "Opschonenalles1",
                                 "Inlezen1",
                                 "Verkoop1",
                                 "Ordersinvoeren1",
                                 "Duplicaatfactuur1",
                                 "Help1",
                                 "HelpRovena1",
                                 "Info1"};
    Window standard(false);
    Window insurer(true);
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        if (entry.isSeparator())
            continue;
        const QString name = QString::fromLatin1(entry.component);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(standard.menu->action(name)->isChecked());
        EXPECT_EQ(insurer.menu->action(name)->isChecked(), checked.contains(name));
    }

    // Choosing a checked item leaves its mark.
    RecordingOpeners openers({"Groepen1"});
    // trigger() toggles a checkable QAction, so the mark would vanish here if the menu did not
    // keep it.
    insurer.menu->action("Groepen1")->trigger();
    // The opener was registered after the window was built, so this also shows that the menu looks
    // openers up when an item is chosen and not while building.
    EXPECT_EQ(openers.count("Groepen1"), 1);
    EXPECT_TRUE(insurer.menu->action("Groepen1")->isChecked());
}

TEST(MainMenuEditions, ButtonRowsHaveTheirCaptionsPerEdition)
{
    // The two arrays and the two caption lists run in parallel: index 0 is the first row in all
    // four, so a new row has to be added to each at the same position.
    const char *buttons[] = {"OrdersColorBtn",     "KlantenColorBtn", "VoorraadTweewielersColorBtn",
                             "ReparatiesColorBtn", "KassaColorBtn",   "ReserveKopieColorBtn"};
    const char *labels[] = {"OrdersLabel",     "KlantenLabel", "VoorraadTweewielersLabel",
                            "ReparatiesLabel", "KassaLabel",   "ReserveKopieLabel"};
    const QStringList standardCaptions = {"ORDERS INVOEREN", "KLANTEN", "VOORRAAD TWEEWIELERS",
                                          "REPARATIES",      "KASSA",   "RESERVEKOPIE MAKEN"};
    // Only rows 3, 4 and 5 differ from the standard edition: 3 and 4 lead to web pages there and 5
    // to the duplicate invoice.
    const QStringList insurerCaptions = {"ORDERS INVOEREN",        "KLANTEN",
                                         "KOVA DEALERPORTAL",      "STICHTING ART",
                                         "DUPL./WIJZIGEN FACTUUR", "RESERVEKOPIE MAKEN"};
    Window standard(false);
    Window insurer(true);
    for (int row = 0; row < 6; ++row) {
        // The trace counts from 1, so a failure reported for 3 concerns index 2.
        SCOPED_TRACE(row + 1);
        ASSERT_NE(standard.menu->button(buttons[row]), nullptr);
        EXPECT_EQ(standard.menu->button(buttons[row])->size(), QSize(25, 25));
        EXPECT_EQ(standard.menu->label(labels[row])->text(), standardCaptions[row]);
        EXPECT_EQ(insurer.menu->label(labels[row])->text(), insurerCaptions[row]);
    }
}

TEST(MainMenuEditions, ButtonsAndLabelsRunTheirRowPerEdition)
{
    // Holds the targets of both editions, so that a row which runs the other edition's item is
    // counted and noticed.
    const QStringList items = {"Ordersinvoeren1",  "Klantgegevens1",         "Tweewielers1",
                               "Reparaties1",      "InvoerenKassamutaties1", "Reservekopiemaken1",
                               "Duplicaatfactuur1"};
    struct Case {
        const char *control;
        bool insurer;
        const char *opens; // "" = none of the items
    } cases[] = {
        {"OrdersColorBtn", false, "Ordersinvoeren1"},
        {"KlantenLabel", false, "Klantgegevens1"},
        {"VoorraadTweewielersColorBtn", false, "Tweewielers1"},
        {"ReparatiesLabel", false, "Reparaties1"},
        {"KassaColorBtn", false, "InvoerenKassamutaties1"},
        {"ReserveKopieLabel", false, "Reservekopiemaken1"},
        {"OrdersLabel", true, "Ordersinvoeren1"},
        {"KassaColorBtn", true, "Duplicaatfactuur1"},
        {"KassaLabel", true, "Duplicaatfactuur1"},
        {"ReserveKopieColorBtn", true, "Reservekopiemaken1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.insurer ? " insurer" : " standard"));
        // Made before the Window and thus destroyed after it, so the openers stay registered for
        // as long as the menu can be used.
        RecordingOpeners openers(items);
        Window w(c.insurer);
        w.activate();
        FormDriver::click(*w.window, c.control);
        EXPECT_EQ(openers.count(c.opens), 1);
        // For KassaColorBtn in the insurer edition, Duplicaatfactuur1 has count 1; the total of 1
        // then shows that InvoerenKassamutaties1 stayed at 0.
        EXPECT_EQ(openers.total(), 1);
    }
}

TEST(MainMenuEditions, InsurerWebRowsNameTheirSettingWhenNoAddressIsSet)
{
    QTemporaryDir dir;
    // The folder is new and holds no such file, so no web address can come from the settings of
    // the machine running the test.
    EngineSettings::setFilePathForTesting(dir.filePath("engine.ini"));
    RecordingOpeners openers({"Tweewielers1", "Reparaties1"});
    Window w(true);
    w.activate();
    for (const char *control : {"VoorraadTweewielersColorBtn", "ReparatiesLabel"}) {
        // A fresh recorder for each control, so that the size of 1 below speaks about this click
        // alone.
        PromptRecorder prompts;
        // The wording is not scripted beforehand; the check below only wants the settings section
        // to be named.
        prompts.allowUnscriptedMessages();
        FormDriver::click(*w.window, control);
        ASSERT_EQ(prompts.shown().size(), 1u) << control;
        EXPECT_TRUE(prompts.texts().first().contains("[Web]"));
    }
    // These are the items the same two rows run in the standard edition, and neither may open
    // here.
    EXPECT_EQ(openers.total(), 0);
    // The temporary folder disappears at the end of the test, so the settings must no longer point
    // into it.
    EngineSettings::setFilePathForTesting(QString());
}

TEST(MainMenuShortcuts, ShortcutsWorkAsTheEditionSays)
{
    struct Case {
        Qt::Key key;
        bool insurer;
        const char *opens; // "" = no form
        // The topics 6 and 11 equal the help contexts that Reparaties1 and InvoerenKassamutaties1
        // have in the menu.
        int helpTopic;     // 0 = no help
    } cases[] = {
        {Qt::Key_K, false, "Klantgegevens1", 0},
        {Qt::Key_K, true, "Klantgegevens1", 0},
        {Qt::Key_O, false, "Ordersinvoeren1", 0},
        {Qt::Key_O, true, "Ordersinvoeren1", 0},
        {Qt::Key_R, false, "Reparaties1", 0},
        {Qt::Key_R, true, "", 6},
        {Qt::Key_I, false, "InvoerenKassamutaties1", 0},
        {Qt::Key_I, true, "", 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(Qt::CTRL | c.key).toString().toStdString() +
                     (c.insurer ? " insurer" : " standard"));
        RecordingOpeners openers(
            {"Klantgegevens1", "Ordersinvoeren1", "Reparaties1", "InvoerenKassamutaties1"});
        Window w(c.insurer);
        w.activate();
        // The key goes to the window and not to a menu, so the shortcut has to work while its menu
        // is closed.
        QTest::keyClick(w.window.get(), c.key, Qt::ControlModifier);
        // count() throws for a name it does not know, the empty one included, so it is skipped
        // when no form should open.
        if (*c.opens) {
            EXPECT_EQ(openers.count(c.opens), 1);
        }
        EXPECT_EQ(openers.total(), *c.opens ? 1 : 0);
        EXPECT_EQ(helpTopicShown(), c.helpTopic);
        // The window's own help context is back once the topic is shown.
        EXPECT_EQ(helpContext(w.window.get()), MainWindowHelpContext);
    }
}

TEST(MainMenuItems, NotReleasedItemsShowTheMessageInTheStandardEditionAndHelpInTheInsurerEdition)
{
    struct Case {
        const char *component;
        int insurerTopic;
    } cases[] = {{"Bestellingenonderdelen1", 6}, {"Etiketformaten1", 33}, {"Leveringen2", 119}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.component);
        {
            // A block of its own, so that this window and its recorder are gone before the insurer
            // window is built.
            Window w(false);
            PromptRecorder prompts;
            prompts.expect(Prompts::Kind::Information, NotReleasedText);
            w.menu->action(c.component)->trigger();
            // Must hold before front() is called, which is undefined on an empty list.
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.shown().front().text, NotReleasedText);
            EXPECT_EQ(helpTopicShown(), 0);
        }
        {
            Window w(true);
            PromptRecorder prompts;
            // Run by component name: Etiketformaten1 is hidden in this edition, and the case
            // should not depend on the state of its action.
            w.menu->run(c.component);
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_EQ(helpTopicShown(), c.insurerTopic);
        }
    }
}

TEST(MainMenuItems, AnItemWithoutRegisteredFormIsNotReleasedYetAndARegisteredOneOpens)
{
    Window w(false);
    // The registry is global and may already hold an opener for this item, so the unwired state is
    // forced first.
    MenuRegistry::unregisterItem("Groepen1");
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, NotReleasedText);
        w.menu->action("Groepen1")->trigger();
        EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information, NotReleasedText));
    }
    // Unwired items are listed as the component followed by its form class in brackets.
    EXPECT_TRUE(MenuRegistry::unwiredItems().contains("Groepen1 (TOnderhoudGroepenForm)"));
    {
        RecordingOpeners openers({"Groepen1"});
        // The trailing space ends the component name, so a longer name starting the same way would
        // not match. Subgroepen1 does not match either, because the comparison is case-sensitive.
        EXPECT_FALSE(MenuRegistry::unwiredItems().join(' ').contains("Groepen1 "));
        PromptRecorder prompts;
        w.menu->action("Groepen1")->trigger();
        EXPECT_EQ(openers.count("Groepen1"), 1);
        EXPECT_TRUE(prompts.shown().empty());
    }
    // A not-released item stays so even with an opener, and a misspelt name is refused.
    RecordingOpeners openers({"Etiketformaten1"});
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, NotReleasedText);
        w.menu->action("Etiketformaten1")->trigger();
        // The opener is registered and still not called: being marked as not released takes
        // precedence over the registry.
        EXPECT_EQ(openers.count("Etiketformaten1"), 0);
    }
    // Groepen2 is no component of the menu. As the registration is refused, there is nothing to
    // undo afterwards.
    EXPECT_FALSE(MenuRegistry::registerItem("Groepen2", [] {}));
    EXPECT_FALSE(MenuRegistry::isRegistered("Groepen2"));
}

TEST(MainMenuItems, ItemsThatDoNothingShowNothing)
{
    for (bool insurer : {false, true}) {
        Window w(insurer);
        PromptRecorder prompts;
        for (const char *name :
             {"Releasenotes1", "Personeelsrapport1", "Aanmakenteverzendenpolissen1", "Inbellenbij1"})
            w.menu->action(name)->trigger();
        EXPECT_TRUE(prompts.shown().empty());
        // Inbellenbij1 has help context 145 in the menu, so this also shows that a help context
        // alone does not make an item open the help.
        EXPECT_EQ(helpTopicShown(), 0);
    }
}

TEST(MainMenuItems, ItemsWithAnInsurerHelpTopicShowItInsteadOfTheirForm)
{
    RecordingOpeners openers({"Tweewielers1", "Consistentiecontrole1", "Voorraadmutaties1", "Kassaopmaak1"});
    Window w(true);
    struct Case {
        const char *component;
        int topic;
        // The help window takes the item's text without the mnemonic ampersand: "Kas&opmaak"
        // becomes "Kasopmaak".
        const char *caption;
    } cases[] = {{"Tweewielers1", 41, "Voorraad"},
                 {"Consistentiecontrole1", 126, "Consistentie controle"},
                 {"Voorraadmutaties1", 115, "Voorraad mutaties"},
                 {"Kassaopmaak1", 11, "Kasopmaak"}};
    for (const Case &c : cases) {
        w.menu->action(c.component)->trigger();
        // The help window stays open between the cases. Since the four topics differ, one left
        // over from the previous case would fail here.
        EXPECT_EQ(helpTopicShown(), c.topic) << c.component;
        EXPECT_EQ(HelpService::window()->caption(), c.caption);
    }
    EXPECT_EQ(openers.total(), 0);

    Window standard(false);
    for (const Case &c : cases)
        standard.menu->action(c.component)->trigger();
    // The same recorder serves both windows. It still stood at 0 after the insurer edition, so 4
    // means one opening for each case.
    EXPECT_EQ(openers.total(), 4);
}

TEST(MainMenuButtons, DisablingAnActionDisablesItsButtonAndLabel)
{
    RecordingOpeners openers({"Klantgegevens1"});
    Window w(false);
    w.activate();
    QAction *action = w.menu->action("Klantgegevens1");
    EXPECT_TRUE(w.menu->button("KlantenColorBtn")->isEnabled());
    action->setEnabled(false);
    EXPECT_FALSE(w.menu->button("KlantenColorBtn")->isEnabled());
    EXPECT_FALSE(w.menu->label("KlantenLabel")->isEnabled());
    // Tries the label and then the shortcut, because both lead to the same item and must stop with
    // it.
    QTest::mouseClick(w.menu->label("KlantenLabel"), Qt::LeftButton);
    QTest::keyClick(w.window.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(openers.count("Klantgegevens1"), 0);
    // Enabling has to travel to the button and label as well; otherwise the row would stay dead
    // after its action came back.
    action->setEnabled(true);
    EXPECT_TRUE(w.menu->button("KlantenColorBtn")->isEnabled());
    EXPECT_TRUE(w.menu->label("KlantenLabel")->isEnabled());
}

TEST(MainMenuButtons, MovingTheMouseOverAButtonGivesItTheFocus)
{
    Window w(false);
    w.activate();
    QAbstractButton *button = w.menu->button("KassaColorBtn");
    // Focus starts on another button, so the check at the end cannot pass merely because
    // KassaColorBtn already had it.
    w.menu->button("OrdersColorBtn")->setFocus();
    // Built by hand with no mouse button pressed, so only the movement can cause the focus change.
    // The event takes both the local and the global position of the same point.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    EXPECT_EQ(FormDriver::focusedName(), "KassaColorBtn");
}

TEST(MainMenuRights, ItemsWithoutARightAreDisabledWithTheirButtonsButTopMenusNever)
{
    // Covers the different kinds at once: top menus (Klanten1, SysMon1), a submenu (Database1) and
    // plain items, some of which also have a button row.
    const QSet<QString> denied = {"Klanten1",           "Klantgegevens1", "Database1",   "Opschonen1",
                                  "Reservekopiemaken1", "Tweewielers1",   "Reparaties1", "SysMon1"};
    const auto hasRight = [&](const QString &name) { return !denied.contains(name); };
    {
        Window w(false);
        applyMenuRights(*w.menu, hasRight);
        EXPECT_TRUE(w.menu->action("Klanten1")->isEnabled());
        EXPECT_FALSE(w.menu->action("Klantgegevens1")->isEnabled());
        EXPECT_TRUE(w.menu->action("Database1")->isEnabled()); // a submenu stays open
        EXPECT_FALSE(w.menu->action("Opschonen1")->isEnabled());
        EXPECT_TRUE(w.menu->action("Inlezen1")->isEnabled());
        EXPECT_TRUE(w.menu->action("Klantoverzicht1")->isEnabled());
        // No button is named in the denied set. This one is disabled because its action,
        // Klantgegevens1, is.
        EXPECT_FALSE(w.menu->button("KlantenColorBtn")->isEnabled());
        EXPECT_FALSE(w.menu->button("ReserveKopieColorBtn")->isEnabled());
        EXPECT_FALSE(w.menu->button("VoorraadTweewielersColorBtn")->isEnabled());
        EXPECT_FALSE(w.menu->label("ReparatiesLabel")->isEnabled());
        EXPECT_TRUE(w.menu->button("OrdersColorBtn")->isEnabled());
        // Qt reports a hidden action as disabled. It is shown first, so that isEnabled() tells
        // whether the rights pass switched it off.
        w.menu->action("SysMon1")->setVisible(true);
        EXPECT_TRUE(w.menu->action("SysMon1")->isEnabled());
        // A later pass that grants everything gives nothing back.
        applyMenuRights(*w.menu, [](const QString &) { return true; });
        // A rights pass only takes away. Granting rights again therefore needs a newly built menu
        // or an explicit setEnabled(true).
        EXPECT_FALSE(w.menu->action("Klantgegevens1")->isEnabled());
    }
    {
        // The two web-page rows of the insurer edition have no menu item and stay enabled.
        Window w(true);
        applyMenuRights(*w.menu, hasRight);
        EXPECT_TRUE(w.menu->button("VoorraadTweewielersColorBtn")->isEnabled());
        EXPECT_TRUE(w.menu->button("ReparatiesColorBtn")->isEnabled());
        // This row runs Duplicaatfactuur1 in the insurer edition, which is not denied, whereas
        // KlantenColorBtn still depends on the denied Klantgegevens1.
        EXPECT_TRUE(w.menu->button("KassaColorBtn")->isEnabled());
        EXPECT_FALSE(w.menu->button("KlantenColorBtn")->isEnabled());
    }
}

TEST(MainMenuItems, AfsluitenClosesTheMainWindow)
{
    Window w(false);
    w.activate();
    // Without this the final check would also pass for a window that had never been shown.
    ASSERT_TRUE(w.window->isVisible());
    w.menu->action("Afsluiten1")->trigger();
    EXPECT_FALSE(w.window->isVisible());
}
