#include "platform/db/Table.h"

#include "platform/db/DbValue.h"
#include "platform/db/LiveTables.h"
#include "platform/db/SqlName.h"

#include <QScopedValueRollback>
#include <algorithm>

void Table::Sql::add(const Sql &other, const QString &joiner)
{
    // Without text (parameters only) the parameters still count.
    if (!other.text.isEmpty())
        text = text.isEmpty() ? other.text : u'(' + text + u')' + joiner + u'(' + other.text + u')';
    params += other.params;
}

Table::Table(Database &db, const QString &tableName, QObject *parent)
    : Dataset(parent), m_db(&db), m_tableName(tableName)
{
    LiveTables::add(this);
}

Table::~Table()
{
    LiveTables::remove(this);
}

void Table::setTableName(const QString &name)
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_tableName = name;
}

void Table::setFieldList(const QStringList &fields)
{
    if (isActive())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_fieldList = fields;
}

void Table::requireActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::requireDef()
{
    const TableDef *def = m_db->tableDef(m_tableName);
    if (!def)
        throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(m_tableName));
    m_def = *def;
}

int Table::ensureColumn(const QString &name)
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    columnsChanged();
    if (name.compare(hiddenKeyName(), Qt::CaseInsensitive) == 0) {
        m_cols.append({FieldDef::integer(hiddenKeyName()), false});
        return m_cols.size() - 1;
    }
    const FieldDef *f = m_def.field(name);
    if (!f)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    m_cols.append({*f, false});
    return m_cols.size() - 1;
}

void Table::columnsChanged()
{
    ++m_columnsVersion;
    m_selectList.clear();
    m_orderBy[0].clear();
    m_orderBy[1].clear();
    m_selectTexts.clear();
}

void Table::buildColumns()
{
    columnsChanged();
    m_cols.clear();
    if (m_fieldList.isEmpty()) {
        for (const FieldDef &f : m_def.fields)
            m_cols.append({f, true});
    } else {
        for (const QString &name : m_fieldList) {
            const FieldDef *f = m_def.field(name);
            if (!f)
                throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
            m_cols.append({*f, true});
        }
    }
    m_visibleCount = m_cols.size();
    m_keyColumns.clear();
    if (m_def.primaryKey.isEmpty())
        m_keyColumns.append(ensureColumn(hiddenKeyName()));
    for (const QString &k : m_def.primaryKey)
        m_keyColumns.append(ensureColumn(k));
    const QStringList folded = foldedFields(m_def);
    if (!m_fieldList.isEmpty()) {
        // A component restricted to some fields reads those, the key, and the folded copies its
        // filters need; the order adds the fields of the index it is in and their copies
        // (buildOrder).
        for (int c = 0; c < m_visibleCount; ++c)
            if (folded.contains(m_cols[c].def.name, Qt::CaseInsensitive))
                m_cols.append({FieldDef::memo(foldedColumnName(m_cols[c].def.name)), false, c});
        return;
    }
    for (const IndexDef &ix : m_def.indexes)
        for (const QString &f : ix.fields)
            ensureColumn(f);
    for (const QString &f : folded) {
        const int source = ensureColumn(f);
        m_cols.append({FieldDef::memo(foldedColumnName(m_cols[source].def.name)), false, source});
    }
}

int Table::foldedColumn(int column) const
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].foldOf == column)
            return i;
    return -1;
}

void Table::refreshFolded(SqlRow &row) const
{
    for (int i = 0; i < m_cols.size() && i < row.size(); ++i)
        if (m_cols[i].foldOf >= 0)
            row[i] = row[m_cols[i].foldOf].isNull()
                         ? QVariant()
                         : QVariant(DbValue::fold(row[m_cols[i].foldOf].toString()));
}

// A value given for an order column, as that column holds it (folded for a folded column).
QVariant Table::orderValueIn(int orderIndex, const QVariant &value) const
{
    const Column &col = m_cols[m_order[orderIndex].column];
    if (col.foldOf < 0)
        return convertIn(col.def, value);
    const QVariant raw = convertIn(m_cols[col.foldOf].def, value);
    return raw.isNull() ? raw : QVariant(DbValue::fold(raw.toString()));
}

// The column as a text condition compares it: case- and accent-blind through the folded copy where
// the column has one (an index serves it), else by folding the column in the statement.
QString Table::comparedColumn(int column, bool caseInsensitive) const
{
    const QString e = q(m_cols[column].def.name);
    if (!caseInsensitive)
        return e;
    const int folded = foldedColumn(column);
    return folded >= 0 ? q(m_cols[folded].def.name) : m_db->foldSql(e);
}

// Equal to text, or starting with it.
Table::Sql Table::textCondition(int column, const QString &text, bool caseInsensitive, bool prefix,
                                bool withText) const
{
    const QString value = caseInsensitive ? DbValue::fold(text) : text;
    const QString e = withText ? comparedColumn(column, caseInsensitive) : QString();
    // A range instead of LIKE: the typed text is never a pattern, and the index serves it.
    if (prefix)
        return {withText ? QStringLiteral("%1 >= ? AND %1 < ?").arg(e) : QString(),
                {value, Database::prefixUpperBound(value)}};
    return {withText ? e + QStringLiteral(" = ?") : QString(), {value}};
}

