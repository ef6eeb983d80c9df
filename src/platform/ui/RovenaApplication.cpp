#include "RovenaApplication.h"

#include "Prompts.h"
#include "platform/db/DbError.h"

RovenaApplication::RovenaApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool RovenaApplication::notify(QObject *receiver, QEvent *event)
{
    return notifyGuarded(receiver, event);
}

bool RovenaApplication::notifyGuarded(QObject *receiver, QEvent *event)
{
    try {
        return static_cast<QApplication *>(QCoreApplication::instance())
            ->QApplication::notify(receiver, event);
    } catch (const OperationAborted &) {
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
    } catch (const std::exception &e) {
        Prompts::error(QString::fromStdString(e.what()));
    }
    return false;
}
