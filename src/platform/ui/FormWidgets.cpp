/*
 * Helpers that create widgets or attach behaviour to them. The two keep functions connect to the
 * edit's own signals with the edit as context, so the connection ends with the edit. The pair
 * functions return a container without a parent, which owns the widgets put in it, and EditButtons
 * makes four buttons whose enabled state showEditing() switches as two opposite groups.
 */
#include "platform/ui/FormWidgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace FormWidgets
{

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = named(new QPushButton(caption, parent), name);
    // Qt makes push buttons in a dialog auto-default, and Enter would then click one.
    b->setAutoDefault(false);
    return b;
}

void keepUpperCase(QLineEdit *edit)
{
    // textEdited comes only from the user's edits, so the setText() below does not call this
    // again, and text set from code keeps its case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText() moves the cursor to the end. Typing b between A and C leaves the cursor at 2;
        // without putting it back, the next letter would land after the C.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

void keepAtMost(QPlainTextEdit *edit, int length)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, length] {
        const QString text = edit->toPlainText();
        if (text.size() > length) {
            // This raises textChanged again, but the text now fits and the nested call does
            // nothing. The cursor would be left at the start, hence the move to the end.
            edit->setPlainText(text.left(length));
            edit->moveCursor(QTextCursor::End);
        }
    });
}

QWidget *pair(QWidget *left, QWidget *right, int leftStretch, int rightStretch)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, leftStretch);
    layout->addWidget(right, rightStretch);
    return row;
}

QWidget *pair(QWidget *left, const QString &between, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(new QLabel(between));
    layout->addWidget(right);
    return row;
}

EditButtons::EditButtons()
    : wijzigen(button("WijzigenBitBtn", QStringLiteral("&Wijzigen"))),
      opslaan(button("OpslaanBitBtn", QStringLiteral("&Opslaan"))),
      annuleren(button("AnnulerenBitBtn", QStringLiteral("&Annuleren"))),
      afsluiten(button("AfsluitenBitBtn", QStringLiteral("&Afsluiten")))
{
}

void EditButtons::addTo(QBoxLayout *row) const
{
    row->addStretch();
    for (QPushButton *b : {wijzigen, opslaan, annuleren, afsluiten})
        row->addWidget(b);
}

void EditButtons::showEditing(bool editing) const
{
    // In this order, so that the focus leaving a button that goes off lands where it always did.
    wijzigen->setEnabled(!editing);
    afsluiten->setEnabled(!editing);
    opslaan->setEnabled(editing);
    annuleren->setEnabled(editing);
}

} // namespace FormWidgets
