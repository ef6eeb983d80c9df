#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class ButtonBar;
class QAbstractButton;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
struct MainMenuEntry;

// The main window's menu and button bar in one edition. Made by MainMenuBuilder::build and owned by
// the window. Every item is a QAction whose objectName is its component name; the actions also
// belong to the window itself, so that their shortcuts work while their menu is hidden.
class MainMenu : public QObject
{
    Q_OBJECT
public:
    QMainWindow *window() const { return m_window; }
    bool verzekeraarsEditie() const { return m_insurer; }
    QMenuBar *menuBar() const { return m_menuBar; }
    ButtonBar *buttonBar() const { return m_buttonBar; }

    // The action of a menu item, submenu or top menu (for menus: the menu's own action), nullptr
    // when the tree has no such component.
    QAction *action(const QString &component) const;
    QMenu *menu(const QString &component) const;
    // A button-bar button or label by its objectName.
    QAbstractButton *button(const QString &name) const;
    QLabel *label(const QString &name) const;

    // What choosing the item does in this edition: its insurer-edition help topic, its registered
    // form, its built-in behaviour, nothing, or the not-released message.
    void run(const QString &component);

    // "help N": the window's help context becomes N while F1 is pressed and handled, then returns
    // to the main window's own context.
    void showHelpTopic(int context, const QString &caption);

private:
    friend class MainMenuBuilder;
    MainMenu(QMainWindow *window, bool verzekeraarsEditie);
    void runBuiltin(const MainMenuEntry &entry);

    QMainWindow *m_window;
    bool m_insurer;
    QMenuBar *m_menuBar = nullptr;
    ButtonBar *m_buttonBar = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
};

// The main window at its narrowest: the smallest screen, 800 pixels, less the window's borders.
inline constexpr int SmallestWindowWidth = 792;

class MainMenuBuilder
{
public:
    // Makes the menu bar of the window (replacing any it had) and the button bar (a child of the
    // window, for the window to place), both laid out for the edition, and installs the F1 help.
    static MainMenu *build(QMainWindow *window, bool verzekeraarsEditie);

private:
    static void fitMenuBar(QMenuBar *bar, int width);
};
