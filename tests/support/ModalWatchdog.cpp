#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

ModalWatchdog::ModalWatchdog(int limitMs) : limitMs_(limitMs)
{
    timer_.setInterval(250);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

void ModalWatchdog::tick()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        current_ = nullptr;
        return;
    }
    if (modal != current_) {
        current_ = modal;
        since_.start();
        return;
    }
    if (since_.elapsed() < limitMs_)
        return;
    ADD_FAILURE() << "modal dialog \"" << modal->windowTitle().toStdString() << "\" ("
                  << modal->metaObject()->className() << ") was never answered";
    current_ = nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
