#pragma once

#include "platform/ui/SlotGuard.h"

#include <QCloseEvent>
#include <QDialog>
#include <QShowEvent>
#include <type_traits>

// The window routines a form's design names, called from Qt's own events: FormShow once, when the
// window is first shown (laid out, before the user can act), and FormClose whenever the window is
// asked to close: its close box, Alt+F4 and close(), and for a dialog also accept, reject and Esc.
// FormClose keeps the window open by ignoring the event. (FormCreate has no event: the constructor
// calls it.)
// A form, or the base of its family, derives from FormEvents<the class it builds on> and overrides
// the routines it has.
template <class Base> class WindowFormEvents : public Base
{
public:
    using Base::Base;

protected:
    virtual void FormShow() {}
    virtual void FormClose(QCloseEvent *) {}

    void showEvent(QShowEvent *event) override
    {
        Base::showEvent(event);
        if (m_shown)
            return;
        m_shown = true;
        runGuarded([this] { FormShow(); });
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (!askFormClose(event))
            return;
        m_inCloseEvent = true;
        Base::closeEvent(event);
        m_inCloseEvent = false;
    }

    // False when FormClose kept the window open.
    bool askFormClose(QCloseEvent *event)
    {
        runGuarded([this, event] { FormClose(event); });
        return event->isAccepted();
    }

    bool m_inCloseEvent = false;

private:
    bool m_shown = false;
};

// A dialog also closes through done(): accept, reject, Esc and a modal result.
template <class Base> class DialogFormEvents : public WindowFormEvents<Base>
{
public:
    using WindowFormEvents<Base>::WindowFormEvents;

    void done(int result) override
    {
        // Coming from the close event, FormClose has been asked already.
        if (!this->m_inCloseEvent) {
            QCloseEvent event;
            if (!this->askFormClose(&event))
                return;
        }
        Base::done(result);
    }
};

template <class Base>
using FormEvents =
    std::conditional_t<std::is_base_of_v<QDialog, Base>, DialogFormEvents<Base>, WindowFormEvents<Base>>;
