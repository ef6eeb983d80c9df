// The cursor's columns and record: making it and opening it, the columns it reads (the
// component's field list, folded copies, the order of the active index), the values of the current
// record, and what the item models read. The statements are built in TableConditions.cpp; moving
// and searching are in TableNavigation.cpp, index, range, filters and master in TableFilters.cpp,
// editing in TableEditing.cpp.
#include "platform/db/Table.h"

#include "platform/db/DbValue.h"
#include "platform/db/LiveTables.h"
#include "platform/db/SqlName.h"

Table::Table(Database &db, const QString &tableName, QObject *parent)
    : Dataset(parent), m_db(&db), m_tableName(tableName)
{
    // Registered from construction to destruction, whether open or closed; the destructor must
    // take it out again, or a dangling pointer would stay behind.
    LiveTables::add(this);
}

Table::~Table()
{
    LiveTables::remove(this);
}

void Table::setTableName(const QString &name)
{
    // The columns and loaded rows belong to the definition read at opening, so the name can change
    // only while closed. The field list follows the same rule.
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
    // A copy, so the cursor keeps the definition it was prepared with.
    m_def = *def;
}

// Gives the place of a column in m_cols and adds it as a hidden one when it is not read yet.
// Columns are only added at the end, so places handed out earlier stay valid until buildColumns
// starts afresh.
int Table::ensureColumn(const QString &name)
{
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    columnsChanged();
    // The hidden key is not looked up in the definition's fields; its column is made up here.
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

// To be called when m_cols or m_order changes: the kept statement texts follow from them, and a
// row read with an old text would not match the new columns.
void Table::columnsChanged()
{
    ++m_columnsVersion;
    m_selectList.clear();
    m_orderBy[0].clear();
    m_orderBy[1].clear();
    m_selectTexts.clear();
}

// Lays out m_cols: the visible fields first, then what the cursor needs for itself. With a field
// list of Naam and a key Nr, Naam is column 0, Nr is hidden column 1 and m_visibleCount is 1.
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
    // Has to be set before the first hidden column is added; findField looks no further than this.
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
    // Without a field list the fields are all there already, so this adds nothing for them; an
    // index that names an unknown field fails here.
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

// Works out the folded copies in memory from the values in the row; a null stays null. A copy
// always stands after its source, so a row long enough for the copy holds the source as well.
void Table::refreshFolded(SqlRow &row) const
{
    for (int i = 0; i < m_cols.size() && i < row.size(); ++i)
        if (m_cols[i].foldOf >= 0)
            row[i] = row[m_cols[i].foldOf].isNull()
                         ? QVariant()
                         : QVariant(DbValue::fold(row[m_cols[i].foldOf].toString()));
}

// Builds the full sort order: the active index's fields, or m_indexFieldNames when no index is
// named, followed by the key columns not yet in it.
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
        // An index that ignores case sorts on the folded copy of a text field, so the copy takes
        // the field's place in the order.
        int folded = ci ? foldedColumn(c) : -1;
        if (ci && folded < 0 && foldedFields(m_def).contains(m_cols[c].def.name, Qt::CaseInsensitive)) {
            // A hidden order field of a restricted component: its copy is read from now on.
            m_cols.append({FieldDef::memo(foldedColumnName(m_cols[c].def.name)), false, c});
            ++m_columnsVersion;
            folded = m_cols.size() - 1;
        }
        m_order.append({folded >= 0 ? folded : c, !isKey || folded >= 0});
    }
    // Counted before the key is added: with index field Datum and key Nr the order is Datum, Nr
    // and the length 1.
    m_indexLength = m_order.size();
    // The key makes the order total, so no two records share a place. A key field present only as
    // its folded copy is added again as itself, because "A" and "a" fold alike.
    for (int c : m_keyColumns) {
        bool present = false;
        for (const OrderColumn &oc : m_order)
            present = present || oc.column == c;
        if (!present)
            m_order.append({c, false});
    }
    // Without an index the key is the order, and its whole length counts.
    if (m_indexLength == 0)
        m_indexLength = m_keyColumns.size();
}

// The order of steps matters: buildColumns empties m_cols, so the master links and the sort order,
// which hold places in it, are made again afterwards.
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
    // The signal goes out after first(), so a listener finds the cursor already placed.
    m_state = State::Browse;
    first();
    emit stateChanged();
}

void Table::close()
{
    if (!isActive())
        return;
    // The rows are gone before the signals go out, so a listener finds an empty set. A pending
    // edit is not posted here.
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
    // Hidden columns are not found by name: a key field outside the field list gives -1.
    for (int i = 0; i < m_visibleCount; ++i)
        if (m_cols[i].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Table::fieldValue(int index) const
{
    // During an edit the buffer holds the record, changed or not. With no current row the result
    // is an invalid value.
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
        // A floating-point number goes through the field formatting instead of QVariant's own text
        // form.
        QString s = value.metaType().id() == QMetaType::Double
                        ? Field::formatValue(FieldDef::number(QString()), value, false)
                        : value.toString();
        // Entry cuts without an error: "ABCDEF" in a field of size 4 becomes "ABCD". SchemaUpgrade
        // refuses such a text instead.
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
    // The index must be a valid column; it is not checked. The field counts as modified even when
    // the value equals the old one.
    m_buffer[index] = convertIn(m_cols[index].def, value);
    m_modified[index] = true;
    emit fieldChanged(index);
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

// Hands out the cursor's own rows, not a copy, so the pointer serves only until the cursor changes
// them. Null when closed or when the window does not begin at the first record; atEnd is then left
// untouched.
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
    // The given row may be stale, so the record is read again by its key. When it no longer exists
    // nothing is reloaded and the result is false.
    const std::optional<SqlRow> fresh = rowByKey(row);
    if (!fresh)
        return false;
    reloadAround(*fresh);
    return true;
}

// Compares the key alone, so two readings of one record match even when other fields changed in
// between.
bool Table::sameRecord(const SqlRow &a, const SqlRow &b) const
{
    for (int c : m_keyColumns)
        if (a.value(c) != b.value(c))
            return false;
    return true;
}
