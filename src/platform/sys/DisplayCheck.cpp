#include "platform/sys/DisplayCheck.h"

#include <QFileInfo>
#include <cstring>

namespace
{

QByteArray requestedPlatform(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    return qgetenv("QT_QPA_PLATFORM");
}

bool hasX11Display()
{
    return !qgetenv("DISPLAY").isEmpty();
}

// A client finds the compositor at WAYLAND_DISPLAY, by default "wayland-0" in XDG_RUNTIME_DIR.
bool hasWaylandDisplay()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return QFileInfo::exists(QString::fromLocal8Bit(name));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + '/' + name));
}

// Whether one platform of a list has its display; one that shows on no display always has.
bool platformHasDisplay(const QByteArray &platform)
{
    const qsizetype options = platform.indexOf(':');
    const QByteArray name = (options < 0 ? platform : platform.left(options)).trimmed();
    if (name == "xcb")
        return hasX11Display();
    if (name.startsWith("wayland"))
        return hasWaylandDisplay();
    return true;
}

} // namespace

bool displayMissing(int argc, char **argv)
{
    const QByteArray platform = requestedPlatform(argc, argv);
    if (platform.trimmed().isEmpty())
        return !hasX11Display() && !hasWaylandDisplay();
    // Qt tries the platforms of a list in turn.
    for (const QByteArray &one : platform.split(';'))
        if (!one.trimmed().isEmpty() && platformHasDisplay(one))
            return false;
    return true;
}

QByteArray noDisplayMessage()
{
    return "Rovena kan niet starten: er is geen beeldscherm gevonden (een X11- of Wayland-sessie).\n";
}