// Holding text anywhere: a position search, not LIKE, so nothing typed is ever a pattern.
Table::Sql Table::containsCondition(int column, const QString &text, bool caseInsensitive,
                                    bool withText) const
{
    const QString e = withText ? comparedColumn(column, caseInsensitive) : QString();
    if (text.isEmpty())
        return {withText ? e + QStringLiteral(" <> ''") : QString(), {}};
    const QString position =
        m_db->isPostgres() ? QStringLiteral("strpos(%1, ?) > 0") : QStringLiteral("instr(%1, ?) > 0");
    return {withText ? position.arg(e) : QString(), {caseInsensitive ? DbValue::fold(text) : text}};
}

void Table::buildOrder()
{
    columnsChanged();
    m_order.clear();
    QStringList fields = m_indexFieldNames;
    bool ci = false;
    if (!m_indexName.isEmpty()) {
        const IndexDef *ix = m_def.index(m_indexName);
        if (!ix)
            throw DatabaseError(QStringLiteral("Index does not exist: %1").arg(m_indexName));
        fields = ix->fields;
        ci = ix->caseInsensitive;
    }
    for (const QString &f : fields) {
        const int c = ensureColumn(f);
        const bool isKey = m_keyColumns.contains(c);
        int folded = ci ? foldedColumn(c) : -1;
        if (ci && folded < 0 && foldedFields(m_def).contains(m_cols[c].def.name, Qt::CaseInsensitive)) {
            // A hidden order field of a restricted component: its copy is read from now on.
            m_cols.append({FieldDef::memo(foldedColumnName(m_cols[c].def.name)), false, c});
            ++m_columnsVersion;
            folded = m_cols.size() - 1;
        }
        m_order.append({folded >= 0 ? folded : c, !isKey || folded >= 0});
    }
    m_indexLength = m_order.size();
    for (int c : m_keyColumns) {
        bool present = false;
        for (const OrderColumn &oc : m_order)
            present = present || oc.column == c;
        if (!present)
            m_order.append({c, false});
    }
    if (m_indexLength == 0)
        m_indexLength = m_keyColumns.size();
}

void Table::prepareColumns()
{
    requireDef();
    m_insertSql.clear();
    buildColumns();
    m_masterLinks.clear();
    for (const auto &[detailField, masterField] : m_masterLinkFields)
        m_masterLinks.append({ensureColumn(detailField), masterField});
    buildOrder();
}

void Table::setWindowSize(int rows)
{
    m_windowSize = std::clamp(rows, 2, MaxWindowSize);
}

void Table::open()
{
    if (isActive())
        return;
    requireDef();
    if (!m_db->tableExists(m_def.name))
        throw DatabaseError(QStringLiteral("Table does not exist: %1").arg(m_def.name));
    prepareColumns();
    m_state = State::Browse;
    first();
    emit stateChanged();
}

void Table::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    emit stateChanged();
    emit dataReset();
}

void Table::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

const FieldDef &Table::fieldDef(int index) const
{
    return m_cols.at(index).def;
}

