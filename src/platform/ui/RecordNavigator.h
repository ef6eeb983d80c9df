#pragma once

#include <QWidget>

class QToolButton;
class Table;

// First, prior, next and last buttons. The owner moves its table on the signals and sets which
// buttons are enabled (usually through setPosition after every move).
class RecordNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget *parent = nullptr);

    // Disables first and prior at the start of the table, next and last at its end.
    void setPosition(bool atStart, bool atEnd);
    void setButtonsEnabled(bool first, bool prior, bool next, bool last);

    // Moves the table on the four buttons, each move guarded: an engine error is shown in a box and
    // the form stays usable. The wiring ends with the table.
    void drive(Table &table);

    QToolButton *firstButton() const { return m_first; }
    QToolButton *priorButton() const { return m_prior; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *lastButton() const { return m_last; }

signals:
    void firstClicked();
    void priorClicked();
    void nextClicked();
    void lastClicked();

private:
    QToolButton *m_first;
    QToolButton *m_prior;
    QToolButton *m_next;
    QToolButton *m_last;
};
