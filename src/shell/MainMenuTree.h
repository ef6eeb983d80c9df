#pragma once

#include <QString>
#include <span>

// The main menu as one table: display order, level (1 = top menu, 2 = item, 3 = item of a submenu),
// component name (the action's objectName and the name the access rights are stored under),
// caption with its accelerator, help context, shortcut and what the item does in both editions.

enum class MenuEntryKind {
    Menu,        // level 1: a top menu
    Submenu,     // level 2: a submenu holding level-3 items
    Form,        // opens the form named in formClass, once a form opener is registered for it
    NotReleased, // shows the not-released message for good
    Nothing,     // does nothing at all
    Builtin,     // handled by the menu itself (closing, help, info window, outside programs, printer set-up)
    Separator,
};

enum MenuEntryFlag : unsigned {
    NoFlags = 0,
    InsurerHidden = 1,  // hidden in the insurer edition (its shortcut still works)
    InsurerChecked = 2, // shows a check mark in the insurer edition
    NeverVisible = 4,   // never shown in either edition
};

struct MainMenuEntry {
    int level;
    MenuEntryKind kind;
    const char *component; // "" for a separator
    const char *caption;   // "-" for a separator
    int helpContext;       // 0 = none
    const char *shortcut;  // portable key sequence text, "" when none
    const char *formClass; // what the item opens in the standard edition, "" when not a form
    unsigned flags;        // MenuEntryFlag
    int insurerHelp;       // > 0: the insurer edition shows this help topic in place of the item's action

    bool isSeparator() const { return kind == MenuEntryKind::Separator; }
    bool isMenu() const { return kind == MenuEntryKind::Menu || kind == MenuEntryKind::Submenu; }
    bool hasFlag(MenuEntryFlag flag) const { return (flags & flag) != 0; }
};

// The whole tree in display order, separators included.
std::span<const MainMenuEntry> mainMenuEntries();

// The entry of a component name, nullptr when there is none.
const MainMenuEntry *findMainMenuEntry(const QString &component);

// The help context the main window shows when nothing else is asked for.
inline constexpr int MainWindowHelpContext = 145;

// What a row of the button bar does in one edition.
enum class ButtonRowAction {
    MenuItem,         // triggers the menu item named in the row
    DealerPortal,     // opens the insurer's dealer portal in the browser
    ApprovedLocksPage // opens the lock-certification foundation's page of approved locks
};

struct ButtonBarRow {
    const char *button;
    const char *label;
    const char *line;
    const char *caption;
    const char *menuItem;       // the component the row stands for in the standard edition
    const char *insurerCaption; // "" = same caption in the insurer edition
    ButtonRowAction insurerAction;
    const char *insurerMenuItem; // for ButtonRowAction::MenuItem in the insurer edition
};

std::span<const ButtonBarRow> buttonBarRows();
