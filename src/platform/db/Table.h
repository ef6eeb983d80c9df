#pragma once

#include "platform/db/Database.h"
#include "platform/db/Field.h"

#include <QPointer>
#include <functional>
#include <optional>

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A cursor over one table, in the manner of the old engine's table component: an active
// index, a key range, filters, a master link and a current record that is edited in a
// buffer. Rows are read a window at a time in index order; moving past the window reads
// the next window after the last key read, so no operation loads the whole table.
class Table : public Dataset
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class PostErrorAction { Fail, Abort, Retry };
    enum class FilterOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    using PostErrorHandler = std::function<PostErrorAction(Table &, const DatabaseError &)>;
    static constexpr int MaxPostRetries = 1000;
    static constexpr int WindowSize = 64;
    static constexpr int MaxWindowSize = 1024;

    Table(Database &db, const QString &tableName, QObject *parent = nullptr);
    ~Table() override;

    Database &database() const { return *m_db; }
    QString tableName() const { return m_tableName; }
    void setTableName(const QString &name); // only while closed
    // Restricts the component to these fields: others cannot be read or written through it.
    void setFieldList(const QStringList &fields);

    // Rows read at once when the cursor starts over (open, first, a new range or filter): what
    // the consumer shows, so a grid or look-up sets it to its visible rows + 1 (the extra row
    // tells whether more follow). Runs of Next or Prior read ever larger windows regardless.
    void setWindowSize(int rows);
    int windowSize() const { return m_windowSize; }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    void refresh();
    State state() const { return m_state; }

    // Active index: a named secondary index, or the primary key ("" or no fields).
    void setIndexName(const QString &name);
    QString indexName() const { return m_indexName; }
    void setIndexFields(const QStringList &fields);
    QStringList indexFields() const;

    // Range on the active index; a shorter list is a partial key.
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    void addFilter(const QString &field, FilterOp op, const QVariant &value);
    // Rows whose text starts with prefix; '%', '_' and '\' in it are plain characters.
    void setPrefixFilter(const QString &field, const QString &prefix, bool caseInsensitive = true);
    // Rows whose text holds text anywhere; '%', '_' and '\' in it are plain characters. Several on
    // one field must all hold. An empty text keeps the rows whose field is not empty.
    void addContainsFilter(const QString &field, const QString &text, bool caseInsensitive = true);
    // Drops the filters on that field (compare, prefix and contains); the others stay.
    void removeFilters(const QString &field);
    // In place of every filter: the rows whose fields start with these prefixes ({field, prefix}
    // pairs; none: every row), read once; with an index name, in that index's order from now on.
    void setPrefixFilters(const QList<QPair<QString, QString>> &prefixes, bool caseInsensitive = true,
                          const QString &indexName = QString());
    void clearFilters();
    // Detail rows follow the master's current record: {detail field, master field} pairs.
    void setMasterLink(Table *master, const QList<QPair<QString, QString>> &links);
    void clearMasterLink();

    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // returns the distance moved
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    int recordCount();

    bool findKey(const QVariantList &values);
    void findNearest(const QVariantList &values);
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {})
    {
        return locate(QStringList{field}, QVariantList{value}, options);
    }

    void insert();
    void append() { insert(); }
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void emptyTable(); // every row of the table, whatever the range

    // May answer Retry (after changing the record), Abort (silent stop) or Fail (raise).
    void setOnPostError(PostErrorHandler handler) { m_onPostError = std::move(handler); }

    // Dataset
    int fieldCount() const override { return m_visibleCount; }
    const FieldDef &fieldDef(int index) const override;
    int findField(const QString &name) const override;
    QVariant fieldValue(int index) const override;
    void setFieldValue(int index, const QVariant &value) override;

    // For the item model: rows in index order (the first fieldCount() columns are the fields).
    QList<SqlRow> fetchRows(const SqlRow *after, int limit);
    // The rows just before that one, in index order (the nearest last).
    QList<SqlRow> fetchRowsBefore(const SqlRow &before, int limit);
    // The rows read last when they start at the first row in index order (after first(), a
    // narrowing, a new range), so a view shows them without reading them again; atEnd tells
    // whether they are all the rows there are.
    const QList<SqlRow> *firstWindow(bool &atEnd) const;
    // Changes whenever the columns read (or their order) change: what a view found by field name
    // holds until then.
    int columnsVersion() const { return m_columnsVersion; }
    // While a narrowing, a new order or range or a moved master reads the first rows again; the
    // rows follow with dataReset() right after, so a view that follows the current record can wait.
    bool isStartingOver() const { return m_startingOver; }
    std::optional<SqlRow> currentRow() const;
    bool gotoRow(const SqlRow &row);
    bool sameRecord(const SqlRow &a, const SqlRow &b) const;