int Table::findField(const QString &name) const
{
    for (int i = 0; i < m_visibleCount; ++i)
        if (m_cols[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Table::fieldValue(int index) const
{
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(index);
    if (m_pos >= 0 && m_pos < m_rows.size())
        return m_rows[m_pos].value(index);
    return {};
}

QVariant Table::convertIn(const FieldDef &def, const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (def.type == FieldType::String) {
        QString s = value.metaType().id() == QMetaType::Double
                        ? Field::formatValue(FieldDef::number(QString()), value, false)
                        : value.toString();
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size); // the old engine cut text to the field's size
        return s;
    }
    return Database::fromDb(def, value);
}

void Table::setFieldValue(int index, const QVariant &value)
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    m_buffer[index] = convertIn(m_cols[index].def, value);
    m_modified[index] = true;
    emit fieldChanged(index);
}

// ---- SQL building ------------------------------------------------------------------------

QString Table::expr(const OrderColumn &oc) const
{
    return q(m_cols[oc.column].def.name);
}

QString Table::selectList() const
{
    if (m_selectList.isEmpty()) {
        QStringList cols;
        for (const Column &c : m_cols)
            cols << q(c.def.name);
        m_selectList = cols.join(u", ");
    }
    return m_selectList;
}

QString Table::orderBy(bool descending) const
{
    QString &cached = m_orderBy[descending ? 1 : 0];
    if (cached.isEmpty()) {
        QStringList parts;
        for (const OrderColumn &oc : m_order) {
            QString p = expr(oc) + (descending ? QStringLiteral(" DESC") : QString());
            if (m_db->isPostgres() && oc.nullable)
                p += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            parts << p;
        }
        cached = parts.join(u", ");
    }
    return cached;
}

// Rows whose order columns [i, n) come after the given values going forward, or before them going
// back (at them too unless strict). NULL sorts first, as in the old engine.
Table::Sql Table::beyond(bool forward, const SqlRow &values, int i, int n, bool strict, bool withText) const
{
    if (i >= n)
        return {withText ? (strict ? QStringLiteral("1=0") : QStringLiteral("1=1")) : QString(), {}};
    const OrderColumn &oc = m_order[i];
    const QString e = withText ? expr(oc) : QString();
    const FieldDef &def = m_cols[oc.column].def;
    const QVariant &v = values[i];
    if (v.isNull()) {
        Sql rest = beyond(forward, values, i + 1, n, strict, withText);
        if (withText)
            rest.text =
                (forward ? QStringLiteral("%1 IS NOT NULL OR (%2)") : QStringLiteral("%1 IS NULL AND (%2)"))
                    .arg(e, rest.text);
        return rest;
    }
    const QVariant bound = m_db->toDb(def, v);
    // Going back, a NULL comes before every value.
    const QString nulls =
        withText && !forward && oc.nullable ? e + QStringLiteral(" IS NULL OR ") : QString();
    const auto past = [forward](bool orAt) {
        return QLatin1String(forward ? (orAt ? " >= ?" : " > ?") : (orAt ? " <= ?" : " < ?"));
    };
    if (i == n - 1)
        return {withText ? nulls + e + past(!strict) : QString(), {bound}};
    Sql rest = beyond(forward, values, i + 1, n, strict, withText);
    return {withText ? QStringLiteral("%1%2%3 OR (%2 = ? AND (%4))").arg(nulls, e, past(false), rest.text)
                     : QString(),
            QVariantList{bound, bound} + rest.params};
}

SqlRow Table::rangeKey(const QVariantList &values) const
{
    const int n = std::min<int>(values.size(), m_indexLength);
    SqlRow row(n);
    for (int i = 0; i < n; ++i)
        row[i] = orderValueIn(i, values[i]);
    return row;
}

Table::Sql Table::baseCondition(bool withText) const
{
    Sql where;
    const QString none;
    if (m_rangeStart && !m_rangeStart->isEmpty()) {
        const SqlRow start = rangeKey(*m_rangeStart);
        if (!start[0].isNull())
            where.add({withText ? expr(m_order[0]) + QStringLiteral(" >= ?") : none,
                       {m_db->toDb(m_cols[m_order[0].column].def, start[0])}});
        where.add(beyond(true, start, 0, start.size(), false, withText));
    }
    if (m_rangeEnd && !m_rangeEnd->isEmpty()) {
        const SqlRow end = rangeKey(*m_rangeEnd);
        if (!end[0].isNull() && m_rangeStart && !m_rangeStart->isEmpty() && !m_rangeStart->first().isNull())
            where.add({withText ? expr(m_order[0]) + QStringLiteral(" <= ?") : none,
                       {m_db->toDb(m_cols[m_order[0].column].def, end[0])}});
        where.add(beyond(false, end, 0, end.size(), false, withText));
    }
    for (const Filter &f : m_filters) {
        const FieldDef &def = m_cols[f.column].def;
        const QString e = withText ? q(def.name) : none;
        if (f.value.isNull()) {
            if (!withText)
                continue;
            if (f.op == FilterOp::Equal)
                where.add({e + QStringLiteral(" IS NULL"), {}});
            else if (f.op == FilterOp::NotEqual)
                where.add({e + QStringLiteral(" IS NOT NULL"), {}});
            else
                where.add({QStringLiteral("1=0"), {}});
            continue;
        }
        static const char *ops[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
        where.add({withText ? e + QLatin1String(ops[static_cast<int>(f.op)]) : none,
                   {m_db->toDb(def, convertIn(def, f.value))}});
    }
    for (const PrefixFilter &p : m_prefixFilters) {
        if (p.anywhere) {
            where.add(containsCondition(p.column, p.prefix, p.caseInsensitive, withText));
            continue;
        }
        if (p.prefix.isEmpty())
            continue;
        where.add(textCondition(p.column, p.prefix, p.caseInsensitive, true, withText));
    }
    if (!m_masterLinks.isEmpty()) {
        Table *master = m_master.data();
        const bool hasRecord =
            master && master->isActive() && (master->state() == State::Insert || master->m_pos >= 0);
        if (!hasRecord) {
            if (withText)
                where.add({QStringLiteral("1=0"), {}});
        } else {
            for (const auto &[column, masterField] : m_masterLinks) {
                const FieldDef &def = m_cols[column].def;
                const QVariant v = master->field(masterField).value();
                if (v.isNull()) {
                    if (withText)
                        where.add({q(def.name) + QStringLiteral(" IS NULL"), {}});
                } else {
                    where.add({withText ? q(def.name) + QStringLiteral(" = ?") : none,
                               {m_db->toDb(def, convertIn(def, v))}});
                }
            }
        }
    }
    return where;
}

// Everything baseCondition()'s text depends on besides the columns and the order: which parts
// are present and which values are NULL.
QByteArray Table::baseShape() const
{
    QByteArray shape;
    auto nulls = [&shape](const SqlRow &row) {
        for (const QVariant &v : row)
            shape += v.isNull() ? '0' : '1';
    };
    if (m_rangeStart && !m_rangeStart->isEmpty()) {
        shape += 'S';
        nulls(rangeKey(*m_rangeStart));
    }
    if (m_rangeEnd && !m_rangeEnd->isEmpty()) {
        shape += m_rangeStart && !m_rangeStart->isEmpty() && !m_rangeStart->first().isNull() ? 'E' : 'e';
        nulls(rangeKey(*m_rangeEnd));
    }
    for (const Filter &f : m_filters) {
        shape += 'F' + QByteArray::number(f.column) + char('a' + static_cast<int>(f.op));
        shape += f.value.isNull() ? '0' : '1';
    }
    for (const PrefixFilter &p : m_prefixFilters)
        if (p.anywhere)
            shape += (p.prefix.isEmpty() ? 'n' : 'C') + QByteArray::number(p.column) +
                     (p.caseInsensitive ? 'i' : 's');
        else if (!p.prefix.isEmpty())
            shape += 'P' + QByteArray::number(p.column) + (p.caseInsensitive ? 'i' : 's');
    if (!m_masterLinks.isEmpty()) {
        Table *master = m_master.data();
        const bool hasRecord =
            master && master->isActive() && (master->state() == State::Insert || master->m_pos >= 0);
        shape += hasRecord ? 'M' : 'm';
        if (hasRecord)
            for (const auto &link : m_masterLinks)
                shape += master->field(link.second).value().isNull() ? '0' : '1';
    }
    return shape;
}

Table::Sql Table::selectSql(const Sql &extra, bool descending, int limit) const
{
    Sql where = baseCondition();
    where.add(extra);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), q(m_def.name));
    if (!where.text.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    sql += QStringLiteral(" ORDER BY ") + orderBy(descending);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return {sql, where.params};
}

QList<SqlRow> Table::runSelect(const Sql &sql)
{
    QList<SqlRow> rows = m_db->selectWindow(sql.text, sql.params);
    for (SqlRow &row : rows)
        for (int c = 0; c < row.size(); ++c)
            if (!DbValue::hasProgramType(m_cols[c].def, row[c]))
                row[c] = DbValue::fromDb(m_cols[c].def, row[c]);
    return rows;
}

QList<SqlRow> Table::query(const Sql &extra, bool descending, int limit)
{
    if (!extra.text.isEmpty())
        return runSelect(selectSql(extra, descending, limit));
    // Narrowing and starting over: the same statement text for every value typed or set.
    QByteArray shape = baseShape();
    shape += descending ? 'D' : 'A';
    shape += QByteArray::number(limit);
    const auto cached = m_selectTexts.constFind(shape);
    if (cached != m_selectTexts.constEnd())
        return runSelect({*cached, baseCondition(false).params});
    const Sql sql = selectSql({}, descending, limit);
    if (m_selectTexts.size() >= 64)
        m_selectTexts.clear();
    m_selectTexts.insert(shape, sql.text);
    return runSelect(sql);
}

SqlRow Table::orderValues(const SqlRow &row) const
{
    SqlRow values(m_order.size());
    for (int i = 0; i < m_order.size(); ++i)
        values[i] = row.value(m_order[i].column);
    return values;
}

Table::Sql Table::equalPrefix(const SqlRow &values, int length) const
{
    Sql where;
    for (int j = 0; j < length; ++j) {
        const OrderColumn &oc = m_order[j];
        if (values[j].isNull())
            where.add({expr(oc) + QStringLiteral(" IS NULL"), {}});
        else
            where.add({expr(oc) + QStringLiteral(" = ?"), {m_db->toDb(m_cols[oc.column].def, values[j])}});
    }
    return where;
}

// The rows after (or before) a key, in index order. The key's neighbours are split into
// levels: equal on the first i order columns and beyond the key on column i. Each level is
// one range of the index, so a window costs a few index seeks wherever it starts, also in
// the middle of a long run of equal leading values; NULL sorts first, as in the old engine.
QList<SqlRow> Table::fetchKeyset(const SqlRow &values, bool forward, bool strict, int limit)
{
    const int n = values.size();
    QList<Sql> arms;
    if (!strict)
        arms << equalPrefix(values, n);
    for (int i = n - 1; i >= 0; --i) {
        const OrderColumn &oc = m_order[i];
        const QString e = expr(oc);
        const QVariant &v = values[i];
        if (forward) {
            Sql level = equalPrefix(values, i);
            if (v.isNull())
                level.add({e + QStringLiteral(" IS NOT NULL"), {}});
            else
                level.add({e + QStringLiteral(" > ?"), {m_db->toDb(m_cols[oc.column].def, v)}});
            arms << level;
        } else if (!v.isNull()) {
            Sql level = equalPrefix(values, i);
            level.add({e + QStringLiteral(" < ?"), {m_db->toDb(m_cols[oc.column].def, v)}});
            arms << level;
            if (oc.nullable) {
                Sql nulls = equalPrefix(values, i);
                nulls.add({e + QStringLiteral(" IS NULL"), {}});
                arms << nulls;
            }
        }
    }
    if (arms.isEmpty())
        return {};
    if (arms.size() == 1)
        return query(arms.first(), !forward, limit);
    Sql all;
    for (int i = 0; i < arms.size(); ++i) {
        const Sql arm = selectSql(arms[i], !forward, limit);
        all.text += (i ? QStringLiteral(" UNION ALL ") : QString()) +
                    QStringLiteral("SELECT * FROM (%1) AS a%2").arg(arm.text).arg(i);
        all.params += arm.params;
    }
    all.text = QStringLiteral("SELECT * FROM (%1) AS w ORDER BY %2 LIMIT %3")
                   .arg(all.text, orderBy(!forward))
                   .arg(limit);
    return runSelect(all);
}

QList<SqlRow> Table::fetchForward(const SqlRow *from, bool strict, int limit)
{
    if (!from)
        return query({}, false, limit);
    return fetchKeyset(*from, true, strict, limit);
}

QList<SqlRow> Table::fetchBackward(const SqlRow *from, bool strict, int limit)
{
    QList<SqlRow> rows = from ? fetchKeyset(*from, false, strict, limit) : query({}, true, limit);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// ---- navigation --------------------------------------------------------------------------

// A long run of Next (or Prior) reads ever larger windows, up to MaxWindowSize rows, so that
// walking a large table costs few statements; any jump starts small again.
int Table::grownWindow(int &run)
{
    const int size = std::min(WindowSize << std::min(run, 8), MaxWindowSize);
    ++run;
    return size;
}

void Table::setWindow(QList<SqlRow> rows, int pos, bool atStart, bool atEnd)
{
    m_forwardRun = m_backwardRun = 0;
    m_rows = std::move(rows);
    m_pos = m_rows.isEmpty() ? -1 : pos;
    m_atStart = atStart;
    m_atEnd = atEnd;
}

// Leaving the record posts it when a field was changed and drops an untouched one, as
// the old engine did before every move.
void Table::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end())
        post();
    else
        cancel();
}

