/*
 * Builds rows of a square button, a caption and a line, and runs a row when its button or caption
 * is clicked. Both clicks go to runRow, which triggers the bound action or else calls the bound
 * function. Binding a row replaces what was bound before, and followAction then sets the button
 * and caption enabled or disabled to match. Rows are only appended, so the index that addRow
 * returns stays valid for the later calls.
 */
#include "shell/ButtonBar.h"

#include <QAction>
#include <QFrame>
#include <QMouseEvent>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    setFixedSize(ButtonBar::ButtonSize, ButtonBar::ButtonSize);
    // Without tracking, move events come only while a mouse button is held down, and hovering
    // would not give the focus.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(
        QStringLiteral("QPushButton { background-color: #000080; border: 1px solid #000040; }"
                       "QPushButton:focus { border: 2px solid #f0c000; }"
                       "QPushButton:pressed { background-color: #0000c0; }"
                       "QPushButton:disabled { background-color: #a0a0b8; border-color: #808090; }"));
}

void ColorButton::mouseMoveEvent(QMouseEvent *event)
{
    if (isEnabled() && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    QPushButton::mouseMoveEvent(event);
}

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The label that got the press also gets the release, wherever the pointer is by then. The
    // position test lets the user cancel by dragging off the caption.
    if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

ButtonBar::ButtonBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ButtonBar"));
}

int ButtonBar::addRow(const QString &buttonName, const QString &labelName, const QString &lineName,
                      const QString &caption)
{
    const int index = rowCount();
    // Row 2 starts at 120: its caption is placed at 122 and its line at 144.
    const int top = index * RowHeight;
    Row row;
    row.button = new ColorButton(this);
    row.button->setObjectName(buttonName);
    row.button->move(0, top);

    row.label = new ClickLabel(this);
    row.label->setObjectName(labelName);
    row.label->setText(caption);
    QFont font = row.label->font();
    font.setBold(true);
    row.label->setFont(font);
    row.label->setStyleSheet(
        QStringLiteral("QLabel { color: #000080; } QLabel:disabled { color: #909090; }"));
    row.label->setGeometry(LabelLeft, top + 2, LabelWidth, 20);

    row.line = new QFrame(this);
    row.line->setObjectName(lineName);
    row.line->setFrameShape(QFrame::HLine);
    row.line->setFrameShadow(QFrame::Plain);
    row.line->setStyleSheet(QStringLiteral("color: #000080;"));
    row.line->setGeometry(LabelLeft, top + 24, LabelWidth, 1);

    // The lambdas keep the index and not a reference to the row, because a later append may move
    // the rows in memory.
    connect(row.button, &QPushButton::clicked, this, [this, index] { runRow(index); });
    connect(row.label, &ClickLabel::clicked, this, [this, index] { runRow(index); });
    m_rows.append(row);
    // The bar grows with its rows: six of them make it 255 wide and 360 high.
    setMinimumSize(LabelLeft + LabelWidth, rowCount() * RowHeight);
    resize(minimumSize());
    return index;
}

void ButtonBar::setCaption(int index, const QString &caption)
{
    m_rows[index].label->setText(caption);
}

void ButtonBar::bindAction(int index, QAction *action)
{
    Row &row = m_rows[index];
    // A connection left on the old action would keep calling followAction for this row, and the
    // old action's destruction would clear the pointer to the new one.
    if (row.action)
        disconnect(row.action, nullptr, this, nullptr);
    row.action = action;
    row.run = nullptr;
    connect(action, &QAction::changed, this, [this, index] { followAction(index); });
    connect(action, &QObject::destroyed, this, [this, index] {
        // When destroyed is emitted the QAction part is already gone, so the pointer is cleared
        // before followAction could ask it for its state.
        m_rows[index].action = nullptr;
        followAction(index);
    });
    followAction(index);
}

void ButtonBar::bindFunction(int index, std::function<void()> run)
{
    Row &row = m_rows[index];
    if (row.action)
        disconnect(row.action, nullptr, this, nullptr);
    row.action = nullptr;
    row.run = std::move(run);
    followAction(index);
}

void ButtonBar::runRow(int index)
{
    const Row &row = m_rows.at(index);
    if (row.action) {
        if (row.action->isEnabled())
            row.action->trigger();
    } else if (row.run) {
        // The function may rebind the row; run a copy.
        auto run = row.run;
        run();
    }
}

void ButtonBar::followAction(int index)
{
    Row &row = m_rows[index];
    // A row without an action is enabled when it holds a function. An empty function, or an action
    // that was destroyed, leaves it disabled.
    const bool enabled = row.action ? row.action->isEnabled() : static_cast<bool>(row.run);
    row.button->setEnabled(enabled);
    row.label->setEnabled(enabled);
}
