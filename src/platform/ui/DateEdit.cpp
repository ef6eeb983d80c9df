/*
 * A line edit for a date that can be typed or picked from a popup calendar. Typed text is
 * rewritten in the fixed format by completeDate(), on Enter and when the focus leaves. A pick goes
 * through chooseDate(), which fills the edit and then emits dateChosen(); typing does not emit it.
 */
#include "platform/ui/DateEdit.h"

#include "platform/core/DutchFormat.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    // Digits and the separators the date reader knows; "dd-mm-yyyy" is the longest text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./ -]*")), this));
    setMaxLength(10);
    m_button->setObjectName(QStringLiteral("CalendarButton"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Kalender"));
    m_button->setCursor(Qt::ArrowCursor);
    // Without this a click on the button would take the focus from the edit and so complete a
    // half-typed date.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
}

QDate DateEdit::date() const
{
    // Text that cannot be read gives a null QDate, so callers test isValid().
    return DutchFormat::parseDate(text(), QDate::currentDate()).value_or(QDate());
}

void DateEdit::setDate(const QDate &date)
{
    setText(DutchFormat::date(date));
}

void DateEdit::completeDate()
{
    if (text().trimmed().isEmpty())
        return;
    // Unreadable text is left as typed, for the user to correct.
    if (const auto read = DutchFormat::parseDate(text(), QDate::currentDate())) {
        const QString shown = DutchFormat::date(*read);
        if (shown != text())
            setText(shown);
    }
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Made at first use and kept for the next; as a child of the edit it is deleted with it.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("CalendarPopup"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::chooseDate);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::chooseDate);
    }
    const QDate current = date();
    // An empty or unreadable edit opens the calendar at today.
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::chooseDate(const QDate &date)
{
    if (m_calendar)
        m_calendar->hide();
    setDate(date);
    setFocus(Qt::OtherFocusReason);
    emit dateChosen(date);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    // Before the base class, which may emit editingFinished(): its receivers then see the
    // completed date. The same order holds for Enter in keyPressEvent().
    completeDate();
    QLineEdit::focusOutEvent(event);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        completeDate();
    QLineEdit::keyPressEvent(event);
}

void DateEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // A square button with 2 pixels around it: at 100 by 24 the side is 20 and the button starts
    // at x 78. The right text margin of 22 keeps the text from running under it.
    const int side = height() - 4;
    m_button->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}
