/*
 * Ties a scratch table, the table object reading it, and a grid together. The caller's function
 * fills the scratch table; rebuild() closes, builds and reopens around it and remembers the
 * connection's generation, which toldLost() later compares to find out whether the list still
 * exists.
 */
#include "stock/ScratchListGrid.h"

#include "platform/db/ConnectionLost.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompts.h"

#include <QStyledItemDelegate>

namespace
{
class HighlightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QBrush(Qt::yellow);
    }
};
} // namespace

ScratchListGrid::ScratchListGrid(Database &db, const QString &tableName, DataGrid *grid, QList<ModelColumn> columns,
                                 int highlighted, QObject *parent)
    : QObject(parent), m_db(&db), m_tableName(tableName), m_table(new Table(db, tableName, this)), m_grid(grid),
      m_columns(std::move(columns))
{
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A view does not own its delegates, so the grid is made the parent to have it deleted.
    if (highlighted >= 0)
        m_grid->setItemDelegateForColumn(highlighted, new HighlightDelegate(m_grid));
}

void ScratchListGrid::rebuild(const std::function<void()> &build)
{
    // Closed first, because build replaces the table underneath.
    m_table->close();
    build();
    // Read after build, so the number belongs to the connection on which the list was finished.
    m_builtOn = m_db->connectionGeneration();
    m_table->open();
    // Made once, at the first rebuild; later ones reopen the same Table object, which the model
    // keeps reading.
    if (!m_model) {
        m_model = new TableModel(*m_table, m_columns, this);
        m_grid->setTableModel(m_model);
    }
    m_table->first();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void ScratchListGrid::drop()
{
    m_table->close();
    try {
        m_db->dropScratchTable(m_tableName);
    } catch (const ConnectionLost &) {
        // The list went with the connection.
    }
}

bool ScratchListGrid::toldLost()
{
    // A closed table has no list to lose, so that gives false without a message.
    if (!m_table->isActive() || m_db->connectionGeneration() == m_builtOn)
        return false;
    Prompts::information(QStringLiteral("De verbinding met de databaseserver was verbroken; de lijst wordt "
                                        "opnieuw gemaakt. Kies de regel opnieuw."));
    return true;
}

bool ScratchListGrid::hasRow() const
{
    return m_table->isActive() && !m_table->isEmpty();
}
