#pragma once

#include "platform/db/Database.h"
#include "platform/db/Field.h"

#include <functional>
#include <optional>

// An SQL statement with bound parameters only (":name" or "?"); the result is navigated
// like a table. The result is read completely when the query opens, so no engine lock is
// held while a form works through it; with "?" alone it is read straight off the engine
// (Database::selectRows).
class Query : public Dataset
{
    Q_OBJECT
public:
    explicit Query(Database &db, QObject *parent = nullptr);

    void setSql(const QString &sql);
    // The tables whose field definitions type the result's columns (a column takes the type and
    // display format of the field of its name); by default the tables after FROM and JOIN.
    // Columns no table defines keep the driver's type.
    void setSourceTables(const QStringList &tables);
    QString sql() const { return m_sql; }
    void bindValue(const QString &name, const QVariant &value);
    void addBindValue(const QVariant &value);
    void clearBindings();

    void open(); // a statement that returns rows
    // As open(), but each row goes to `row` as it is read, typed as open() types it, and is not
    // kept (`row` may move it away): for a long result the caller holds in a form of its own. The
    // columns (fieldNames, fieldDef) are known from the first row on; the query holds no rows.
    void read(const std::function<void(SqlRow &)> &row);
    int exec();  // any other statement; returns the rows affected
    void close();
    bool isActive() const { return m_active; }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount() const { return m_rows.size(); }

    static QString quoteIdentifier(const QString &identifier)
    {
        return Database::quoteIdentifier(identifier);
    }

    int fieldCount() const override { return m_defs.size(); }
    const FieldDef &fieldDef(int index) const override { return m_defs.at(index); }
    int findField(const QString &name) const override;
    QVariant fieldValue(int index) const override;
    void setFieldValue(int index, const QVariant &value) override;

private:
    QSqlQuery prepareStatement();
    void runStatement(const std::function<void(SqlRow &)> &row);
    void readNamed(const std::function<void(const QSqlRecord &)> &describe,
                   const std::function<void(SqlRow &)> &row);
    std::optional<FieldDef> tableField(const QString &column) const;

    Database *m_db;
    QString m_sql;
    QStringList m_sourceTables;
    QList<QPair<QString, QVariant>> m_named;
    QVariantList m_positional;
    QVector<FieldDef> m_defs;
    QList<SqlRow> m_rows;
    int m_pos = -1;
    bool m_active = false;
    bool m_bof = true, m_eof = true;
};
