#pragma once

#include <map>
#include <utility>

// One function per kind, set at start-up by the library that provides it and called by a lower one
// that must not depend on it (line dialogs, document copies, after-sale steps). A kind without a
// function, or with an empty one, has none.
template <class Kind, class Function> class KindRegistry
{
public:
    void set(Kind kind, Function function) { m_functions[kind] = std::move(function); }

    bool has(Kind kind) const
    {
        const auto it = m_functions.find(kind);
        return it != m_functions.end() && bool(it->second);
    }

    // A copy, so a function may replace the registration while it runs; empty when there is none.
    Function get(Kind kind) const
    {
        const auto it = m_functions.find(kind);
        return it == m_functions.end() ? Function() : it->second;
    }

private:
    std::map<Kind, Function> m_functions;
};
