#pragma once

#include <QString>
#include <optional>

class PromptHandler;

// Every message box and question of the program goes through these functions, so that tests can
// replace the boxes by a recorder that answers from a script.
namespace Prompts
{

enum class Kind { Information, Warning, Error, YesNo, YesNoCancel, Input, OkCancel };
enum class Answer { Yes, No, Cancel };

void information(const QString &text);
void warning(const QString &text);
void error(const QString &text);
bool yesNo(const QString &text);
Answer yesNoCancel(const QString &text);
// An error box with OK and Cancel; true for OK.
bool okCancel(const QString &text);
// The typed text, or nothing when the user cancelled.
std::optional<QString> inputBox(const QString &caption, const QString &prompt, const QString &defaultValue);

// Replaces the handler and returns the previous one; nullptr restores the real message boxes.
// The handler is not owned.
PromptHandler *setHandler(PromptHandler *handler);
PromptHandler *handler();

QString kindName(Kind kind);

} // namespace Prompts

// What actually shows a prompt: message boxes in the program, a recorder in tests.
class PromptHandler
{
public:
    virtual ~PromptHandler() = default;
    // kind is Information, Warning or Error.
    virtual void message(Prompts::Kind kind, const QString &text) = 0;
    virtual bool yesNo(const QString &text) = 0;
    virtual Prompts::Answer yesNoCancel(const QString &text) = 0;
    virtual bool okCancel(const QString &text) = 0;
    virtual std::optional<QString> inputBox(const QString &caption, const QString &prompt,
                                            const QString &defaultValue) = 0;
};
