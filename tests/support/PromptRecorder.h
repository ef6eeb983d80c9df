#pragma once

#include "platform/ui/Prompts.h"

#include <QStringList>
#include <optional>
#include <vector>

// Stands in for the message boxes while it lives: keeps every prompt shown and answers questions
// from a script. A prompt nobody scripted fails the current test and is answered No (Cancel for
// yes/no/cancel, nothing for an input box). Scripted answers left unused when the recorder goes fail
// the test too.
//
//     PromptRecorder prompts;
//     prompts.expect(Prompts::Kind::YesNo, "verwijderen ?", Prompts::Answer::Yes);
//     ...
//     EXPECT_TRUE(prompts.wasShown("Er zijn geen gegevens ingevoerd"));
class PromptRecorder : public PromptHandler
{
public:
    struct Prompt {
        Prompts::Kind kind;
        QString text;         // the message, question or input prompt, exactly as given
        QString caption;      // input boxes only
        QString defaultValue; // input boxes only
    };

    PromptRecorder();
    ~PromptRecorder() override;
    PromptRecorder(const PromptRecorder &) = delete;
    PromptRecorder &operator=(const PromptRecorder &) = delete;

    // The next prompt of this kind whose text contains textPart (an empty part matches any text)
    // gets this answer. Expectations are matched in the order they were scripted; each is used once.
    PromptRecorder &expect(Prompts::Kind kind, const QString &textPart,
                           Prompts::Answer answer = Prompts::Answer::Yes);
    // The next input box whose prompt contains promptPart is answered with reply (nothing = cancel).
    PromptRecorder &expectInput(const QString &promptPart, std::optional<QString> reply);

    // Information, warning and error boxes that are not scripted are kept without failing the test;
    // questions must still be scripted.
    PromptRecorder &allowUnscriptedMessages(bool allow = true);

    const std::vector<Prompt> &shown() const { return m_shown; }
    QStringList texts() const;
    bool wasShown(const QString &textPart) const;
    bool wasShown(Prompts::Kind kind, const QString &textPart) const;
    // Scripted answers not used yet.
    int pending() const;
    void clear();

    void message(Prompts::Kind kind, const QString &text) override;
    bool yesNo(const QString &text) override;
    Prompts::Answer yesNoCancel(const QString &text) override;
    // Yes in the script is OK.
    bool okCancel(const QString &text) override;
    std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                    const QString &defaultValue) override;

private:
    struct Expectation {
        Prompts::Kind kind;
        QString textPart;
        Prompts::Answer answer;
        std::optional<QString> reply;
        bool used = false;
    };

    // The scripted answer for this prompt, after recording it; nullptr when none is scripted.
    const Expectation *take(Prompts::Kind kind, const QString &text, const QString &caption = QString(),
                            const QString &defaultValue = QString());
    QString describePending() const;

    std::vector<Prompt> m_shown;
    std::vector<Expectation> m_script;
    bool m_allowMessages = false;
    PromptHandler *m_previous;
};
