#include "platform/ui/DataGrid.h"

#include "platform/db/TableModel.h"
#include "platform/ui/SlotGuard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            choose(index.row());
    });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &DataGrid::scrollAction);
}

void DataGrid::scrollAction()
{
    // The user moved the scroll bar (a click, a drag, the wheel), not the program: when it reaches
    // the top, read on upwards once the move has been made.
    auto *rows = qobject_cast<RowWindowModel *>(model());
    if (!rows || !rows->canFetchBefore() || verticalScrollBar()->sliderPosition() > verticalScrollBar()->minimum())
        return;
    QMetaObject::invokeMethod(this, [this] { runGuarded([this] { fetchBefore(); }); }, Qt::QueuedConnection);
}

int DataGrid::fetchBefore()
{
    auto *rows = qobject_cast<RowWindowModel *>(model());
    if (!rows || !rows->canFetchBefore())
        return 0;
    const int top = std::max(0, rowAt(0));
    const int added = rows->fetchBefore();
    if (added > 0) {
        // The scroll range must know the new rows before the old top row can go back to the top.
        executeDelayedItemsLayout();
        updateGeometries();
        scrollTo(model()->index(top + added, 0), QAbstractItemView::PositionAtTop);
    }
    return added;
}

int DataGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

int DataGrid::visibleRowCount() const
{
    // The viewport follows the grid's size only once shown; count from the grid itself.
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int height = this->height() - 2 * frameWidth() - header;
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    return std::max(1, (height + rowHeight - 1) / rowHeight);
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (auto *model = qobject_cast<TableModel *>(this->model()))
        model->table().setWindowSize(windowRows());
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        event->accept();
        choose(currentIndex().row());
        return;
    }
    // Up or a page up from within a page of the first row held: the rows before it come first.
    const bool upwards = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
    if (upwards && currentRow() < (event->key() == Qt::Key_Up ? 1 : visibleRowCount()) &&
        !runGuarded([this] { fetchBefore(); }))
        return;
    QTableView::keyPressEvent(event);
}

void DataGrid::choose(int row)
{
    if (m_tableModel)
        m_tableModel->selectRow(row);
    emit activatedRow(row);
}

void DataGrid::setTableModel(TableModel *model)
{
    if (m_tableModel)
        disconnect(&m_tableModel->table(), nullptr, this, nullptr);
    m_tableModel = model;
    setModel(model);
    if (!model)
        return;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_following || !m_tableModel || m_tableModel->isReloading() || !current.isValid())
                    return;
                m_following = true;
                m_tableModel->selectRow(current.row());
                m_following = false;
            });
    connect(&model->table(), &Dataset::recordChanged, this, &DataGrid::showTableRecord);
    connect(model, &TableModel::reloaded, this, &DataGrid::showTableRecord);
    showTableRecord();
}

void DataGrid::showTableRecord()
{
    if (m_following || !m_tableModel)
        return;
    m_following = true;
    const int row = m_tableModel->currentRow();
    if (row >= 0)
        setCurrentIndex(m_tableModel->index(row, qMax(0, currentIndex().column())));
    else
        selectionModel()->clear();
    m_following = false;
}

TableModel *DataGrid::tableModel() const
{
    return m_tableModel;
}
