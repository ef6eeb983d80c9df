#pragma once

#include <QLabel>
#include <QPushButton>
#include <QVector>
#include <functional>

class QAction;
class QFrame;

// The small dark-blue square button of a button-bar row. Moving the mouse over it gives it the
// keyboard focus, so that Enter or the space bar then runs the row.
class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
};

// A caption that runs its row when clicked, like the button beside it.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The six rows down the left side of the main window: button, caption and a thin line under the
// caption. A row either stands for a menu action (it runs that action and is enabled together with
// it) or runs a function of its own and stays enabled.
class ButtonBar : public QWidget
{
    Q_OBJECT
public:
    struct Row {
        ColorButton *button = nullptr;
        ClickLabel *label = nullptr;
        QFrame *line = nullptr;
        QAction *action = nullptr;
        std::function<void()> run;
    };

    explicit ButtonBar(QWidget *parent = nullptr);

    // Appends a row; its widgets get the given objectNames.
    int addRow(const QString &buttonName, const QString &labelName, const QString &lineName,
               const QString &caption);
    void setCaption(int row, const QString &caption);
    // The row runs the action and follows its enabled state.
    void bindAction(int row, QAction *action);
    // The row runs the function and is always enabled.
    void bindFunction(int row, std::function<void()> run);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const Row &row(int index) const { return m_rows.at(index); }

    static constexpr int ButtonSize = 25;
    static constexpr int RowHeight = 60;
    static constexpr int LabelLeft = 35;
    static constexpr int LabelWidth = 220;

private:
    void runRow(int index);
    void followAction(int index);

    QVector<Row> m_rows;
};
