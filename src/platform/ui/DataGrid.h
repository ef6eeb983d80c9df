#pragma once

#include <QTableView>

// A read-only grid of rows. Enter and a double click choose the current row (activatedRow), as
// the look-up dialogs select with them.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // The current row, or -1 when there is none.
    int currentRow() const;

signals:
    void activatedRow(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
