#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Answers modal dialogs that code under test runs for real with exec() (message boxes of the real
// prompt handler, forms without a registered handler). While it lives, a short repeating timer
// looks for the active modal widget; each new one gets the next scripted action. A modal widget
// still open after the timeout fails the test and is rejected, so that the test goes on.
// Actions left unused when the answerer goes fail the test.
class ModalDialogAnswerer
{
public:
    explicit ModalDialogAnswerer(int timeoutMs = 5000);
    ~ModalDialogAnswerer();
    ModalDialogAnswerer(const ModalDialogAnswerer &) = delete;
    ModalDialogAnswerer &operator=(const ModalDialogAnswerer &) = delete;

    ModalDialogAnswerer &then(std::function<void(QWidget &dialog)> action);
    // Clicks the dialog's button whose object name or text (without '&') is buttonNameOrText.
    ModalDialogAnswerer &thenClick(const QString &buttonNameOrText);

    int answered() const { return m_answered; }
    // The window titles and label texts of the dialogs answered, in order.
    const QStringList &seen() const { return m_seen; }

private:
    void tick();

    std::deque<std::function<void(QWidget &)>> m_actions;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    QElapsedTimer m_currentSince;
    int m_timeoutMs;
    int m_answered = 0;
    QStringList m_seen;
};