void Table::first()
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    QList<SqlRow> rows = fetchForward(nullptr, false, m_windowSize);
    const bool atEnd = rows.size() < m_windowSize;
    setWindow(std::move(rows), 0, true, atEnd);
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit recordChanged();
}

void Table::last()
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    QList<SqlRow> rows = fetchBackward(nullptr, false, m_windowSize);
    const bool atStart = rows.size() < m_windowSize;
    const int pos = rows.size() - 1;
    setWindow(std::move(rows), pos, atStart, true);
    m_eof = true;
    m_bof = m_rows.isEmpty();
    emit recordChanged();
}

void Table::next()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    if (m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    if (m_pos + 1 < m_rows.size()) {
        ++m_pos;
    } else if (m_atEnd) {
        m_eof = true;
        return;
    } else {
        const SqlRow key = orderValues(m_rows.last());
        const int size = grownWindow(m_forwardRun);
        QList<SqlRow> rows = fetchForward(&key, true, size);
        if (rows.isEmpty()) {
            m_atEnd = true;
            m_eof = true;
            return;
        }
        const bool atEnd = rows.size() < size;
        const int run = m_forwardRun;
        setWindow(std::move(rows), 0, false, atEnd);
        m_forwardRun = run;
    }
    m_bof = m_eof = false;
    emit recordChanged();
}

