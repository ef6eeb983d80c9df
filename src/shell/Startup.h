#pragma once

#include <QSize>

// Compares the engine's sharing setting with "TRUE" (wanted) or "FALSE", ignoring case, and
// corrects it when it differs. Returns true when it wrote a new value. Without the engine's
// system section nothing is read or written.
bool ControleerLocalShare(bool wanted);

// False, after the message, when the screen is too small to run the program on.
bool ScreenLargeEnough(const QSize &screen);

// The whole start-up: checks, data module, main window, message loop. Returns the exit code.
// Without a size the primary screen's is used. The subsystems are declared before it is called.
int RunRovena(QSize screenSize = QSize());
