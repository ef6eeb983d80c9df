/*
 * Two stores behind one interface of named values. TableRecord forwards to the table's current
 * record and passes the table's signals on as reloaded() and valueChanged(). IniRecord keeps two
 * maps: the values last read or written, and those changed since edit(). Its post() writes both
 * merged to the file, and its cancel() drops the changes.
 */
#include "platform/ui/RecordSource.h"

#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"

TableRecord::TableRecord(Table &table, QObject *parent) : RecordSource(parent), m_table(&table)
{
    connect(m_table, &Dataset::recordChanged, this, &RecordSource::reloaded);
    connect(m_table, &Dataset::stateChanged, this, &RecordSource::reloaded);
    connect(m_table, &Dataset::dataReset, this, &RecordSource::reloaded);
    // The table reports a field by index, while listeners know values by name.
    connect(m_table, &Dataset::fieldChanged, this,
            [this](int index) { emit valueChanged(m_table->fieldDef(index).name); });
}

Table &TableRecord::table() const
{
    return *m_table;
}

bool TableRecord::hasRecord() const
{
    // The pointer turns null when the table is destroyed first, so this and cancel() can still be
    // called then; the value methods need a living table.
    return m_table && m_table->isActive();
}

bool TableRecord::isEditing() const
{
    return m_table && m_table->isActive() &&
           (m_table->state() == Table::State::Edit || m_table->state() == Table::State::Insert);
}

QVariant TableRecord::value(const QString &name) const
{
    return m_table->field(name).value();
}

QString TableRecord::text(const QString &name) const
{
    return m_table->field(name).asString();
}

void TableRecord::setValue(const QString &name, const QVariant &value)
{
    m_table->field(name).setValue(value);
}

const FieldDef *TableRecord::fieldDef(const QString &name) const
{
    const int index = m_table->findField(name);
    // An unknown name gives nullptr, as a plain text value does.
    return index < 0 ? nullptr : &m_table->fieldDef(index);
}

void TableRecord::edit()
{
    m_table->edit();
}

void TableRecord::post()
{
    m_table->post();
}

void TableRecord::cancel()
{
    if (m_table && m_table->isActive())
        m_table->cancel();
}

IniRecord::IniRecord(QString path, QObject *parent) : RecordSource(parent), m_path(std::move(path)) {}

void IniRecord::addKey(const QString &name, const QString &section, const QString &key,
                       const QString &defaultValue)
{
    // A name added again gets its new section and key but keeps its place in the writing order, so
    // it is written once.
    if (!m_keys.contains(name))
        m_order << name;
    m_keys[name] = {section, key, defaultValue};
    m_stored[name] = IniFile(m_path).readString(section, key, defaultValue);
}

void IniRecord::reload()
{
    const IniFile file(m_path);
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        m_stored[it.key()] = file.readString(it->section, it->key, it->defaultValue);
    m_edited.clear();
    m_editing = false;
    emit reloaded();
}

QString IniRecord::text(const QString &name) const
{
    // With "A" stored and "B" typed this gives "B" while editing, and "A" again after cancel().
    return m_editing && m_edited.contains(name) ? m_edited.value(name) : m_stored.value(name);
}

void IniRecord::setValue(const QString &name, const QVariant &value)
{
    // Outside editing a value is dropped without a signal.
    if (!m_editing)
        return;
    m_edited[name] = value.toString();
    emit valueChanged(name);
}

void IniRecord::edit()
{
    m_editing = true;
    m_edited.clear();
}

void IniRecord::post()
{
    if (!m_editing)
        return;
    QList<IniValue> values;
    for (const QString &name : m_order) {
        const Key &k = m_keys[name];
        values << IniValue{k.section, k.key, text(name)};
    }
    // The write comes before any change of state: when it throws, the edited values and the
    // editing flag are still there for another try.
    IniFile(m_path).writeStrings(values);
    // text() still looks in the edited values here, so they may be cleared only after this loop.
    for (const QString &name : m_order)
        m_stored[name] = text(name);
    m_edited.clear();
    m_editing = false;
}

void IniRecord::cancel()
{
    m_edited.clear();
    m_editing = false;
    emit reloaded();
}
