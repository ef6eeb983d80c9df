#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QToolButton;

// A line edit for a date typed as day-month-year, with a calendar button at its right end. On
// leaving, a date that can be read is shown as dd-mm-yyyy; a missing year becomes the current one.
class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The date typed (a missing year is the current one); an invalid QDate when the text is empty
    // or holds no date.
    QDate date() const;
    void setDate(const QDate &date);
    bool hasValidDate() const { return date().isValid(); }

    QToolButton *calendarButton() const { return m_button; }
    // The calendar popup, created when the button is first pressed.
    QCalendarWidget *calendar() const { return m_calendar; }

public slots:
    void showCalendar();

signals:
    // The user picked a date in the calendar.
    void dateChosen(const QDate &date);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void completeDate();
    void chooseDate(const QDate &date);

    QToolButton *m_button;
    QCalendarWidget *m_calendar = nullptr;
};
