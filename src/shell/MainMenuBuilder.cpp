/*
 * Turns the flat menu table into the window's menu bar and button bar, and carries out what a
 * chosen item stands for. build() walks the rows once, in order, and files the actions and menus
 * under their component names; the buttons come afterwards because they look their actions up
 * there. Choosing an item ends in run(), which finds the row again by name, so the name is the
 * link between an action and its behaviour. The edition counts twice: build() uses it for what is
 * shown and what the buttons do, run() for whether a help topic replaces the item's work.
 */
#include "shell/MainMenuBuilder.h"

#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "shell/ButtonBar.h"
#include "shell/HelpService.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuRegistry.h"
#include "shell/OutsidePrograms.h"
#include "shell/ZomDatM.h"
#include "shell/crs.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>

namespace
{

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Makes a menu caption usable as the caption of a help topic: "&Voorraad" becomes "Voorraad", and
// "Backup  voorraadopname maken" loses its double space.
QString plainCaption(const QString &caption)
{
    QString result = caption;
    result.remove(QLatin1Char('&'));
    return result.simplified();
}

} // namespace

MainMenu::MainMenu(QMainWindow *window, bool verzekeraarsEditie)
    : QObject(window), m_window(window), m_insurer(verzekeraarsEditie)
{
    setObjectName(QStringLiteral("MainMenu"));
}

QAction *MainMenu::action(const QString &component) const
{
    return m_actions.value(component, nullptr);
}

QMenu *MainMenu::menu(const QString &component) const
{
    return m_menus.value(component, nullptr);
}

QAbstractButton *MainMenu::button(const QString &name) const
{
    return m_buttonBar->findChild<QAbstractButton *>(name);
}

QLabel *MainMenu::label(const QString &name) const
{
    return m_buttonBar->findChild<QLabel *>(name);
}

void MainMenu::run(const QString &component)
{
    const MainMenuEntry *entry = findMainMenuEntry(component);
    if (!entry || entry->isMenu())
        return;
    // Tested before the kind, so in the insurer edition a help topic wins over a form, a built-in
    // and the not-released message alike: Tweewielers1 has topic 41 there and does not reach its
    // opener.
    if (m_insurer && entry->insurerHelp > 0) {
        showHelpTopic(entry->insurerHelp, plainCaption(text(entry->caption)));
        return;
    }
    switch (entry->kind) {
    case MenuEntryKind::Nothing:
        return;
    case MenuEntryKind::NotReleased:
        NogNietGereleased();
        return;
    case MenuEntryKind::Form:
    case MenuEntryKind::Builtin:
        // An opener goes before the built-in branch too, so registering one under a Builtin's name
        // replaces that behaviour. A Form row without an opener gives the not-released message.
        if (MenuRegistry::Opener opener = MenuRegistry::opener(component)) {
            opener();
            return;
        }
        if (entry->kind == MenuEntryKind::Builtin)
            runBuiltin(*entry);
        else
            NogNietGereleased();
        return;
    default:
        return;
    }
}

// Chooses by component name. A Builtin row whose name has no branch here does nothing, so a new or
// renamed one needs its branch as well.
void MainMenu::runBuiltin(const MainMenuEntry &entry)
{
    const QString name = text(entry.component);
    if (name == QLatin1String("Afsluiten1")) {
        m_window->close();
    } else if (name == QLatin1String("HelpRovena1")) {
        showHelpTopic(MainWindowHelpContext, plainCaption(text(entry.caption)));
    } else if (name == QLatin1String("Info1")) {
        auto form = ModalForms::create<TCopyrightsForm>();
        ModalForms::show(form.get());
    } else if (name == QLatin1String("Configuratiescherm1")) {
        OutsidePrograms::start(QString::fromLatin1(OutsidePrograms::ControlPanel),
                               QStringLiteral("het configuratiescherm"));
    } else if (name == QLatin1String("OpstartenFinadm1")) {
        OutsidePrograms::start(QString::fromLatin1(OutsidePrograms::Bookkeeping),
                               QStringLiteral("de financi\u00eble administratie"));
    } else if (name == QLatin1String("PrinterInstelling1")) {
        // The dialog works on a pointer to this printer, so the printer is declared first and
        // destroyed last.
        QPrinter printer;
        auto dialog = ModalForms::create<QPrintDialog>(&printer);
        dialog->setObjectName(QStringLiteral("HoofdPrinterSetupDialog"));
        dialog->setWindowTitle(QStringLiteral("Printer instellingen"));
        ModalForms::show(dialog.get());
    }
}

void MainMenu::showHelpTopic(int context, const QString &caption)
{
    setHelpContext(m_window, context);
    m_window->setProperty("helpCaption", caption);
    PressKey(Qt::Key_F1, m_window);
    // Lets key events that are still queued be handled while the topic's context is set; with an
    // earlier reset they would find the main window's context.
    QCoreApplication::processEvents();
    setHelpContext(m_window, MainWindowHelpContext);
    m_window->setProperty("helpCaption", QVariant());
}

