#pragma once

#include "platform/db/TableModel.h"

#include <QObject>
#include <QString>
#include <functional>

class DataGrid;
class Database;
class Table;

// A grid over a list the form works out into a scratch table of its connection (no other
// workstation sees it): rebuild() drops the old list, has it built anew and shows it from its first
// row; drop() removes it when the form closes. The list goes with a connection to the server that
// was lost: toldLost(), before a step on its row, says so, and the form makes it again.
class ScratchListGrid : public QObject
{
    Q_OBJECT
public:
    // highlighted: the column drawn on yellow, -1 for none.
    ScratchListGrid(Database &db, const QString &tableName, DataGrid *grid, QList<ModelColumn> columns,
                    int highlighted, QObject *parent);

    Table *table() const { return m_table; }
    // build makes the scratch table and fills it.
    void rebuild(const std::function<void()> &build);
    void drop();
    // The list has a current row.
    bool hasRow() const;
    // True when the list went with a lost connection: the user is told, and the form makes it again.
    bool toldLost();

private:
    Database *m_db;
    QString m_tableName;
    Table *m_table;
    DataGrid *m_grid;
    QList<ModelColumn> m_columns;
    TableModel *m_model = nullptr;
    quint64 m_builtOn = 0; // the connection the list was built on
};
