/*
 * Polls the active modal widget every 250 ms, restarts the clock whenever a different one takes
 * over, and past the limit fails the test and closes the widget, so that the blocked exec() can
 * return.
 */
#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

ModalWatchdog::ModalWatchdog(int limitMs) : m_limitMs(limitMs)
{
    m_timer.setInterval(250);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
}

void ModalWatchdog::tick()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        m_current = nullptr;
        return;
    }
    if (modal != m_current) {
        m_current = modal;
        m_since.start();
        return;
    }
    if (m_since.elapsed() < m_limitMs)
        return;
    ADD_FAILURE() << "modal dialog \"" << modal->windowTitle().toStdString() << "\" ("
                  << modal->metaObject()->className() << ") was never answered";
    // A widget that stays open is timed afresh, not reported at every tick.
    m_current = nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
