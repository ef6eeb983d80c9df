/*
 * Turns an Enter key press inside one form into Tab or Backtab, unless the focused control handles
 * Enter itself.
 */
#pragma once

#include <QObject>

class QWidget;

// The event filter behind EnterNavigation::install.
class EnterNavigationFilter : public QObject
{
    Q_OBJECT
public:
    EnterNavigationFilter(QWidget *form, bool shiftEnterBack);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handlesEnter(QWidget *widget) const;

    QWidget *m_form;
    bool m_shiftEnterBack;
};
