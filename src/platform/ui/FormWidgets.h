#pragma once

#include <QString>

class QBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Small pieces the forms build their widgets from; a form says `using namespace FormWidgets;`.
namespace FormWidgets
{

// The widget, with its object name set: the name tests and look-ups find it by.
template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A push button that Enter does not press: Enter moves between the fields of these forms.
QPushButton *button(const char *name, const QString &caption, QWidget *parent = nullptr);

// What is typed into the edit shows in capitals.
void keepUpperCase(QLineEdit *edit);

// The text edit holds at most length characters: what is typed or pasted past them is cut off
// at once, in sight of the user, instead of being lost unseen when the field is stored.
void keepAtMost(QPlainTextEdit *edit, int length);

// Two widgets side by side on one form row, without margins, in the given stretch.
QWidget *pair(QWidget *left, QWidget *right, int leftStretch = 0, int rightStretch = 0);
// Two widgets with a label between them on one form row.
QWidget *pair(QWidget *left, const QString &between, QWidget *right);

// The buttons of a form that shows its data read-only until "&Wijzigen": "&Opslaan" keeps the
// change, "&Annuleren" drops it, "&Afsluiten" closes the form. The buttons are made without a
// parent; addTo() puts them in the form.
class EditButtons
{
public:
    EditButtons();

    QPushButton *const wijzigen;
    QPushButton *const opslaan;
    QPushButton *const annuleren;
    QPushButton *const afsluiten;

    // A stretch, then the four buttons at the right of the row.
    void addTo(QBoxLayout *row) const;
    // Wijzigen and Afsluiten work while browsing, Opslaan and Annuleren while editing.
    void showEditing(bool editing) const;
};

} // namespace FormWidgets
