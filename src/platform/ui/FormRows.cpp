/*
 * Builds a QFormLayout in the panel, each row a QHBoxLayout that later fields can join, and passes
 * fields with a name to the binder. The calls that add a widget go through place(), which uses the
 * flags set by beside() and span() and then clears them, so those two count only for the next
 * widget. The static factories just create and name widgets, which have no parent until they are
 * placed.
 */
#include "platform/ui/FormRows.h"

#include "platform/db/TableDef.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/RecordSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

using FormWidgets::named;

FormRows::FormRows(QWidget *panel, FieldBinder *binder)
    : m_panel(panel), m_binder(binder), m_form(new QFormLayout(panel))
{
}

FormRows &FormRows::beside()
{
    m_beside = true;
    return *this;
}

FormRows &FormRows::span()
{
    m_span = true;
    return *this;
}

void FormRows::place(QWidget *widget, const QString &label, int stretch)
{
    // Gives the widget its owner first: a new line is not part of the form layout until its row is
    // added below.
    widget->setParent(m_panel);
    // On the very first field beside() has no line to join, so the field starts a row and shows
    // its label. A widget that does join a line drops its label.
    if (m_beside && m_line) {
        m_line->addWidget(widget, stretch);
    } else {
        m_line = new QHBoxLayout;
        m_line->addWidget(widget, stretch);
        if (m_span)
            m_form->addRow(m_line);
        else
            m_form->addRow(label, m_line);
    }
    // Both flags are cleared even when one had no effect, as span() has none on a widget that
    // joins a line, so nothing carries over to a later field.
    m_beside = false;
    m_span = false;
}

QLineEdit *FormRows::field(QLineEdit *edit, const QString &label, const QString &field, int stretch)
{
    place(edit, label, stretch);
    if (m_binder && !field.isEmpty())
        m_binder->bind(edit, field);
    return edit;
}

DigitsEdit *FormRows::field(DigitsEdit *edit, const QString &label, const QString &field, int stretch)
{
    // The cast picks the QLineEdit overload; without it this overload would call itself without
    // end.
    this->field(static_cast<QLineEdit *>(edit), label, field, stretch); // the binder fits its digits
    return edit;
}

AmountEdit *FormRows::field(AmountEdit *edit, const QString &label, const QString &field, int stretch)
{
    this->field(static_cast<QLineEdit *>(edit), label, field, stretch);
    return edit;
}

DateEdit *FormRows::field(DateEdit *edit, const QString &label, const QString &field, int stretch)
{
    this->field(static_cast<QLineEdit *>(edit), label, field, stretch);
    return edit;
}

QCheckBox *FormRows::field(QCheckBox *box, const QString &label, const QString &field,
                           const QString &checkedText, const QString &uncheckedText)
{
    place(box, label, 0);
    if (m_binder && !field.isEmpty())
        m_binder->bind(box, field, checkedText, uncheckedText);
    return box;
}

QComboBox *FormRows::field(QComboBox *combo, const QString &label, const QString &field)
{
    place(combo, label, 0);
    if (m_binder && !field.isEmpty())
        m_binder->bind(combo, field);
    return combo;
}

QComboBox *FormRows::yesNoField(QComboBox *combo, const QString &label, const QString &field)
{
    place(combo, label, 0);
    if (m_binder && !field.isEmpty())
        m_binder->bindYesNo(combo, field);
    return combo;
}

QWidget *FormRows::row(const QString &label, QWidget *widget, int stretch)
{
    place(widget, label, stretch);
    return widget;
}

QLineEdit *FormRows::text(const char *name, int maxLength)
{
    auto *edit = named(new QLineEdit, name);
    // With 0 the edit keeps Qt's own limit rather than taking no text at all.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

DigitsEdit *FormRows::digits(const char *name, int maxLength, bool allowMinus)
{
    auto *edit = named(new DigitsEdit(nullptr, allowMinus), name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

AmountEdit *FormRows::amount(const char *name)
{
    return named(new AmountEdit, name);
}

DateEdit *FormRows::date(const char *name)
{
    return named(new DateEdit, name);
}

QComboBox *FormRows::yesNo(const char *name)
{
    auto *combo = named(new QComboBox, name);
    // "N" comes first because an empty combo makes its first item current: an unbound choice
    // starts at no.
    combo->addItems({QStringLiteral("N"), QStringLiteral("J")});
    return combo;
}