void Table::prior()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    if (m_rows.isEmpty()) {
        m_bof = true;
        return;
    }
    if (m_pos > 0) {
        --m_pos;
    } else if (m_atStart) {
        m_bof = true;
        return;
    } else {
        const SqlRow key = orderValues(m_rows.first());
        const int size = grownWindow(m_backwardRun);
        QList<SqlRow> rows = fetchBackward(&key, true, size);
        if (rows.isEmpty()) {
            m_atStart = true;
            m_bof = true;
            return;
        }
        const bool atStart = rows.size() < size;
        const int pos = rows.size() - 1;
        const int run = m_backwardRun;
        setWindow(std::move(rows), pos, atStart, false);
        m_backwardRun = run;
    }
    m_bof = m_eof = false;
    emit recordChanged();
}

int Table::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !m_eof) {
        next();
        if (!m_eof)
            ++moved, --distance;
    }
    while (distance < 0 && !m_bof) {
        prior();
        if (!m_bof)
            --moved, ++distance;
    }
    return moved;
}

bool Table::isEmpty() const
{
    if (m_state == State::Insert)
        return false;
    return m_rows.isEmpty();
}

int Table::recordCount()
{
    requireActive();
    const Sql where = baseCondition();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(m_def.name));
    if (!where.text.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    return m_db->selectValue(sql, where.params).toInt();
}

void Table::loadFrom(const SqlRow &orderKey, int)
{
    QList<SqlRow> rows = fetchForward(&orderKey, false, m_windowSize);
    if (rows.isEmpty()) {
        last();
        return;
    }
    const bool atEnd = rows.size() < m_windowSize;
    setWindow(std::move(rows), 0, false, atEnd);
    m_bof = m_eof = false;
    emit recordChanged();
}

