#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

// What a report reads its rows from: a Table, a Query or a list of records.
// Field names are matched without regard to case, as the tables' own field access does.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString &field) const = 0;
    virtual QStringList fieldNames() const = 0;
    // The current row as a whole; the report keeps it, e.g. for the group footer of the row before.
    virtual QVariantMap record() const;
    // Number of rows when known (for progress); -1 otherwise.
    virtual int recordCount() const { return -1; }
};

// A list of records in memory.
class RecordListDataSource : public ReportDataSource
{
public:
    RecordListDataSource() = default;
    explicit RecordListDataSource(QVector<QVariantMap> records) : m_records(std::move(records)) {}

    void setRecords(QVector<QVariantMap> records);
    const QVector<QVariantMap> &records() const { return m_records; }

    void first() override { m_row = 0; }
    void next() override
    {
        if (m_row < m_records.size())
            ++m_row;
    }
    bool eof() const override { return m_row >= m_records.size(); }
    QVariant value(const QString &field) const override;
    QStringList fieldNames() const override;
    QVariantMap record() const override;
    int recordCount() const override { return static_cast<int>(m_records.size()); }

private:
    QVector<QVariantMap> m_records;
    qsizetype m_row = 0;
};

// A value of a record by field name: exact first, then ignoring case.
QVariant recordValue(const QVariantMap &record, const QString &field);
