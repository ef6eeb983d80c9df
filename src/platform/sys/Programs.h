#pragma once

#include <QString>
#include <QStringList>

// Starts a program or opens a document, like double-clicking it: an executable file (or a program
// found on PATH) is started detached, with the arguments passed as they are (never through a shell)
// and in the given working folder; any other existing file or a URL is opened with the desktop's
// program for its type (the arguments do not apply then). Does not wait. Returns whether it started.
bool StartProgramma(const QString &program, const QStringList &arguments = {}, const QString &folder = {});

// How openDocument fared.
enum class DocumentOpening {
    Opened,
    Refused,   // the file would run as a program: never opened
    NotOpened, // no such file, or the desktop has no program for it
};

// Opens a document with the desktop's program for its type, handed over whole as a file URL (tests
// stand in for the desktop with QDesktopServices::setUrlHandler("file", ...)). A file the desktop
// would run rather than open (an executable, a launcher, a script or a Windows program) is refused,
// so a planted file never starts as a program.
DocumentOpening openDocument(const QString &path);

// The short form of a path. Linux has no 8.3 names: the path itself.
inline QString KortPad(const QString &path)
{
    return path;
}