bool Table::reloadAtFirst(const Sql &where)
{
    const QList<SqlRow> rows = query(where, false, 1);
    if (rows.isEmpty())
        return false;
    reloadAround(rows.first());
    return true;
}

void Table::reloadAround(const SqlRow &row)
{
    // The found row alone is the window: moving from it reads the next window from its key.
    setWindow({row}, 0, false, false);
    m_bof = m_eof = false;
    emit recordChanged();
}

void Table::refresh()
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    if (m_pos >= 0)
        loadFrom(orderValues(m_rows[m_pos]));
    else
        first();
    emit dataReset();
}

// ---- index, range, filters, master -------------------------------------------------------

// After a change of index: the rows in the new order, on the record that was current.
void Table::reorderOn(const std::optional<SqlRow> &current)
{
    if (!isActive())
        return;
    buildOrder();
    afterChange();
    if (current)
        gotoRow(*current);
}

void Table::setIndexName(const QString &name)
{
    const std::optional<SqlRow> current = currentRow();
    m_indexName = name;
    m_indexFieldNames.clear();
    reorderOn(current);
}

void Table::setIndexFields(const QStringList &fields)
{
    const std::optional<SqlRow> current = currentRow();
    m_indexName.clear();
    m_indexFieldNames = fields;
    reorderOn(current);
}

QStringList Table::indexFields() const
{
    QStringList names;
    for (int i = 0; i < m_indexLength && i < m_order.size(); ++i) {
        const Column &col = m_cols[m_order[i].column];
        names << m_cols[col.foldOf >= 0 ? col.foldOf : m_order[i].column].def.name;
    }
    return names;
}

void Table::afterChange()
{
    if (!isActive())
        return;
    if (m_state != State::Browse)
        checkBrowseMode();
    startOver();
    emit dataReset();
}

void Table::startOver()
{
    const QScopedValueRollback startingOver(m_startingOver, true);
    first();
}

void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    afterChange();
}

void Table::cancelRange()
{
    m_rangeStart.reset();
    m_rangeEnd.reset();
    afterChange();
}

int Table::filterColumn(const QString &field)
{
    if (m_cols.isEmpty())
        prepareColumns();
    const int c = findField(field);
    if (c < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return c;
}

void Table::addFilter(const QString &field, FilterOp op, const QVariant &value)
{
    const int c = filterColumn(field);
    m_filters.append({c, op, value});
    afterChange();
}

void Table::setPrefixFilter(const QString &field, const QString &prefix, bool caseInsensitive)
{
    const int c = filterColumn(field);
    m_prefixFilters.erase(std::remove_if(m_prefixFilters.begin(), m_prefixFilters.end(),
                                         [c](const PrefixFilter &p) { return p.column == c && !p.anywhere; }),
                          m_prefixFilters.end());
    m_prefixFilters.append({c, prefix, caseInsensitive});
    afterChange();
}

void Table::addContainsFilter(const QString &field, const QString &text, bool caseInsensitive)
{
    const int c = filterColumn(field);
    m_prefixFilters.append({c, text, caseInsensitive, true});
    afterChange();
}

void Table::removeFilters(const QString &field)
{
    const int c = filterColumn(field);
    m_filters.erase(
        std::remove_if(m_filters.begin(), m_filters.end(), [c](const Filter &f) { return f.column == c; }),
        m_filters.end());
    m_prefixFilters.erase(std::remove_if(m_prefixFilters.begin(), m_prefixFilters.end(),
                                         [c](const PrefixFilter &p) { return p.column == c; }),
                          m_prefixFilters.end());
    afterChange();
}

void Table::setPrefixFilters(const QList<QPair<QString, QString>> &prefixes, bool caseInsensitive,
                             const QString &indexName)
{
    if (m_cols.isEmpty())
        prepareColumns();
    // A new order and new filters are one read: the rows start over in the new order.
    if (!indexName.isEmpty() && indexName != m_indexName) {
        m_indexName = indexName;
        m_indexFieldNames.clear();
        if (isActive())
            buildOrder();
    }
    QVector<PrefixFilter> filters;
    for (const auto &[field, prefix] : prefixes) {
        const int c = findField(field);
        if (c < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
        filters.append({c, prefix, caseInsensitive});
    }
    m_filters.clear();
    m_prefixFilters = filters;
    afterChange();
}

void Table::clearFilters()
{
    m_filters.clear();
    m_prefixFilters.clear();
    afterChange();
}

void Table::setMasterLink(Table *master, const QList<QPair<QString, QString>> &links)
{
    clearMasterLink();
    if (m_cols.isEmpty())
        prepareColumns();
    m_master = master;
    m_masterLinkFields = links;
    for (const auto &[detailField, masterField] : links)
        m_masterLinks.append({ensureColumn(detailField), masterField});
    if (master)
        m_masterConnection = connect(master, &Dataset::recordChanged, this, &Table::masterMoved);
    afterChange();
}

void Table::clearMasterLink()
{
    if (m_masterConnection)
        disconnect(m_masterConnection);
    m_masterConnection = {};
    m_master = nullptr;
    m_masterLinks.clear();
    m_masterLinkFields.clear();
}

void Table::masterMoved()
{
    if (isActive() && m_state == State::Browse) {
        startOver();
        emit dataReset();
    }
}

// ---- searching ---------------------------------------------------------------------------

bool Table::findKey(const QVariantList &values)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    const int n = std::min<int>(values.size(), m_indexLength);
    Sql where;
    for (int i = 0; i < n; ++i) {
        const OrderColumn &oc = m_order[i];
        const FieldDef &def = m_cols[oc.column].def;
        const QVariant v = orderValueIn(i, values[i]);
        if (v.isNull())
            where.add({expr(oc) + QStringLiteral(" IS NULL"), {}});
        else
            where.add({expr(oc) + QStringLiteral(" = ?"), {m_db->toDb(def, v)}});
    }
    return reloadAtFirst(where);
}

void Table::findNearest(const QVariantList &values)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    const int n = std::min<int>(values.size(), m_indexLength);
    if (n == 0) {
        first();
        return;
    }
    SqlRow key(n);
    for (int i = 0; i < n; ++i)
        key[i] = orderValueIn(i, values[i]);
    loadFrom(key);
}

