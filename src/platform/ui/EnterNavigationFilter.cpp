#include "platform/ui/EnterNavigationFilter.h"

#include "platform/ui/EnterNavigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

EnterNavigationFilter::EnterNavigationFilter(QWidget *form, bool shiftEnterBack)
    : QObject(form), m_form(form), m_shiftEnterBack(shiftEnterBack)
{
    // Watching the application sees the key before the focused control does, whatever control it
    // is, including controls added to the form later.
    QCoreApplication::instance()->installEventFilter(this);
}

bool EnterNavigationFilter::handlesEnter(QWidget *widget) const
{
    if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget))
        return false;
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractItemView *>(widget) ||
           qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget);
}

bool EnterNavigationFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !widget->hasFocus() || !m_form->isAncestorOf(widget))
        return false;
    // The viewport of a grid or text edit passes its keys to the view itself.
    for (QWidget *w = widget; w && w != m_form; w = w->parentWidget())
        if (handlesEnter(w))
            return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    bool forward = true;
    if (modifiers == Qt::ShiftModifier) {
        if (!m_shiftEnterBack)
            return false;
        forward = false;
    } else if (modifiers != Qt::NoModifier) {
        return false;
    }
    // Tab and Backtab follow the form's tab order and skip disabled and hidden controls.
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(widget, &tab);
    return true;
}

namespace EnterNavigation
{

void install(QWidget *form, bool shiftEnterBack)
{
    if (form)
        new EnterNavigationFilter(form, shiftEnterBack);
}

} // namespace EnterNavigation
