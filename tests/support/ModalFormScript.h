#pragma once

#include "platform/ui/ModalForms.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

// Registers, for the life of a test, what happens when a form class is shown modally, and counts
// how often each was shown. The registrations are cleared when the script goes.
//
//     ModalFormScript forms;
//     forms.on<TZoekenGroepenForm>([](TZoekenGroepenForm &f) {
//         FormDriver::click(f, "SelecterenBitBtn");
//         return QDialog::Accepted;
//     });
class ModalFormScript
{
public:
    ModalFormScript() { ModalForms::clearHandlers(); }
    ~ModalFormScript() { ModalForms::clearHandlers(); }
    ModalFormScript(const ModalFormScript &) = delete;
    ModalFormScript &operator=(const ModalFormScript &) = delete;

    template <class Form> ModalFormScript &on(std::function<int(Form &)> handler)
    {
        auto counter = counterFor(std::type_index(typeid(Form)));
        ModalForms::registerHandler<Form>([counter, handler = std::move(handler)](Form &form) {
            ++*counter;
            return handler(form);
        });
        return *this;
    }

    // Shown forms of this class are closed at once with this result, without any action on them.
    template <class Form> ModalFormScript &answer(int result)
    {
        return on<Form>([result](Form &) { return result; });
    }

    template <class Form> int timesShown() const
    {
        auto found = m_counts.find(std::type_index(typeid(Form)));
        return found == m_counts.end() ? 0 : *found->second;
    }

private:
    std::shared_ptr<int> counterFor(std::type_index formClass)
    {
        auto &counter = m_counts[formClass];
        if (!counter)
            counter = std::make_shared<int>(0);
        return counter;
    }

    std::map<std::type_index, std::shared_ptr<int>> m_counts;
};
