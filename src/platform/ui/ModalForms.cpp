/*
 * Runs a form modally, either in its own event loop through exec() or, when a handler is
 * registered for its class, by showing it and letting the handler act in place of the user.
 * Handlers sit in one map keyed by class, and a counter tracks the show() calls still on the
 * stack.
 */
#include "platform/ui/ModalForms.h"

#include "platform/ui/ProgramEnd.h"

#include <QApplication>
#include <QPointer>
#include <unordered_map>

namespace
{

std::unordered_map<std::type_index, ModalForms::Handler> &handlers()
{
    static std::unordered_map<std::type_index, ModalForms::Handler> registered;
    return registered;
}

int showing = 0;

// Counts down in the destructor, so an exception from a handler cannot leave the depth too high;
// the program end waits until it is zero.
struct DepthGuard {
    DepthGuard() { ++showing; }
    ~DepthGuard() { --showing; }
};

int runHandler(QDialog *form, const ModalForms::Handler &handler)
{
    // The handler may delete the form. The guard is then null, the form is not touched again and
    // the result stays Rejected.
    QPointer<QDialog> guard(form);
    // Without a window manager nobody hands the activation back when the form closes.
    QPointer<QWidget> previous = QApplication::activeWindow();
    form->setResult(QDialog::Rejected);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form);
    const int answer = handler(*form);
    int result = QDialog::Rejected;
    if (guard) {
        if (form->isVisible())
            form->done(answer);
        result = form->result();
    }
    if (previous && previous->isVisible() && previous != form) {
        previous->activateWindow();
        QApplication::setActiveWindow(previous);
    }
    return result;
}

} // namespace

namespace ModalForms
{

int show(QDialog *form)
{
    if (!form || ProgramEnd::wasRequested())
        return QDialog::Rejected;
    DepthGuard depthGuard;
    // Copied: the handler may register or clear handlers while it runs.
    auto found = handlers().find(std::type_index(typeid(*form)));
    // The key is the object's run-time class, so a handler registered for a base class does not
    // catch a derived form.
    if (found != handlers().end()) {
        const Handler handler = found->second;
        return runHandler(form, handler);
    }
    return form->exec();
}

int depth()
{
    return showing;
}

void registerHandler(std::type_index formClass, Handler handler)
{
    handlers()[formClass] = std::move(handler);
}

void unregisterHandler(std::type_index formClass)
{
    handlers().erase(formClass);
}

void clearHandlers()
{
    handlers().clear();
}

bool hasHandler(std::type_index formClass)
{
    return handlers().count(formClass) != 0;
}

} // namespace ModalForms
