#pragma once

#include "platform/ui/ModalForms.h"
#include "shell/MenuRegistry.h"

#include "platform/ui/HourGlass.h"

#include <QString>
#include <functional>
#include <optional>

// How a menu item opens its form: create it without owner, keep it in the form's instance
// variable while it exists, show it modally, free it when it closes; nothing is read back.
//
// A form that may refuse to open (the tills, the cash-up) has a public bool NietOpenen that it sets
// while being created, after showing its own message; such a form is released without being shown.

struct MenuFormOptions {
    bool waitCursor = false; // show the hourglass while the form is being made
    // Runs just before the form is made: sets the caller-context variables the form reads while
    // it is created ("&Orders invoeren" sets InvoerModus to "Normaal").
    std::function<void()> prepare = {};
};

template <class Form> bool formRefusesToOpen(const Form &form)
{
    if constexpr (requires { form.NietOpenen; })
        return static_cast<bool>(form.NietOpenen);
    else
        return false;
}

// Returns the form's modal result, or QDialog::Rejected when it was released without being shown.
template <class Form> int OpenMenuForm(Form **instance = nullptr, MenuFormOptions options = {})
{
    if (options.prepare)
        options.prepare();
    ModalForms::Holder<Form> form;
    {
        std::optional<HourGlass> hourGlass;
        if (options.waitCursor)
            hourGlass.emplace();
        form = ModalForms::create<Form>();
    }

    struct InstanceGuard {
        Form **instance;
        ~InstanceGuard()
        {
            if (instance)
                *instance = nullptr;
        }
    } guard{instance};
    if (instance)
        *instance = form.get();

    if (formRefusesToOpen(*form))
        return QDialog::Rejected;
    return ModalForms::show(form.get());
}

// Registers a menu item that opens Form in the way above.
template <class Form>
bool registerMenuForm(const QString &componentName, Form **instance = nullptr, MenuFormOptions options = {})
{
    return MenuRegistry::registerItem(componentName,
                                      [instance, options] { OpenMenuForm<Form>(instance, options); },
                                      {QString::fromLatin1(Form::staticMetaObject.className())});
}
