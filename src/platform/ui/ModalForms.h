#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>

// Every form is created without owner, shown modally through show(), read by its caller and then
// deleted when the holder that create() returned goes out of scope:
//
//     auto form = ModalForms::create<TZoekenGroepenForm>();
//     if (ModalForms::show(form.get()) == QDialog::Accepted && form->Geselecteerd)
//         use(form->GekozenNummer);
//
// Tests register per form class what happens instead of the event loop (see registerHandler).
namespace ModalForms
{

template <class Form> using Holder = std::unique_ptr<Form>;

// True when one of the arguments could serve as a parent widget. Other objects (the caller's
// table, a service) are ordinary arguments.
template <class... Args>
inline constexpr bool passesParent = (std::is_convertible_v<std::decay_t<Args>, const QWidget *> || ...);

// The holder is the form's only owner: a parent would delete the form a second time, so none is
// taken (a parent widget passed is refused when compiling, one the form gives itself when it is made).
template <class Form, class... Args> Holder<Form> create(Args &&...args)
{
    static_assert(!passesParent<Args...>, "ModalForms::create makes a form without a parent");
    Holder<Form> form(new Form(std::forward<Args>(args)...));
    if (form->parent())
        throw std::logic_error("ModalForms::create: the form was given a parent");
    // The holder owns the form; Qt must not delete it behind the caller's back when it closes.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    return form;
}

// Shows the form modally and returns its result (QDialog::Accepted, Rejected or the value given to
// done()). Once the end of the program has been requested, forms are no longer shown and the result
// is Rejected.
int show(QDialog *form);

// The number of forms being shown modally through show() at this moment.
int depth();

using Handler = std::function<int(QDialog &)>;
void registerHandler(std::type_index formClass, Handler handler);
void unregisterHandler(std::type_index formClass);
void clearHandlers();
bool hasHandler(std::type_index formClass);

// Registers what happens, in tests, instead of the event loop when a form of exactly this class is
// shown: the form is shown (so its show and activation code runs), then the handler acts on it as a
// user would. When the handler's actions close the form (a button that accepts or rejects it), the
// form's own result is what show() returns; otherwise the handler's return value closes the form.
template <class Form> void registerHandler(std::function<int(Form &)> handler)
{
    registerHandler(std::type_index(typeid(Form)), [handler = std::move(handler)](QDialog &form) {
        return handler(static_cast<Form &>(form));
    });
}

template <class Form> void unregisterHandler()
{
    unregisterHandler(std::type_index(typeid(Form)));
}

} // namespace ModalForms
