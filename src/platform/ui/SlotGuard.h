#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Qt does not support an exception unwinding through its signal and event delivery, so a slot that
// can fail (an engine error on a post, a settings file that cannot be written) runs guarded: an
// escaping error is shown in the error box right there, as the application's last net would show it,
// and a post stopped quietly by a post-error rule shows nothing.
//
//   connect(OpslaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TMyForm::OpslaanBitBtnClick));
//   connect(edit, &QLineEdit::textChanged, this, guardedSlot([this](const QString &t) { ... }));
//
// A slot takes either all of the signal's arguments or none.

// Shows the error in flight (call it in a catch block, or pass the exception); nothing for an abort.
void showEscapedError(std::exception_ptr error = std::current_exception());

// Runs the body; returns false when it threw (the error has then been shown).
bool runGuarded(const std::function<void()> &body);

namespace SlotGuardDetail
{
// The choice between all of the arguments and none is made here, outside the lambdas: a compiler
// may not discard the branch of an `if constexpr` that depends on an enclosing lambda's arguments.
template <typename F, typename... Args> void call(F &&slot, Args &&...args)
{
    if constexpr (std::is_invocable_v<F, Args...>)
        std::invoke(std::forward<F>(slot), std::forward<Args>(args)...);
    else
        std::invoke(std::forward<F>(slot));
}

template <typename Object, typename Member, typename... Args> void callMember(Member member, Object *object, Args &&...args)
{
    if constexpr (std::is_invocable_v<Member, Object *, Args...>)
        std::invoke(member, object, std::forward<Args>(args)...);
    else
        std::invoke(member, object);
}
} // namespace SlotGuardDetail

template <typename F> auto guardedSlot(F slot)
{
    return [slot = std::move(slot)](auto &&...args) {
        runGuarded([&] { SlotGuardDetail::call(slot, std::forward<decltype(args)>(args)...); });
    };
}

template <typename Object, typename Member> auto guardedSlot(Object *object, Member member)
{
    return [object, member](auto &&...args) {
        runGuarded([&] { SlotGuardDetail::callMember(member, object, std::forward<decltype(args)>(args)...); });
    };
}
