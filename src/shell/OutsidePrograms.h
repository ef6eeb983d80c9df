#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Programs outside the system that the menu starts (the desktop's control panel, the bookkeeping
// program, ...) are set per installation in the engine settings, section [Programs]:
//
//     Configuratiescherm=/usr/bin/gnome-control-center
//     ConfiguratieschermArgs=display
//     ConfiguratieschermFolder=/tmp
//
// <Key> is the program, <Key>Args its arguments (split like a command line, quotes group words;
// no shell is involved) and <Key>Folder its working folder (optional).
struct OutsideProgram {
    QString program;
    QStringList arguments;
    QString folder;
};

namespace OutsidePrograms
{

inline constexpr const char *Section = "Programs";
inline constexpr const char *ControlPanel = "Configuratiescherm";
inline constexpr const char *Bookkeeping = "Boekhouding";

// The configured command, nothing when <Key> is empty or missing.
std::optional<OutsideProgram> command(const QString &key);

// Starts the configured program; when it is not configured, shows a message that names the
// setting and returns false. description names the program for the user ("het configuratiescherm").
bool start(const QString &key, const QString &description);

} // namespace OutsidePrograms

// Web pages the main window opens (button bar, sponsor panel), set per installation in the engine settings,
// section [Web]:
//
//     DealerPortal=https://...
//     GoedgekeurdeSloten=https://...
//     Verzekeraar=https://...
//
// Only http and https addresses are opened, in the desktop's browser.
namespace WebPages
{

inline constexpr const char *Section = "Web";
inline constexpr const char *DealerPortal = "DealerPortal";
inline constexpr const char *ApprovedLocks = "GoedgekeurdeSloten";
inline constexpr const char *Insurer = "Verzekeraar"; // the insurer's site behind the sponsor panel

bool open(const QString &key, const QString &description);

} // namespace WebPages
