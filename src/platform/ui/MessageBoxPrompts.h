#pragma once

#include "platform/ui/Prompts.h"

// The real prompts: modal QMessageBox and QInputDialog with Dutch buttons.
class MessageBoxPrompts : public PromptHandler
{
public:
    void message(Prompts::Kind kind, const QString &text) override;
    bool yesNo(const QString &text) override;
    Prompts::Answer yesNoCancel(const QString &text) override;
    bool okCancel(const QString &text) override;
    std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                    const QString &defaultValue) override;

    // Message texts use a carriage return as line break, as on the platform they were written for.
    static QString displayText(const QString &text);
};
