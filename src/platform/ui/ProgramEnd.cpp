/*
 * Ends the program in passes of a single-shot timer. Each pass closes at most one modal widget and
 * comes back later, until none is active and no ModalForms::show() is on the stack; only then does
 * the close handler run and the event loop quit.
 */
#include "platform/ui/ProgramEnd.h"

#include "platform/ui/ModalForms.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace
{

struct EndState {
    std::function<void()> closeHandler;
    bool requested = false;
    bool ended = false;
    QPointer<QTimer> timer;
};

EndState &state()
{
    static EndState endState;
    return endState;
}

void finishWhenSafe();
const int retryMs = 10;

void scheduleFinish(int delayMs)
{
    EndState &s = state();
    if (!s.timer) {
        // Owned by the application, so that it goes before the application object does.
        s.timer = new QTimer(QCoreApplication::instance());
        s.timer->setSingleShot(true);
        QObject::connect(s.timer.data(), &QTimer::timeout, finishWhenSafe);
    }
    s.timer->start(delayMs);
}

void finishWhenSafe()
{
    EndState &s = state();
    if (!s.requested || s.ended)
        return;
    // With a message box over a form, the first pass rejects the box, a pass 10 ms later the form,
    // and a later one finishes. A dialog that stays open is simply asked again.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        scheduleFinish(retryMs);
        return;
    }
    if (ModalForms::depth() > 0) {
        scheduleFinish(retryMs);
        return;
    }
    // Set before the handler runs, so hasEnded() is already true inside it and a pass started
    // meanwhile returns at once.
    s.ended = true;
    if (s.closeHandler) {
        // Called through a copy, so the handler may replace or clear the stored one while it runs.
        auto handler = s.closeHandler;
        handler();
    }
    // A no-op while the application's own event loop is not running, which keeps tests alive.
    QCoreApplication::quit();
}

} // namespace

namespace ProgramEnd
{

void setCloseHandler(std::function<void()> handler)
{
    state().closeHandler = std::move(handler);
}

void request()
{
    EndState &s = state();
    if (s.requested)
        return;
    s.requested = true;
    scheduleFinish(0);
}

bool wasRequested()
{
    return state().requested;
}

bool hasEnded()
{
    return state().ended;
}

void resetForTesting()
{
    EndState &s = state();
    if (s.timer)
        s.timer->stop();
    s.closeHandler = nullptr;
    s.requested = false;
    s.ended = false;
}

} // namespace ProgramEnd
