#pragma once

#include <QPointer>
#include <QTableView>
#include <algorithm>

class TableModel;

// A read-only grid of rows. Enter and a double click choose the current row (activatedRow), as
// the look-up dialogs select with them. On a TableModel (setTableModel) the grid and the table
// share the current record: moving in the grid moves the table, and the other way round. On a
// model that holds a window of its rows (RowWindowModel), scrolling up past the first row held
// (the arrow keys, page up, the scroll bar) reads the rows before it, the rows in view staying put.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // The current row, or -1 when there is none.
    int currentRow() const;
    // The rows that fit at the grid's size, the last perhaps in part.
    int visibleRowCount() const;
    // The rows its table reads at once when it starts over: what the grid shows and one more, or
    // at least this many (a look-up that keeps the next page ready).
    void setMinimumWindow(int rows) { m_minimumWindow = rows; }
    int windowRows() const { return std::max(visibleRowCount() + 1, m_minimumWindow); }

    void setTableModel(TableModel *model);
    TableModel *tableModel() const;

    // On a RowWindowModel with rows before those held: reads them, keeping the rows in view where
    // they are; returns how many came.
    int fetchBefore();

signals:
    void activatedRow(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A table under the grid reads as many rows at once as the grid shows, and one more.
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose(int row);
    void showTableRecord();
    void scrollAction();

    QPointer<TableModel> m_tableModel;
    bool m_following = false;
    int m_minimumWindow = 0;
};
