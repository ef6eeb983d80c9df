// The cursor's statements: the select list and order, the conditions of its range, filters and
// master link, and the keyset reads of the rows after or before a key, so a window costs a few
// index seeks wherever it starts.
#include "platform/db/Table.h"

#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"

#include <algorithm>

void Table::Sql::add(const Sql &other, const QString &joiner)
{
    // Without text (parameters only) the parameters still count.
    if (!other.text.isEmpty())
        text = text.isEmpty() ? other.text : u'(' + text + u')' + joiner + u'(' + other.text + u')';
    params += other.params;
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

QList<SqlRow> Table::runSelect(const Sql &sql, Database::WindowPlan plan)
{
    QList<SqlRow> rows = m_db->selectWindow(sql.text, sql.params, plan);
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
    // Narrowing and starting over: the same statement text for every value typed or set, run by
    // its plan for any value (the index's order read from the first match), which the server
    // would otherwise make again for every letter.
    QByteArray shape = baseShape();
    shape += descending ? 'D' : 'A';
    shape += QByteArray::number(limit);
    const auto cached = m_selectTexts.constFind(shape);
    if (cached != m_selectTexts.constEnd())
        return runSelect({*cached, baseCondition(false).params}, Database::WindowPlan::Generic);
    const Sql sql = selectSql({}, descending, limit);
    if (m_selectTexts.size() >= 64)
        m_selectTexts.clear();
    m_selectTexts.insert(shape, sql.text);
    return runSelect(sql, Database::WindowPlan::Generic);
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
