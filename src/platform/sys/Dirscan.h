#pragma once

#include <QString>
#include <functional>

// Called with the folder (with a trailing slash) and an entry's name; returns whether to go on.
// Whatever the routine needs besides travels in its captures.
using DoorloopRoutine = std::function<bool(const QString &folder, const QString &entry)>;

// Walks a folder and its sub-folders: in each folder the routine gets every entry that matches
// the mask and is no folder (a link is passed as an entry, never followed), then the walk goes
// down into each real sub-folder. An empty folder is the current one, an empty mask "*". Returns
// false when the routine stopped the walk.
bool DoorloopMap(const QString &folder, const QString &mask, const DoorloopRoutine &routine);
