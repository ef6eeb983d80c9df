#pragma once

#include <QString>
#include <utility>

// The outcome of a step that reports instead of prompting (printing, writing a report file), so the
// caller chooses: a form shows the message, a till or a batch export logs it or tries another way.
// A success may carry a notice too (the chosen printer was missing and the default one was used).
struct Result {
    bool ok = true;
    QString message; // Dutch, for the user; empty when there is nothing to say

    static Result success(QString notice = {}) { return {true, std::move(notice)}; }
    static Result failure(QString message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};
