#pragma once

#include "platform/db/RowWindowModel.h"
#include "platform/db/Table.h"

#include <QHash>

struct ModelColumn {
    QString field;
    QString label;         // empty: the field name
    QString displayFormat; // empty: the field's own format
};

// Item model over a Table for grids: rows are read in index order as the view scrolls. It holds
// the table's first rows, or a window around a record it was brought to (bringCurrentRow), and
// reads on from either end.
class TableModel : public RowWindowModel
{
    Q_OBJECT
public:
    static constexpr int FetchSize = 64;

    explicit TableModel(Table &table, QList<ModelColumn> columns = {}, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    bool canFetchBefore() const override;
    int fetchBefore() override;

    Table &table() const { return *m_table; }
    // Reads the rows again. With the same columns the rows change in place (removed, inserted,
    // changed), so views keep their header and layout; reloaded() follows either way.
    void reload();
    bool isReloading() const { return m_reloading; }
    // Makes a look-up column of that column: its field's value is the key of a row of lookupTable
    // (found with findKey on its active index), and the column shows that row's resultField, or
    // nothing when no row has the key. The table is the caller's, open while the model shows.
    void setLookup(int column, Table *lookupTable, const QString &resultField);
    int currentRow() const;  // the table's current record among the loaded rows; -1 when not loaded
    // The table's current record among the rows, read when it is not among those held: the next
    // or previous window when it lies just past them, else a window either side of it found by its
    // key, whatever the rows between. -1 when the table has no current record.
    int bringCurrentRow();
    bool selectRow(int row); // makes that row the table's current record

signals:
    void reloaded();

private:
    struct Resolved {
        int field;
        QString label;
        FieldDef def;
    };
    QVector<Resolved> resolve() const;
    // The rows held from now on; more and less: rows follow after them and come before them.
    void setRows(QList<SqlRow> rows, bool more, bool less);
    static bool sameRow(const SqlRow &a, const SqlRow &b);
    struct Lookup {
        Table *table = nullptr;
        QString resultField;
    };
    QString lookedUp(int column, const QVariant &key) const;

    Table *m_table;
    QList<ModelColumn> m_columns;
    QVector<Resolved> m_resolved;
    int m_resolvedVersion = -1; // the table's columnsVersion() that m_resolved was found for
    QList<SqlRow> m_rows;
    bool m_more = false;
    bool m_less = false;
    bool m_reloading = false;
    QHash<int, Lookup> m_lookups;
    // Look-up texts found since the last reload, per column and key.
    mutable QHash<QPair<int, QString>, QString> m_lookedUp;
};
