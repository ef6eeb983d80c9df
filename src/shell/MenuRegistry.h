#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The forms behind the main menu. Each subsystem registers, per component name of the menu tree,
// the function that opens its form; an item that opens a form nobody has registered yet shows the
// not-released message instead, so that the program always builds and runs.
class MenuRegistry
{
public:
    using Opener = std::function<void()>;

    // False (and nothing registered) when the menu tree has no item of that name. A second
    // registration of the same name replaces the first.
    static bool registerItem(const QString &componentName, Opener opener);
    static void unregisterItem(const QString &componentName);
    static bool isRegistered(const QString &componentName);
    // The registered opener, or an empty function.
    static Opener opener(const QString &componentName);

    // The items that open a form with no opener registered yet, as "component (form class)", in
    // the order of the menu.
    static QStringList unwiredItems();
};
