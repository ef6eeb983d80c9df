/*
 * Keeps two maps keyed by component name, one with the openers and one with the form class names,
 * which registration and removal change together. Lookups hand out copies and fall back to an
 * empty function or list for an unknown name.
 */
#include "shell/MenuRegistry.h"

#include "shell/MainMenuTree.h"

#include <QHash>

namespace
{

QHash<QString, MenuRegistry::Opener> &openers()
{
    // Built at the first call, so a registration made during static initialisation already finds
    // the map.
    static QHash<QString, MenuRegistry::Opener> map;
    return map;
}

QHash<QString, QStringList> &formsOf()
{
    static QHash<QString, QStringList> map;
    return map;
}

} // namespace

bool MenuRegistry::registerItem(const QString &componentName, Opener opener, QStringList forms)
{
    const MainMenuEntry *entry = findMainMenuEntry(componentName);
    // A refused call leaves an earlier registration of the same name in place.
    if (!entry || !opener)
        return false;
    openers().insert(componentName, std::move(opener));
    formsOf().insert(componentName, std::move(forms));
    return true;
}

void MenuRegistry::unregisterItem(const QString &componentName)
{
    openers().remove(componentName);
    formsOf().remove(componentName);
}

bool MenuRegistry::isRegistered(const QString &componentName)
{
    return openers().contains(componentName);
}

MenuRegistry::Opener MenuRegistry::opener(const QString &componentName)
{
    return openers().value(componentName);
}

QStringList MenuRegistry::forms(const QString &componentName)
{
    return formsOf().value(componentName);
}

QStringList MenuRegistry::unwiredItems()
{
    QStringList list;
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        // Other kinds need no opener and are never reported.
        if (entry.kind != MenuEntryKind::Form)
            continue;
        const QString name = QString::fromLatin1(entry.component);
        if (!isRegistered(name))
            list << QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(entry.formClass));
    }
    return list;
}
