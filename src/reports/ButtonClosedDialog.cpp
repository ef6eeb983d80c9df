/*
 * Keeps a dialog open until one of its own buttons, or the end of the program, closes it.
 */
#include "reports/ButtonClosedDialog.h"

#include "platform/ui/ProgramEnd.h"

#include <QCloseEvent>
#include <QKeyEvent>

ButtonClosedDialog::ButtonClosedDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void ButtonClosedDialog::closeThroughButton()
{
    // Set before accept(), so that a close event arising from it gets past closeEvent().
    m_closing = true;
    accept();
}

void ButtonClosedDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Esc by rejecting the dialog.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void ButtonClosedDialog::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !ProgramEnd::wasRequested()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
