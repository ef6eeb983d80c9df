#pragma once

#include <QByteArray>

// Whether the desktop platform Qt is about to use (the "-platform" argument, else QT_QPA_PLATFORM,
// else Qt's own choice of X11 or Wayland) finds no display to show the program on. Platforms
// without a display of their own (offscreen, vnc, ...) always have one. Call before the
// application object exists: Qt then stops with an English line and no word of Dutch.
bool displayMissing(int argc, char **argv);

// The line the program writes to the terminal before Qt's own.
QByteArray noDisplayMessage();

// While it lives (around making the application object): the first time Qt says it cannot reach
// the display or start its desktop platform, the Dutch line goes to the terminal before Qt's words.
// That covers a display that is named but not there (the DISPLAY of a closed session), which
// displayMissing() cannot see. The line is written once: at once when sayNow (displayMissing()
// found no display), else at Qt's first word of it.
class NoDisplayNotice
{
public:
    explicit NoDisplayNotice(bool sayNow);
    ~NoDisplayNotice();
    NoDisplayNotice(const NoDisplayNotice &) = delete;
    NoDisplayNotice &operator=(const NoDisplayNotice &) = delete;
};
