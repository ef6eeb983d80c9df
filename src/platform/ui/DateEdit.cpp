#include "platform/ui/DateEdit.h"

#include "platform/core/DutchFormat.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolButton>

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent), button_(new QToolButton(this))
{
    // Digits and the separators the date reader knows; "dd-mm-yyyy" is the longest text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./ -]*")), this));
    setMaxLength(10);
    button_->setObjectName(QStringLiteral("CalendarButton"));
    button_->setText(QStringLiteral("..."));
    button_->setToolTip(QStringLiteral("Kalender"));
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, &DateEdit::showCalendar);
}

QDate DateEdit::date() const
{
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
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("CalendarPopup"));
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setGridVisible(true);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::chooseDate);
        connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::chooseDate);
    }
    const QDate current = date();
    calendar_->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::chooseDate(const QDate &date)
{
    if (calendar_)
        calendar_->hide();
    setDate(date);
    setFocus(Qt::OtherFocusReason);
    emit dateChosen(date);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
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
    const int side = height() - 4;
    button_->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}
