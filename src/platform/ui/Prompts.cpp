/*
 * Forwards every prompt to one replaceable handler, so callers need not know whether a real box or
 * a substitute answers. Without an installed handler the calls go to a MessageBoxPrompts made on
 * first use.
 */
#include "platform/ui/Prompts.h"

#include "platform/ui/MessageBoxPrompts.h"

namespace
{

PromptHandler *installedHandler = nullptr;

PromptHandler &current()
{
    if (installedHandler)
        return *installedHandler;
    static MessageBoxPrompts messageBoxes;
    return messageBoxes;
}

} // namespace

namespace Prompts
{

void information(const QString &text)
{
    current().message(Kind::Information, text);
}
void warning(const QString &text)
{
    current().message(Kind::Warning, text);
}
void error(const QString &text)
{
    current().message(Kind::Error, text);
}
bool yesNo(const QString &text)
{
    return current().yesNo(text);
}
Answer yesNoCancel(const QString &text)
{
    return current().yesNoCancel(text);
}
bool okCancel(const QString &text)
{
    return current().okCancel(text);
}

std::optional<QString> inputBox(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    return current().inputBox(caption, prompt, defaultValue);
}

// Returns the handler replaced, so that a caller can put it back afterwards; null brings the
// message boxes back. The handler is not owned and must outlive its installation.
PromptHandler *setHandler(PromptHandler *handler)
{
    PromptHandler *previous = installedHandler;
    installedHandler = handler;
    return previous;
}

PromptHandler *handler()
{
    // Null means that the message boxes are in use, not that prompts go unanswered.
    return installedHandler;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Information:
        return QStringLiteral("information");
    case Kind::Warning:
        return QStringLiteral("warning");
    case Kind::Error:
        return QStringLiteral("error");
    case Kind::YesNo:
        return QStringLiteral("yes/no question");
    case Kind::YesNoCancel:
        return QStringLiteral("yes/no/cancel question");
    case Kind::Input:
        return QStringLiteral("input box");
    case Kind::OkCancel:
        return QStringLiteral("OK/cancel box");
    }
    // Reached only by a value outside the kinds listed.
    return QString();
}

} // namespace Prompts
