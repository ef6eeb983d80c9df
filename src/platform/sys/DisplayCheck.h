#pragma once

#include <QByteArray>

// Whether the desktop platform Qt is about to use (the "-platform" argument, else QT_QPA_PLATFORM,
// else Qt's own choice of X11 or Wayland) finds no display to show the program on. Platforms
// without a display of their own (offscreen, vnc, ...) always have one. Call before the
// application object exists: Qt then stops with an English line and no word of Dutch.
bool displayMissing(int argc, char **argv);

// The line the program writes to the terminal before Qt's own.
QByteArray noDisplayMessage();
