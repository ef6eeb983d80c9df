#include "platform/sys/DisplayCheck.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace
{

// Sets the display variables for one case and puts the test run's own back afterwards.
class DisplayVariables
{
public:
    DisplayVariables()
    {
        for (const char *name : Names)
            m_saved.push_back(qgetenv(name));
    }
    ~DisplayVariables()
    {
        for (size_t i = 0; i < std::size(Names); ++i)
            m_saved[i].isNull() ? qunsetenv(Names[i]) : qputenv(Names[i], m_saved[i]);
    }
    static void set(const char *name, const QByteArray &value)
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    static constexpr const char *Names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                            "QT_QPA_PLATFORM"};
    std::vector<QByteArray> m_saved;
};

} // namespace

// X11 needs DISPLAY, Wayland the compositor's socket; a platform without a display (the tests'
// offscreen one) never misses one, and of a list one platform with its display is enough.
TEST(DisplayCheck, OnlyADesktopPlatformWithoutItsDisplayIsMissingOne)
{
    DisplayVariables saved;
    QTemporaryDir runtime;
    QFile socket(runtime.filePath("wayland-0")); // stands in for the compositor's socket
    const struct {
        const char *platform, *display, *waylandDisplay;
        bool socket;
        bool missing;
    } cases[] = {
        {nullptr, nullptr, nullptr, false, true},
        {nullptr, ":0", nullptr, false, false},
        {nullptr, nullptr, nullptr, true, false},
        {"xcb", nullptr, nullptr, true, true},
        {"xcb", ":1", nullptr, false, false},
        {"wayland", ":0", nullptr, false, true},
        {"wayland", nullptr, nullptr, true, false},
        {"wayland", nullptr, "wayland-7", true, true},
        {"wayland;xcb", ":0", nullptr, false, false},
        {"offscreen", nullptr, nullptr, false, false},
        {"vnc:size=800x600", nullptr, nullptr, false, false},
    };
    for (const auto &c : cases) {
        DisplayVariables::set("QT_QPA_PLATFORM", c.platform);
        DisplayVariables::set("DISPLAY", c.display);
        DisplayVariables::set("WAYLAND_DISPLAY", c.waylandDisplay);
        DisplayVariables::set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        if (c.socket) {
            ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
            socket.close();
        } else {
            socket.remove();
        }
        char program[] = "rovena";
        char *argv[] = {program};
        EXPECT_EQ(displayMissing(1, argv), c.missing)
            << (c.platform ? c.platform : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.waylandDisplay ? c.waylandDisplay : "-") << " " << c.socket;
    }

    // The command line's choice goes before the variable's.
    DisplayVariables::set("QT_QPA_PLATFORM", "offscreen");
    DisplayVariables::set("DISPLAY", nullptr);
    socket.remove();
    char program[] = "rovena", option[] = "-platform", xcb[] = "xcb";
    char *argv[] = {program, option, xcb};
    EXPECT_TRUE(displayMissing(3, argv));
    EXPECT_TRUE(noDisplayMessage().startsWith("Rovena kan niet starten"));
}

// A display that is named but not there: the Dutch line goes once, just before Qt's first word of
// it, and only while the notice lives (around the making of the application object).
TEST(DisplayCheck, TheDutchLineGoesBeforeQtsWordOfADisplayItCannotReach)
{
    const QLoggingCategory xcb("qt.qpa.xcb");
    const QLoggingCategory plugin("qt.qpa.plugin");
    testing::internal::CaptureStderr();
    {
        NoDisplayNotice notice(false);
        qCWarning(xcb, "XCB error: 3 (BadWindow)");
        qCWarning(xcb, "could not connect to display :55");
        qCWarning(plugin, "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.");
    }
    qCWarning(xcb, "could not connect to display :56");
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    const QString dutch = QString::fromLatin1(noDisplayMessage()).trimmed();
    EXPECT_EQ(said.count(dutch), 1) << said.toStdString();
    EXPECT_LT(said.indexOf("BadWindow"), said.indexOf(dutch)) << said.toStdString();
    EXPECT_LT(said.indexOf(dutch), said.indexOf("could not connect to display :55")) << said.toStdString();

    // Said at once when the display was missing before Qt began, and not again for Qt's words.
    testing::internal::CaptureStderr();
    {
        NoDisplayNotice notice(true);
        qCWarning(xcb, "could not connect to display");
    }
    EXPECT_EQ(QString::fromStdString(testing::internal::GetCapturedStderr()).count(dutch), 1);
}
