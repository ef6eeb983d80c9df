#include "platform/ui/RecordSource.h"

#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"

TableRecord::TableRecord(Table &table, QObject *parent) : RecordSource(parent), table_(&table)
{
    connect(table_, &Dataset::recordChanged, this, &RecordSource::reloaded);
    connect(table_, &Dataset::stateChanged, this, &RecordSource::reloaded);
    connect(table_, &Dataset::dataReset, this, &RecordSource::reloaded);
    connect(table_, &Dataset::fieldChanged, this,
            [this](int index) { emit valueChanged(table_->fieldDef(index).name); });
}

Table &TableRecord::table() const
{
    return *table_;
}

bool TableRecord::hasRecord() const
{
    return table_ && table_->isActive();
}

bool TableRecord::isEditing() const
{
    return table_ && table_->isActive() &&
           (table_->state() == Table::State::Edit || table_->state() == Table::State::Insert);
}

QVariant TableRecord::value(const QString &name) const
{
    return table_->field(name).value();
}

QString TableRecord::text(const QString &name) const
{
    return table_->field(name).asString();
}

void TableRecord::setValue(const QString &name, const QVariant &value)
{
    table_->field(name).setValue(value);
}

const FieldDef *TableRecord::fieldDef(const QString &name) const
{
    const int index = table_->findField(name);
    return index < 0 ? nullptr : &table_->fieldDef(index);
}

void TableRecord::edit()
{
    table_->edit();
}

void TableRecord::post()
{
    table_->post();
}

void TableRecord::cancel()
{
    if (table_ && table_->isActive())
        table_->cancel();
}

IniRecord::IniRecord(QString path, QObject *parent) : RecordSource(parent), path_(std::move(path)) {}

void IniRecord::addKey(const QString &name, const QString &section, const QString &key,
                       const QString &defaultValue)
{
    if (!keys_.contains(name))
        order_ << name;
    keys_[name] = {section, key, defaultValue};
    stored_[name] = IniFile(path_).readString(section, key, defaultValue);
}

void IniRecord::reload()
{
    const IniFile file(path_);
    for (auto it = keys_.cbegin(); it != keys_.cend(); ++it)
        stored_[it.key()] = file.readString(it->section, it->key, it->defaultValue);
    edited_.clear();
    editing_ = false;
    emit reloaded();
}

QString IniRecord::text(const QString &name) const
{
    return editing_ && edited_.contains(name) ? edited_.value(name) : stored_.value(name);
}

void IniRecord::setValue(const QString &name, const QVariant &value)
{
    if (!editing_)
        return;
    edited_[name] = value.toString();
    emit valueChanged(name);
}

void IniRecord::edit()
{
    editing_ = true;
    edited_.clear();
}

void IniRecord::post()
{
    if (!editing_)
        return;
    QList<IniValue> values;
    for (const QString &name : order_) {
        const Key &k = keys_[name];
        values << IniValue{k.section, k.key, text(name)};
    }
    IniFile(path_).writeStrings(values);
    for (const QString &name : order_)
        stored_[name] = text(name);
    edited_.clear();
    editing_ = false;
}

void IniRecord::cancel()
{
    edited_.clear();
    editing_ = false;
    emit reloaded();
}
