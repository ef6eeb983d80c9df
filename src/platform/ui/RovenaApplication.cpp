/*
 * Delivers every event inside a catch-all; after an error the event counts as not handled.
 */
#include "platform/ui/RovenaApplication.h"

#include "platform/ui/SlotGuard.h"

RovenaApplication::RovenaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool RovenaApplication::notify(QObject *receiver, QEvent *event)
{
    return notifyGuarded(receiver, event);
}

bool RovenaApplication::notifyGuarded(QObject *receiver, QEvent *event)
{
    try {
        // The qualified call bypasses the virtual notify(), which would come straight back here.
        return static_cast<QApplication *>(QCoreApplication::instance())
            ->QApplication::notify(receiver, event);
    } catch (...) {
        showEscapedError();
    }
    return false;
}
