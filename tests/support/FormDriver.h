#pragma once

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

class QAbstractButton;
class QLineEdit;

// Drives a form as a user would: controls are found by object name, the form's window is shown and
// activated first, the control gets the focus (so the control left behind sees its focus-out), and
// keys and clicks go through Qt Test. A control that is missing, hidden or disabled fails the test,
// since a user could not use it either.
namespace FormDriver
{

QWidget *findWidget(QWidget &form, const QString &name);

template <class Control> Control *find(QWidget &form, const QString &name)
{
    QWidget *widget = findWidget(form, name);
    auto *control = qobject_cast<Control *>(widget);
    if (widget && !control)
        ADD_FAILURE() << "control \"" << name.toStdString() << "\" is a "
                      << widget->metaObject()->className();
    return control;
}

// Shows and activates the control's window, so that focus changes are delivered.
void activate(QWidget &form);
// Gives the control the focus, as a click into it would.
void focus(QWidget &form, const QString &name);
// Replaces the text of a line edit (or an editable combo box) by typing.
void type(QWidget &form, const QString &name, const QString &text);
// Types after the text already there.
void typeMore(QWidget &form, const QString &name, const QString &text);
void pressKey(QWidget &form, const QString &name, Qt::Key key,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void click(QWidget &form, const QString &name);
// Ticks or clears a check box by clicking it when it is not in that state yet.
void setChecked(QWidget &form, const QString &name, bool checked);
// Picks the item with this text in a combo box, as choosing it from the list does (the combo box
// signals activated). A text the list does not hold fails the test.
void choose(QWidget &form, const QString &name, const QString &itemText);
// The text of a line edit, label, button or combo box.
QString text(QWidget &form, const QString &name);
// The control that has the focus now, by object name.
QString focusedName();

// Whether any field of the panel takes input (browsing forms show theirs without taking any).
bool panelTakesInput(QWidget *panel);

} // namespace FormDriver
