/*
 * Walks the menu table and asks hasRight about the items of level 2 and 3; a refusal disables the
 * action, a granted right changes nothing.
 */
#include "shell/MenuRights.h"

#include "shell/MainMenuBuilder.h"
#include "shell/MainMenuTree.h"

#include <QAction>

void applyMenuRights(MainMenu &menu, const std::function<bool(const QString &)> &hasRight)
{
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        // Submenus stay open: their items carry the rights.
        if (entry.isSeparator() || entry.level < 2 || entry.isMenu())
            continue;
        const QString name = QString::fromLatin1(entry.component);
        if (hasRight(name))
            continue;
        // An entry without an action is passed over.
        if (QAction *action = menu.action(name))
            action->setEnabled(false);
    }
}