bool Table::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    Sql where;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = findField(fields[i]);
        if (c < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(fields[i]));
        const FieldDef &def = m_cols[c].def;
        const QVariant v = convertIn(def, values.value(i));
        QString e = q(def.name);
        if (v.isNull() || (def.isText() && v.toString().isEmpty() && !options.partialKey)) {
            where.add({def.isText() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(e)
                                    : e + QStringLiteral(" IS NULL"),
                       {}});
            continue;
        }
        if (def.isText()) {
            where.add(textCondition(c, v.toString(), options.caseInsensitive, options.partialKey));
        } else {
            where.add({e + QStringLiteral(" = ?"), {m_db->toDb(def, v)}});
        }
    }
    return reloadAtFirst(where);
}

// ---- editing -----------------------------------------------------------------------------

void Table::insert()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        checkBrowseMode();
    m_buffer = SqlRow(m_cols.size());
    m_original = SqlRow();
    m_modified = QVector<bool>(m_cols.size(), false);
    // A new detail row belongs to the master's current record.
    if (Table *master = m_master.data(); master && master->isActive())
        for (const auto &[column, masterField] : m_masterLinks)
            m_buffer[column] = convertIn(m_cols[column].def, master->field(masterField).value());
    setState(State::Insert);
    emit recordChanged();
}

void Table::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_pos < 0) {
        insert(); // editing an empty table appends, as the old engine did
        return;
    }
    m_buffer = m_rows[m_pos];
    m_original = m_rows[m_pos];
    m_modified = QVector<bool>(m_cols.size(), false);
    setState(State::Edit);
}

void Table::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    emit recordChanged();
}

Table::Sql Table::keyCondition(const SqlRow &row) const
{
    Sql where;
    for (int c : m_keyColumns) {
        const FieldDef &def = m_cols[c].def;
        where.add({q(def.name) + QStringLiteral(" = ?"), {m_db->toDb(def, row[c])}});
    }
    return where;
}

std::optional<SqlRow> Table::rowByKey(const SqlRow &row)
{
    const Sql where = keyCondition(row);
    QList<SqlRow> rows = m_db->select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList(), q(m_def.name), where.text),
        where.params);
    if (rows.isEmpty())
        return std::nullopt;
    SqlRow out = rows.first();
    for (int c = 0; c < out.size(); ++c)
        out[c] = DbValue::fromDb(m_cols[c].def, out[c]);
    return out;
}

