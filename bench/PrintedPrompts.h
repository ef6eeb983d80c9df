#pragma once

// A message during a benchmark run is a fault of the set-up: it is printed (once per text), answered
// with no or cancel, never waited for.
#include "platform/ui/Prompts.h"

#include <QSet>
#include <QString>
#include <cstdio>
#include <optional>

class PrintedPrompts : public PromptHandler
{
public:
    void message(Prompts::Kind, const QString &text) override
    {
        if (!m_seen.contains(text))
            std::fprintf(stderr, "prompt: %s\n", qPrintable(text));
        m_seen.insert(text);
    }
    bool yesNo(const QString &text) override
    {
        message(Prompts::Kind::YesNo, text);
        return false;
    }
    Prompts::Answer yesNoCancel(const QString &text) override
    {
        message(Prompts::Kind::YesNoCancel, text);
        return Prompts::Answer::Cancel;
    }
    bool okCancel(const QString &text) override
    {
        message(Prompts::Kind::OkCancel, text);
        return false;
    }
    std::optional<QString> inputBox(const QString &, const QString &text, const QString &) override
    {
        message(Prompts::Kind::Input, text);
        return std::nullopt;
    }

private:
    QSet<QString> m_seen;
};