private:
    struct Column {
        FieldDef def;
        bool visible = true;
        int foldOf = -1; // the folded copy of that column, computed by the engine
    };
    struct OrderColumn {
        int column;
        bool nullable;
    };
    struct Filter {
        int column;
        FilterOp op;
        QVariant value;
    };
    struct PrefixFilter {
        int column;
        QString prefix;
        bool caseInsensitive;
        bool anywhere = false; // a contains filter
    };
    struct Sql {
        QString text;
        QVariantList params;
        void add(const Sql &other, const QString &joiner = QStringLiteral(" AND "));
    };

    void requireActive() const;
    int filterColumn(const QString &field); // the column a filter on that field works on
    void checkBrowseMode();
    void requireDef();
    void prepareColumns();
    void buildColumns();
    void buildOrder();
    int ensureColumn(const QString &name);
    QString expr(const OrderColumn &oc) const;
    QString selectList() const;
    // withText false gives the parameters alone, for a statement text taken from the cache.
    Sql baseCondition(bool withText = true) const;
    QByteArray baseShape() const; // what the text of baseCondition() depends on
    SqlRow rangeKey(const QVariantList &values) const;
    Sql beyond(bool forward, const SqlRow &values, int i, int n, bool strict, bool withText = true) const;
    Sql keyCondition(const SqlRow &row) const;
    QString orderBy(bool descending) const;
    Sql selectSql(const Sql &extra, bool descending, int limit) const;
    QList<SqlRow> runSelect(const Sql &sql, Database::WindowPlan plan = Database::WindowPlan::ServerChooses);
    QList<SqlRow> query(const Sql &where, bool descending, int limit);
    Sql equalPrefix(const SqlRow &values, int length) const;
    QList<SqlRow> fetchKeyset(const SqlRow &values, bool forward, bool strict, int limit);
    QList<SqlRow> fetchForward(const SqlRow *from, bool strict, int limit);
    QList<SqlRow> fetchBackward(const SqlRow *from, bool strict, int limit);
    SqlRow orderValues(const SqlRow &row) const;
    void loadFrom(const SqlRow &orderKey, int prefixLength = -1);
    int grownWindow(int &run);
    void setWindow(QList<SqlRow> rows, int pos, bool atStart, bool atEnd);
    void reloadAround(const SqlRow &row);
    // The first row the condition finds becomes the window; false when there is none.
    bool reloadAtFirst(const Sql &where);
    void reorderOn(const std::optional<SqlRow> &current);
    std::optional<SqlRow> rowByKey(const SqlRow &row);
    void doPost();
    void afterChange();
    void startOver();
    void masterMoved();
    void setState(State s);
    QVariant convertIn(const FieldDef &def, const QVariant &value) const;
    QVariant orderValueIn(int orderIndex, const QVariant &value) const;
    int foldedColumn(int column) const; // -1 when the column has no folded copy
    QString comparedColumn(int column, bool caseInsensitive) const;
    Sql textCondition(int column, const QString &text, bool caseInsensitive, bool prefix,
                      bool withText = true) const;
    Sql containsCondition(int column, const QString &text, bool caseInsensitive, bool withText) const;
    void columnsChanged();
    void refreshFolded(SqlRow &row) const;

    Database *m_db;
    QString m_tableName;
    QStringList m_fieldList;
    TableDef m_def;
    QVector<Column> m_cols;
    int m_columnsVersion = 0;
    bool m_startingOver = false;
    int m_visibleCount = 0;
    QVector<int> m_keyColumns;
    QString m_indexName;
    QStringList m_indexFieldNames;
    QVector<OrderColumn> m_order;
    int m_indexLength = 0; // order columns that belong to the active index itself

    std::optional<QVariantList> m_rangeStart, m_rangeEnd;
    QVector<Filter> m_filters;
    QVector<PrefixFilter> m_prefixFilters;
    QPointer<Table> m_master;
    QList<QPair<QString, QString>> m_masterLinkFields;
    QVector<QPair<int, QString>> m_masterLinks;
    QMetaObject::Connection m_masterConnection;

    QList<SqlRow> m_rows;
    int m_pos = -1;
    bool m_atStart = false, m_atEnd = false;
    bool m_bof = true, m_eof = true;
    int m_forwardRun = 0, m_backwardRun = 0;
    int m_windowSize = WindowSize;

    // Statement texts that depend only on the columns and the order: built once per shape.
    mutable QString m_selectList;
    mutable QString m_orderBy[2];
    QHash<QByteArray, QString> m_selectTexts;

    State m_state = State::Inactive;
    SqlRow m_buffer;
    SqlRow m_original;
    QVector<bool> m_modified;
    PostErrorHandler m_onPostError;
    QHash<QByteArray, QString> m_insertSql;
};
