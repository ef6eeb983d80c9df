#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// The smallest screen the program accepts, and what a window's title bar and borders take of it.
namespace SmallestScreen
{

inline const QSize Size(800, 600);
constexpr int TitleBar = 30;
constexpr int Border = 4;

// A window of this size shows whole, with its title bar and borders, on the smallest screen; and
// where the test's own screen is that small, it stands within it where it was placed. On a larger
// test screen windows are measured as they lay themselves out, not placed.
inline testing::AssertionResult fits(const QString &form, const QSize &size, const QRect &frame)
{
    if (size.width() + 2 * Border > Size.width() || size.height() + TitleBar + Border > Size.height())
        return testing::AssertionFailure()
               << form.toStdString() << " is " << size.width() << " x " << size.height();
    const bool smallest = QGuiApplication::primaryScreen()->geometry().size() == Size;
    if (smallest && !QRect(QPoint(), Size).contains(frame))
        return testing::AssertionFailure() << form.toStdString() << " at " << frame.x() << "," << frame.y()
                                           << " " << frame.width() << "x" << frame.height();
    return testing::AssertionSuccess();
}

inline testing::AssertionResult fits(const QWidget &window)
{
    return fits(QString::fromLatin1(window.metaObject()->className()), window.size(), window.frameGeometry());
}

} // namespace SmallestScreen
