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

ModalDialogAnswerer::ModalDialogAnswerer(int timeoutMs) : timeoutMs_(timeoutMs)
{
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start();
}

ModalDialogAnswerer::~ModalDialogAnswerer()
{
    timer_.stop();
    if (!actions_.empty())
        ADD_FAILURE() << actions_.size() << " scripted modal dialog answer(s) never used";
}

ModalDialogAnswerer &ModalDialogAnswerer::then(std::function<void(QWidget &)> action)
{
    actions_.push_back(std::move(action));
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
    if (modal != current_) {
        current_ = modal;
        currentSince_.start();
        if (!actions_.empty()) {
            auto action = std::move(actions_.front());
            actions_.pop_front();
            ++answered_;
            seen_ << describe(*modal);
            action(*modal);
            return;
        }
    }
    if (currentSince_.elapsed() > timeoutMs_) {
        ADD_FAILURE() << "modal dialog left open: \"" << describe(*modal).toStdString() << "\"";
        current_ = nullptr;
        rejectModal(*modal);
    }
}
