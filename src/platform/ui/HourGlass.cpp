/*
 * Pushes a wait cursor on Qt's override stack and pops it on destruction.
 */
#include "platform/ui/HourGlass.h"

#include <QApplication>

HourGlass::HourGlass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourGlass::~HourGlass()
{
    QApplication::restoreOverrideCursor();
}