void Table::doPost()
{
    const QString table = q(m_def.name);
    SqlRow stored = m_buffer;
    if (m_state == State::Insert) {
        // Which columns the statement names, and how: 1 bound value, 2 next free number.
        QByteArray shape(m_cols.size(), '\0');
        QVariantList params;
        bool generated = false;
        for (int c = 0; c < m_cols.size(); ++c) {
            const FieldDef &def = m_cols[c].def;
            const bool isKey = m_keyColumns.contains(c);
            if ((!m_cols[c].visible && !isKey) || def.name == hiddenKeyName()) {
                generated = generated || def.name == hiddenKeyName();
                continue;
            }
            QVariant &v = stored[c];
            if (def.type == FieldType::AutoInc && v.isNull()) {
                generated = true;
                const bool engineNumbers = m_db->isPostgres() || (m_def.primaryKey.size() == 1 && isKey);
                if (!engineNumbers)
                    shape[c] = 2;
                continue;
            }
            if (isKey && v.isNull())
                v = def.isText() ? QVariant(QString()) : QVariant(0); // key fields are never NULL
            shape[c] = 1;
            params << m_db->toDb(def, v);
        }
        QString &sql = m_insertSql[shape];
        if (sql.isEmpty()) {
            QStringList cols, marks;
            for (int c = 0; c < m_cols.size(); ++c) {
                if (!shape[c])
                    continue;
                cols << q(m_cols[c].def.name);
                marks << (shape[c] == 1 ? QStringLiteral("?")
                                        : QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)")
                                              .arg(q(m_cols[c].def.name), table));
            }
            // A taken key inserts nothing instead of failing: inside a PostgreSQL transaction a
            // failed statement would spoil the whole transaction, and the caller may well retry.
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                                       .arg(table, cols.join(u", "), marks.join(u", "));
            // A number the engine gives comes back with the row, without a second read.
            if (generated)
                sql += QStringLiteral(" RETURNING ") + selectList();
        }
        if (generated) {
            const QList<SqlRow> returned = m_db->select(sql, params);
            if (returned.isEmpty())
                throw KeyViolation();
            stored = returned.first();
        } else if (m_db->exec(sql, params) == 0) {
            throw KeyViolation();
        }
    } else {
        QStringList sets;
        QVariantList params;
        for (int c = 0; c < m_cols.size(); ++c) {
            if (!m_modified.value(c) || !m_cols[c].visible)
                continue;
            QVariant v = m_buffer[c];
            if (m_keyColumns.contains(c) && v.isNull())
                v = m_cols[c].def.isText() ? QVariant(QString()) : QVariant(0);
            sets << q(m_cols[c].def.name) + QStringLiteral(" = ?");
            params << m_db->toDb(m_cols[c].def, v);
        }
        if (!sets.isEmpty()) {
            const Sql where = keyCondition(m_original);
            // A new key may be taken; on PostgreSQL a savepoint keeps an open transaction usable.
            std::optional<Transaction> savepoint;
            if (m_db->isPostgres() && m_db->transactionDepth() > 0)
                savepoint.emplace(*m_db);
            const int n = m_db->exec(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(u", "), where.text),
                params + where.params);
            if (n == 0)
                throw DatabaseError(QStringLiteral("Record/Key deleted."));
            if (savepoint)
                savepoint->commit();
            for (int c = 0; c < m_cols.size(); ++c)
                if (m_keyColumns.contains(c) && stored[c].isNull())
                    stored[c] = m_cols[c].def.isText() ? QVariant(QString()) : QVariant(0);
        } else {
            stored = m_original;
        }
    }
    if (m_state == State::Insert)
        for (int c = 0; c < stored.size(); ++c)
            stored[c] = Database::fromDb(m_cols[c].def, stored[c]);
    refreshFolded(stored);
    m_buffer.clear();
    m_original.clear();
    setState(State::Browse);
    // The posted row is the current record; moving on reads the next window from its key.
    setWindow({stored}, 0, false, false);
    m_bof = m_eof = false;
    emit recordChanged();
    emit dataReset();
}

void Table::post()
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    for (int attempt = 0;; ++attempt) {
        try {
            doPost();
            return;
        } catch (const DatabaseError &error) {
            if (!m_onPostError)
                throw;
            const PostErrorAction action = m_onPostError(*this, error);
            if (action == PostErrorAction::Retry && attempt + 1 < MaxPostRetries)
                continue;
            if (action == PostErrorAction::Abort)
                throw OperationAborted();
            throw;
        }
    }
}

void Table::deleteRecord()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_pos < 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const SqlRow row = m_rows[m_pos];
    const Sql where = keyCondition(row);
    m_db->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(q(m_def.name), where.text), where.params);
    const SqlRow key = orderValues(row);
    QList<SqlRow> rows = fetchForward(&key, true, m_windowSize);
    if (rows.isEmpty()) {
        last();
    } else {
        const bool atEnd = rows.size() < m_windowSize;
        setWindow(std::move(rows), 0, false, atEnd);
        m_bof = m_eof = false;
        emit recordChanged();
    }
    emit dataReset();
}

void Table::emptyTable()
{
    requireActive();
    cancel();
    m_db->exec(QStringLiteral("DELETE FROM %1").arg(q(m_def.name)));
    first();
    emit dataReset();
}

// ---- model support -----------------------------------------------------------------------

QList<SqlRow> Table::fetchRows(const SqlRow *after, int limit)
{
    requireActive();
    if (!after)
        return fetchForward(nullptr, false, limit);
    const SqlRow key = orderValues(*after);
    return fetchForward(&key, true, limit);
}

QList<SqlRow> Table::fetchRowsBefore(const SqlRow &before, int limit)
{
    requireActive();
    const SqlRow key = orderValues(before);
    return fetchBackward(&key, true, limit);
}

const QList<SqlRow> *Table::firstWindow(bool &atEnd) const
{
    if (!isActive() || !m_atStart)
        return nullptr;
    atEnd = m_atEnd;
    return &m_rows;
}

std::optional<SqlRow> Table::currentRow() const
{
    if (!isActive() || m_pos < 0 || m_pos >= m_rows.size())
        return std::nullopt;
    return m_rows[m_pos];
}

bool Table::gotoRow(const SqlRow &row)
{
    requireActive();
    if (m_state != State::Browse)
        checkBrowseMode();
    const std::optional<SqlRow> fresh = rowByKey(row);
    if (!fresh)
        return false;
    reloadAround(*fresh);
    return true;
}

bool Table::sameRecord(const SqlRow &a, const SqlRow &b) const
{
    for (int c : m_keyColumns)
        if (a.value(c) != b.value(c))
            return false;
    return true;
}
