/*
 * Gives data sources a default copy of their current row, and implements the in-memory list, whose
 * field lookups go through recordValue and return an invalid value past the last row.
 */
#include "platform/report/ReportDataSource.h"

QVariantMap ReportDataSource::record() const
{
    QVariantMap map;
    if (eof())
        return map;
    for (const QString &name : fieldNames())
        map.insert(name, value(name));
    return map;
}

void RecordListDataSource::setRecords(QVector<QVariantMap> records)
{
    m_records = std::move(records);
    m_row = 0;
}

QVariant RecordListDataSource::value(const QString &field) const
{
    if (eof())
        return {};
    return recordValue(m_records[m_row], field);
}

QStringList RecordListDataSource::fieldNames() const
{
    // Taken from the first record alone, so a field that occurs only in later records is not
    // listed.
    return m_records.isEmpty() ? QStringList() : m_records.first().keys();
}

QVariantMap RecordListDataSource::record() const
{
    return eof() ? QVariantMap() : m_records[m_row];
}

QVariant recordValue(const QVariantMap &record, const QString &field)
{
    const auto it = record.constFind(field);
    if (it != record.constEnd())
        return it.value();
    // Keys are walked in sorted order: with both "NAAM" and "naam" present, a lookup of "Naam"
    // gives the value of "NAAM".
    for (auto i = record.constBegin(); i != record.constEnd(); ++i) {
        if (i.key().compare(field, Qt::CaseInsensitive) == 0)
            return i.value();
    }
    return {};
}
