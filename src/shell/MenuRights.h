#pragma once

#include <QString>
#include <functional>

class MainMenu;

// The access-rights rule of the main menu: every item of level 2 or 3 for which the user has no
// right is disabled, and the button-bar row that runs it with it. Top menus and submenus are never
// disabled. Nothing is ever enabled again: a right taken stays taken for the run.
void applyMenuRights(MainMenu &menu, const std::function<bool(const QString &componentName)> &hasRight);
