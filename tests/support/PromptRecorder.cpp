/*
 * Each override passes its prompt to take(), which records it and then looks in the script for the
 * first unused expectation of that kind whose text part occurs in the prompt. The override turns
 * the match into the caller's answer, and a missing match into a refusal. The constructor puts
 * this object in as the prompt handler and keeps the one it replaces; the destructor puts that one
 * back, so nested recorders must end in the reverse order of their making.
 */
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

PromptRecorder::PromptRecorder() : m_previous(Prompts::setHandler(this)) {}

PromptRecorder::~PromptRecorder()
{
    Prompts::setHandler(m_previous);
    if (pending() > 0)
        ADD_FAILURE() << "scripted prompts never shown:" << describePending().toStdString();
}

PromptRecorder &PromptRecorder::expect(Prompts::Kind kind, const QString &textPart, Prompts::Answer answer)
{
    m_script.push_back({kind, textPart, answer, std::nullopt});
    return *this;
}

PromptRecorder &PromptRecorder::expectInput(const QString &promptPart, std::optional<QString> reply)
{
    // The braces are evaluated from left to right, so reply is tested before it is moved from. An
    // empty string is still a reply; only nullopt cancels.
    m_script.push_back({Prompts::Kind::Input, promptPart,
                       reply ? Prompts::Answer::Yes : Prompts::Answer::Cancel, std::move(reply)});
    return *this;
}

PromptRecorder &PromptRecorder::allowUnscriptedMessages(bool allow)
{
    m_allowMessages = allow;
    return *this;
}

QStringList PromptRecorder::texts() const
{
    QStringList result;
    for (const Prompt &prompt : m_shown)
        result << prompt.text;
    return result;
}

bool PromptRecorder::wasShown(const QString &textPart) const
{
    for (const Prompt &prompt : m_shown)
        if (prompt.text.contains(textPart))
            return true;
    return false;
}

bool PromptRecorder::wasShown(Prompts::Kind kind, const QString &textPart) const
{
    for (const Prompt &prompt : m_shown)
        if (prompt.kind == kind && prompt.text.contains(textPart))
            return true;
    return false;
}

int PromptRecorder::pending() const
{
    int count = 0;
    for (const Expectation &expectation : m_script)
        count += expectation.used ? 0 : 1;
    return count;
}

void PromptRecorder::clear()
{
    // Unused expectations go as well, so the destructor no longer reports them. Whether unscripted
    // messages are allowed stays as it was set.
    m_shown.clear();
    m_script.clear();
}

QString PromptRecorder::describePending() const
{
    QString list;
    for (const Expectation &expectation : m_script)
        if (!expectation.used)
            list += QStringLiteral("\n  %1 containing \"%2\"")
                        .arg(Prompts::kindName(expectation.kind), expectation.textPart);
    return list;
}

const PromptRecorder::Expectation *PromptRecorder::take(Prompts::Kind kind, const QString &text,
                                                        const QString &caption, const QString &defaultValue)
{
    // Recorded before the search, so prompts that nobody scripted are in shown() too.
    m_shown.push_back({kind, text, caption, defaultValue});
    for (Expectation &expectation : m_script) {
        // Script order decides, not the closest match: with "a" and then "ab" scripted, the prompt
        // "abc" uses up "a".
        if (!expectation.used && expectation.kind == kind && text.contains(expectation.textPart)) {
            expectation.used = true;
            // Points into m_script, so it holds only until the script is next added to or cleared;
            // the callers read it at once.
            return &expectation;
        }
    }
    const bool isMessage =
        kind == Prompts::Kind::Information || kind == Prompts::Kind::Warning || kind == Prompts::Kind::Error;
    if (!(isMessage && m_allowMessages)) {
        QString detail = pending() > 0 ? QStringLiteral("; still scripted:") + describePending() : QString();
        ADD_FAILURE() << "unexpected " << Prompts::kindName(kind).toStdString() << ": \""
                      << text.toStdString() << "\"" << detail.toStdString();
    }
    return nullptr;
}

void PromptRecorder::message(Prompts::Kind kind, const QString &text)
{
    take(kind, text);
}

bool PromptRecorder::yesNo(const QString &text)
{
    const Expectation *expectation = take(Prompts::Kind::YesNo, text);
    // No match and a scripted Cancel both come out as false, the same as No.
    return expectation && expectation->answer == Prompts::Answer::Yes;
}

bool PromptRecorder::okCancel(const QString &text)
{
    const Expectation *expectation = take(Prompts::Kind::OkCancel, text);
    return expectation && expectation->answer == Prompts::Answer::Yes;
}

Prompts::Answer PromptRecorder::yesNoCancel(const QString &text)
{
    const Expectation *expectation = take(Prompts::Kind::YesNoCancel, text);
    return expectation ? expectation->answer : Prompts::Answer::Cancel;
}

std::optional<QString> PromptRecorder::inputBox(const QString &caption, const QString &prompt,
                                                const QString &defaultValue)
{
    const Expectation *expectation = take(Prompts::Kind::Input, prompt, caption, defaultValue);
    return expectation ? expectation->reply : std::nullopt;
}
