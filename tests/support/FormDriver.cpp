/*
 * Operates a form in tests the way a user would, finding controls by object name and sending them
 * real key and mouse events. Actions look up the control, bring the window to the front and check
 * that the control can be used, in that order, because a control on an unshown form counts as
 * hidden. A control that is missing or cannot be used records a test failure and the action is
 * skipped, while the test itself runs on.
 */
#include "support/FormDriver.h"

#include "platform/ui/EditForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>

namespace
{

// A null widget returns false without a message, as findWidget has already reported it. Visibility
// and enabling include the parents, so a control on a hidden page or in a disabled panel is
// refused too.
bool usable(QWidget *widget, const QString &name, const char *what)
{
    if (!widget)
        return false;
    if (!widget->isVisible()) {
        ADD_FAILURE() << "cannot " << what << " \"" << name.toStdString() << "\": it is hidden";
        return false;
    }
    if (!widget->isEnabled()) {
        ADD_FAILURE() << "cannot " << what << " \"" << name.toStdString() << "\": it is disabled";
        return false;
    }
    if (EditForm::lockedWhileBrowsing(widget)) {
        ADD_FAILURE() << "cannot " << what << " \"" << name.toStdString() << "\": it takes no input while browsing";
        return false;
    }
    return true;
}

// An editable combo box takes its text in an inner line edit; one that is not editable has none
// and gets the keys itself.
QWidget *typingTarget(QWidget *widget)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
    return widget;
}

} // namespace

namespace FormDriver
{

// The form is compared first because findChild searches only below it.
QWidget *findWidget(QWidget &form, const QString &name)
{
    QWidget *widget = form.objectName() == name ? &form : form.findChild<QWidget *>(name);
    if (!widget)
        ADD_FAILURE() << "no control \"" << name.toStdString() << "\" on " << form.metaObject()->className();
    return widget;
}

void activate(QWidget &form)
{
    QWidget *window = form.window();
    if (!window->isVisible())
        window->show();
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        // activateWindow only asks the window system, which may answer late or not at all; this
        // makes the window active for Qt at once, so focus can be set.
        QApplication::setActiveWindow(window);
    }
}

void focus(QWidget &form, const QString &name)
{
    QWidget *widget = findWidget(form, name);
    activate(form);
    if (!usable(widget, name, "focus"))
        return;
    typingTarget(widget)->setFocus(Qt::MouseFocusReason);
}

void typeMore(QWidget &form, const QString &name, const QString &text)
{
    QWidget *widget = findWidget(form, name);
    activate(form);
    if (!usable(widget, name, "type into"))
        return;
    QWidget *target = typingTarget(widget);
    if (!target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    // Drops any selection and puts the cursor last, so typing "3" after "12" gives "123".
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->end(false);
    QTest::keyClicks(target, text);
}

void type(QWidget &form, const QString &name, const QString &text)
{
    QWidget *widget = findWidget(form, name);
    activate(form);
    if (!usable(widget, name, "type into"))
        return;
    QWidget *target = typingTarget(widget);
    if (!target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    // Old text is selected and deleted by key, so an empty new text just clears the field. Targets
    // other than a line edit get the keys without clearing.
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->selectAll();
        if (!edit->text().isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
    }
    QTest::keyClicks(target, text);
}

// Sends the key straight to the control without moving the focus there first.
void pressKey(QWidget &form, const QString &name, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *widget = findWidget(form, name);
    activate(form);
    if (!usable(widget, name, "press a key in"))
        return;
    QTest::keyClick(typingTarget(widget), key, modifiers);
}

void click(QWidget &form, const QString &name)
{
    QWidget *widget = findWidget(form, name);
    activate(form);
    if (!usable(widget, name, "click"))
        return;
    // A check box or radio button reacts to its indicator and caption only: click the indicator.
    if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget))
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                          QPoint(qMin(8, widget->width() / 2), widget->height() / 2));
    else
        QTest::mouseClick(widget, Qt::LeftButton);
}

// A click toggles, so it is sent only when the state differs; a box already in the asked state is
// left alone, even if hidden or disabled.
void setChecked(QWidget &form, const QString &name, bool checked)
{
    auto *box = find<QAbstractButton>(form, name);
    if (box && box->isChecked() != checked)
        click(form, name);
}

void choose(QWidget &form, const QString &name, const QString &itemText)
{
    auto *combo = find<QComboBox>(form, name);
    activate(form);
    if (!usable(combo, name, "choose in"))
        return;
    const int index = combo->findText(itemText, Qt::MatchExactly);
    if (index < 0) {
        ADD_FAILURE() << "\"" << itemText.toStdString() << "\" is not in the list of \"" << name.toStdString()
                      << "\"";
        return;
    }
    combo->setFocus(Qt::MouseFocusReason);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit the signals of a user's pick, so they are sent by hand;
    // otherwise handlers connected to them would not run.
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

// Reads without activating the form or checking visibility, so hidden controls can be read. A
// missing control or another type gives an empty string.
QString text(QWidget &form, const QString &name)
{
    QWidget *widget = findWidget(form, name);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    return QString();
}

// Empty both when nothing has the focus and when the focused widget has no name.
QString focusedName()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

bool panelTakesInput(QWidget *panel)
{
    // Visibility is judged relative to the panel, so the answer holds even while the panel itself
    // is not shown.
    for (const QWidget *w : panel->findChildren<QWidget *>())
        if (w->isVisibleTo(panel) && EditForm::takesInput(w) &&
            (w->inherits("QLineEdit") || w->inherits("QAbstractButton") || w->inherits("QComboBox")))
            return true;
    return false;
}

} // namespace FormDriver
