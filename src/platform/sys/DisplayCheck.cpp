#include "platform/sys/DisplayCheck.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#include <cstdio>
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

QtMessageHandler previousHandler = nullptr;
bool noticeGiven = false;

// Qt's words when the platform finds no display: the X11 connection refused, a platform plugin that
// could not start, and the fatal line that ends the program.
bool saysNoDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        return true;
    const char *category = context.category ? context.category : "";
    return (std::strcmp(category, "qt.qpa.xcb") == 0 &&
            message.startsWith(QLatin1String("could not connect to display"))) ||
           (std::strcmp(category, "qt.qpa.plugin") == 0 &&
            message.startsWith(QLatin1String("Could not load the Qt platform plugin")));
}

void giveNotice()
{
    noticeGiven = true;
    std::fputs(noDisplayMessage().constData(), stderr);
    std::fflush(stderr);
}

void noticeFirst(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!noticeGiven && saysNoDisplay(type, context, message))
        giveNotice();
    if (previousHandler)
        previousHandler(type, context, message);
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

NoDisplayNotice::NoDisplayNotice(bool sayNow)
{
    noticeGiven = false;
    if (sayNow)
        giveNotice();
    previousHandler = qInstallMessageHandler(noticeFirst);
}

NoDisplayNotice::~NoDisplayNotice()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}
