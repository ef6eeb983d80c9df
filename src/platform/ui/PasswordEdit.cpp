#include "platform/ui/PasswordEdit.h"

#include <QKeyEvent>

PasswordEdit::PasswordEdit(QWidget *parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
}

QString PasswordEdit::take()
{
    QString typed = text();
    wipe();
    return typed;
}

void PasswordEdit::wipe()
{
    // setText, unlike clear(), is no undoable step: it empties the history with the text.
    setText(QString());
}

void PasswordEdit::keyPressEvent(QKeyEvent *event)
{
    // Qt types the letter of an Alt+letter that no shortcut took. Ctrl+Alt is AltGr on some
    // keyboards and types real characters ("@", "€"), so it stays.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
