#include "Query.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

Query::Query(Database &db, QObject *parent) : Dataset(parent), m_db(&db) {}

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    clearBindings();
}

void Query::bindValue(const QString &name, const QVariant &value)
{
    const QString key = name.startsWith(u':') ? name : u':' + name;
    for (auto &[n, v] : m_named)
        if (n == key) {
            v = value;
            return;
        }
    m_named.append({key, value});
}

void Query::addBindValue(const QVariant &value)
{
    m_positional.append(value);
}

void Query::clearBindings()
{
    m_named.clear();
    m_positional.clear();
}

namespace
{
QVariant bindable(const Database &db, const QVariant &v)
{
    if (v.isNull())
        return v;
    // A moment as the local wall-clock time, as the table layer stores it on both engines.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (db.isPostgres())
        return v;
    switch (v.metaType().id()) { // stored as text on SQLite, as the table layer writes them
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

FieldType typeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Number;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::Timestamp;
    case QMetaType::Bool:
        return FieldType::Logical;
    default:
        return FieldType::Memo;
    }
}
} // namespace

QSqlQuery Query::prepareStatement()
{
    QSqlQuery q(m_db->connection());
    q.setForwardOnly(true);
    if (!q.prepare(m_sql))
        m_db->raise(q.lastError());
    for (const auto &[name, value] : m_named)
        q.bindValue(name, bindable(*m_db, value));
    for (int i = 0; i < m_positional.size(); ++i)
        q.bindValue(i, bindable(*m_db, m_positional[i]));
    return q;
}

void Query::open()
{
    close();
    QSqlQuery q = prepareStatement();
    if (!q.exec())
        m_db->raise(q.lastError());
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c)
        m_defs.append({record.fieldName(c), typeOf(record.field(c).metaType()), 0, {}});
    while (q.next()) {
        SqlRow row(record.count());
        for (int c = 0; c < record.count(); ++c)
            row[c] = q.value(c);
        m_rows.append(row);
    }
    q.finish();
    m_active = true;
    emit stateChanged();
    first();
    emit dataReset();
}

int Query::exec()
{
    close();
    QSqlQuery q = prepareStatement();
    if (!q.exec())
        m_db->raise(q.lastError());
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void Query::close()
{
    if (!m_active)
        return;
    m_active = false;
    m_rows.clear();
    m_defs.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    emit stateChanged();
    emit dataReset();
}

void Query::first()
{
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit recordChanged();
}

void Query::last()
{
    m_pos = m_rows.size() - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    emit recordChanged();
}

void Query::next()
{
    if (m_pos + 1 >= m_rows.size()) {
        m_eof = true;
        return;
    }
    ++m_pos;
    m_bof = m_eof = false;
    emit recordChanged();
}

void Query::prior()
{
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    --m_pos;
    m_bof = m_eof = false;
    emit recordChanged();
}

int Query::findField(const QString &name) const
{
    for (int i = 0; i < m_defs.size(); ++i)
        if (m_defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::fieldValue(int index) const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return m_rows[m_pos].value(index);
}

void Query::setFieldValue(int, const QVariant &)
{
    throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}