// Every menu in the bar of the window at its narrowest, none behind the bar's overflow button,
// where no key reaches it: the items as narrow as their captions allow and, where the type is
// too wide for that, a smaller type.
void MainMenuBuilder::fitMenuBar(QMenuBar *bar, int width)
{
    constexpr int Padding = 2, Spacing = 1, Margins = 16, SmallestPoints = 7;
    bar->setStyleSheet(QStringLiteral("QMenuBar { spacing: %1px; } QMenuBar::item { padding: 2px %2px; }")
                           .arg(Spacing)
                           .arg(Padding));
    // Measures with the bar's current font on each call, so the loop below sees the effect of its
    // own change. The ordinary edition shows thirteen items, which take 16 + 13 * 5 = 81 pixels
    // besides their text and leave 711 of 792.
    const auto needed = [bar] {
        int total = Margins;
        for (const QAction *action : bar->actions())
            if (action->isVisible())
                total += QFontMetrics(bar->font())
                             .horizontalAdvance(QString(action->text()).remove(QLatin1Char('&'))) +
                         2 * Padding + Spacing;
        return total;
    };
    QFont font = bar->font();
    // Goes down one point at a time and stops at 7 even if the text is still too wide. A font
    // sized in pixels reports a point size of -1 and is left as it is.
    while (needed() > width && font.pointSize() > SmallestPoints) {
        font.setPointSize(font.pointSize() - 1);
        bar->setFont(font);
    }
}

MainMenu *MainMenuBuilder::build(QMainWindow *window, bool verzekeraarsEditie)
{
    HelpService::install();
    auto *menu = new MainMenu(window, verzekeraarsEditie);
    setHelpContext(window, MainWindowHelpContext);

    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("Hoofdmenu"));
    window->setMenuBar(bar);
    menu->m_menuBar = bar;

    QMenu *top = nullptr;
    QMenu *sub = nullptr;
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        // Level 3 goes into the submenu opened last, other levels into the top menu opened last.
        // Neither pointer is reset, so a parent row has to come before its children.
        QMenu *container = entry.level == 3 ? sub : top;
        if (entry.isSeparator()) {
            if (container)
                container->addSeparator();
            continue;
        }
        const QString name = text(entry.component);
        QAction *action = nullptr;
        if (entry.isMenu()) {
            QMenu *m = entry.level == 1 ? bar->addMenu(text(entry.caption))
                                        : container->addMenu(text(entry.caption));
            action = m->menuAction();
            menu->m_menus.insert(name, m);
            setHelpContext(m, entry.helpContext);
            if (entry.level == 1)
                top = m;
            else
                sub = m;
        } else {
            action = new QAction(text(entry.caption), window);
            if (entry.level == 1)
                bar->addAction(action);
            else
                container->addAction(action);
            window->addAction(action);
            if (*entry.shortcut)
                action->setShortcut(QKeySequence(text(entry.shortcut)));
            // Qt toggles a checkable action before it sends triggered, so each click would flip
            // the mark if it were not set again here.
            QObject::connect(action, &QAction::triggered, menu, [menu, name, action] {
                // A check mark of the insurer edition is a fixed mark, not a toggle.
                if (action->isCheckable())
                    action->setChecked(true);
                menu->run(name);
            });
        }
        action->setObjectName(name);
        setHelpContext(action, entry.helpContext);
        menu->m_actions.insert(name, action);

        if (entry.hasFlag(NeverVisible))
            action->setVisible(false);
        if (verzekeraarsEditie) {
            if (entry.hasFlag(InsurerHidden))
                action->setVisible(false);
            if (entry.hasFlag(InsurerChecked)) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    }

    // Has to follow the loop, because hidden items take no width: the insurer edition keeps six,
    // or 46 pixels besides their text.
    fitMenuBar(bar, SmallestWindowWidth);

    auto *buttons = new ButtonBar(window);
    menu->m_buttonBar = buttons;
    for (const ButtonBarRow &row : buttonBarRows()) {
        // Only the caption depends on this; the action is chosen separately below, so both have to
        // be changed together in the row.
        const bool rebound = verzekeraarsEditie && *row.insurerCaption;
        const int index = buttons->addRow(text(row.button), text(row.label), text(row.line),
                                          text(rebound ? row.insurerCaption : row.caption));
        if (!verzekeraarsEditie) {
            buttons->bindAction(index, menu->action(text(row.menuItem)));
            continue;
        }
        switch (row.insurerAction) {
        case ButtonRowAction::MenuItem:
            buttons->bindAction(index, menu->action(text(row.insurerMenuItem)));
            break;
        case ButtonRowAction::DealerPortal:
            buttons->bindFunction(index, [] {
                WebPages::open(QString::fromLatin1(WebPages::DealerPortal),
                               QStringLiteral("het dealerportaal"));
            });
            break;
        case ButtonRowAction::ApprovedLocksPage:
            buttons->bindFunction(index, [] {
                WebPages::open(QString::fromLatin1(WebPages::ApprovedLocks),
                               QStringLiteral("de lijst van goedgekeurde sloten"));
            });
            break;
        }
    }
    return menu;
}
