/*
 * Answers modal dialogs from a timer that keeps firing inside their own exec() loops. Scripted
 * actions queue up in call order, and a tick that finds a modal widget other than the last one
 * runs the front action on it. A widget that has had its action, or that found the queue empty, is
 * only timed, and is rejected once past the timeout.
 */
#include "support/ModalDialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace
{

QString describe(QWidget &dialog)
{
    QStringList parts{dialog.windowTitle()};
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->text().isEmpty())
            parts << label->text();
    return parts.join(QStringLiteral(" | "));
}

void rejectModal(QWidget &widget)
{
    if (auto *dialog = qobject_cast<QDialog *>(&widget))
        dialog->reject();
    else
        widget.close();
}

} // namespace

ModalDialogAnswerer::ModalDialogAnswerer(int timeoutMs) : m_timeoutMs(timeoutMs)
{
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
}

ModalDialogAnswerer::~ModalDialogAnswerer()
{
    m_timer.stop();
    if (!m_actions.empty())
        ADD_FAILURE() << m_actions.size() << " scripted modal dialog answer(s) never used";
}

ModalDialogAnswerer &ModalDialogAnswerer::then(std::function<void(QWidget &)> action)
{
    m_actions.push_back(std::move(action));
    return *this;
}

ModalDialogAnswerer &ModalDialogAnswerer::thenClick(const QString &buttonNameOrText)
{
    return then([buttonNameOrText](QWidget &dialog) {
        for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            if (button->objectName() == buttonNameOrText || text == buttonNameOrText) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button \"" << buttonNameOrText.toStdString() << "\" in the dialog \""
                      << describe(dialog).toStdString() << "\"";
    });
}

void ModalDialogAnswerer::tick()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A dialog that becomes active again after another one closes also counts as new, and takes
    // another action from the queue.
    if (modal != m_current) {
        m_current = modal;
        m_currentSince.start();
        if (!m_actions.empty()) {
            auto action = std::move(m_actions.front());
            m_actions.pop_front();
            ++m_answered;
            // Described before the action runs, since the action may close the dialog or change
            // its texts.
            m_seen << describe(*modal);
            action(*modal);
            return;
        }
    }
    if (m_currentSince.elapsed() > m_timeoutMs) {
        ADD_FAILURE() << "modal dialog left open: \"" << describe(*modal).toStdString() << "\"";
        // A widget that is still open after the rejection counts as new at the next tick, instead
        // of failing the test every 20 ms.
        m_current = nullptr;
        rejectModal(*modal);
    }
}
