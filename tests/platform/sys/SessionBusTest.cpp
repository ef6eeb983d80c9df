#include "platform/sys/SessionBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Only where no session bus is to be found does the program keep libdbus from launching one.
TEST(SessionBus, AutolaunchIsAvoidedOnlyWithoutABus)
{
    const QByteArray oldAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    auto run = [&](const QByteArray &address) {
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        avoidSessionBusAutolaunch();
        return qgetenv("DBUS_SESSION_BUS_ADDRESS");
    };

    EXPECT_EQ(run(""), "disabled:");
    EXPECT_EQ(run("unix:path=/run/user/1000/bus"), "unix:path=/run/user/1000/bus");
    QFile socket(runtime.filePath("bus")); // stands in for the session's bus socket
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    EXPECT_EQ(run(""), "");

    oldAddress.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", oldAddress);
    oldRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", oldRuntime);
}
