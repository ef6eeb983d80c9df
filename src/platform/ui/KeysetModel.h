#pragma once

#include "platform/db/Database.h"
#include "platform/db/RowWindowModel.h"

#include <QBrush>
#include <QList>
#include <QStringList>
#include <functional>

// An ordered selection for a grid, read a window at a time: a list over a growing table that
// joins other tables or shows values worked out per row, which no Table gives. The order's terms
// together tell every row apart (the last is a key), so each window starts right after the last
// row held or ends right before the first, one range of the order: opening the list at its start,
// at its end or anywhere between costs the same whatever its size.
class KeysetModel : public RowWindowModel
{
    Q_OBJECT
public:
    static constexpr int WindowRows = 64;

    struct OrderTerm {
        QString expression;
        bool nullable = false; // NULL sorts first, on both engines
    };
    struct Selection {
        // The expressions selected: a row holds their values in this order, then the order's.
        QStringList columns;
        QString from;        // the tables and their joins
        QString where;       // which rows the list holds; empty: all
        QVariantList params; // the values bound in where
        QList<OrderTerm> order;
    };
    struct Column {
        QString heading;
        bool rightAligned = false;
        QBrush foreground = {}; // none: the grid's own
    };
    // The texts a row shows, a column each, from its values.
    using Texts = std::function<QStringList(const SqlRow &)>;

    KeysetModel(Database &db, Selection selection, QList<Column> columns, Texts texts,
                QObject *parent = nullptr);

    // The first window of the list; the last one.
    void readFirst();
    void readLast();
    // The rows from the first one whose leading order values (as many as given) come at or after
    // these, with a window before it; returns that row. When no row does: the last rows, and -1.
    int readFrom(const QVariantList &orderValues);

    // A row's values: the columns selected, then the order's terms.
    const SqlRow &values(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    bool canFetchBefore() const override;
    int fetchBefore() override;

private:
    struct Sql {
        QString text;
        QVariantList params;
    };
    Sql past(const SqlRow &values, int term, int terms, bool forward, bool strict) const;
    // The rows after (forward) or before the order values given, at them too unless strict.
    Sql beyond(const SqlRow &values, bool forward, bool strict) const;
    SqlRow orderOf(const SqlRow &row) const;
    // The rows the condition lets through, in order or against it, at most limit; always in
    // order.
    QList<SqlRow> read(const Sql &condition, bool descending, int limit) const;
    void replaceRows(QList<SqlRow> rows, bool less, bool more);
    QList<QStringList> textsOf(const QList<SqlRow> &rows) const;

    Database &m_db;
    Selection m_selection;
    QList<Column> m_columns;
    Texts m_texts;
    QList<SqlRow> m_rows;
    QList<QStringList> m_shown;
    bool m_less = false, m_more = false;
};
