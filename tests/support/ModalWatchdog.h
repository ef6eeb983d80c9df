#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A backstop for the whole test run: a modal dialog that stays open longer than the limit (nobody
// answers it) fails the running test and is rejected, instead of hanging the test program.
class ModalWatchdog
{
public:
    explicit ModalWatchdog(int limitMs = 15000);
    ModalWatchdog(const ModalWatchdog &) = delete;
    ModalWatchdog &operator=(const ModalWatchdog &) = delete;

private:
    void tick();

    QTimer m_timer;
    QPointer<QWidget> m_current;
    QElapsedTimer m_since;
    int m_limitMs;
};
