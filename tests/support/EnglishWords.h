#pragma once

#include <QString>
#include <QStringList>

// The words of an engine's or a library's own (English) texts found in a message meant for staff:
// a message is told in Dutch when none is found. The list holds what their fault texts are made of.
inline QStringList englishWordsIn(const QString &message)
{
    static const QStringList words = {
        "the ",          "error",     "failed",   "unexpected", "malformed", "truncated",   "unrecognized",
        "format",        "ssl",       "tls ",     "disk ",      "is full",   "database or", "connection",
        "server closed", "backslash", "restrict", "no such",    "denied",    "input",       "cannot",
        "could not",     "unable",    "invalid",  "wrong",      "version",   "handshake",   "certificate ",
        "host ",         "unknown",   "closed",   "terminat",   "not open",  "damaged",     "corrupt"};
    const QString lower = message.toLower();
    QStringList found;
    for (const QString &word : words)
        if (lower.contains(word))
            found << word.trimmed();
    return found;
}
