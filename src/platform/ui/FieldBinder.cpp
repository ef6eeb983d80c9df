#include "platform/ui/FieldBinder.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace
{

bool sameText(const QVariant &a, const QVariant &b)
{
    return a.toString() == b.toString();
}

} // namespace

FieldBinder::FieldBinder(Table &table, QObject *parent) : QObject(parent), table_(&table)
{
    connect(table_, &Dataset::recordChanged, this, &FieldBinder::load);
    connect(table_, &Dataset::stateChanged, this, &FieldBinder::load);
    connect(table_, &Dataset::dataReset, this, &FieldBinder::load);
    connect(table_, &Dataset::fieldChanged, this, &FieldBinder::fieldChanged);
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    Kind kind = Kind::Line;
    if (qobject_cast<AmountEdit *>(edit))
        kind = Kind::Amount;
    else if (qobject_cast<DateEdit *>(edit))
        kind = Kind::Date;
    add({edit, field, kind, {}, {}, ComboValue::Text, {}});
}

void FieldBinder::bind(QCheckBox *box, const QString &field, const QString &checkedText,
                       const QString &uncheckedText)
{
    add({box, field, Kind::Check, checkedText, uncheckedText, ComboValue::Text, {}});
}

void FieldBinder::bind(QComboBox *combo, const QString &field, ComboValue value)
{
    add({combo, field, Kind::Combo, {}, {}, value, {}});
}

void FieldBinder::add(Binding binding)
{
    if (!binding.widget)
        return;
    bindings_.push_back(binding);
    applyEditable(bindings_.back());
    if (table_->isActive())
        loadBinding(bindings_.back());
}

void FieldBinder::load()
{
    if (storing_)
        return;
    for (Binding &binding : bindings_) {
        if (!binding.widget)
            continue;
        if (table_->isActive())
            loadBinding(binding);
        else
            clearBinding(binding);
    }
}

void FieldBinder::fieldChanged(int index)
{
    if (storing_)
        return;
    for (Binding &binding : bindings_)
        if (binding.widget && table_->findField(binding.field) == index)
            loadBinding(binding);
}

void FieldBinder::clearBinding(Binding &binding)
{
    QWidget *widget = binding.widget;
    switch (binding.kind) {
    case Kind::Line:
    case Kind::Amount:
    case Kind::Date:
        static_cast<QLineEdit *>(widget)->clear();
        break;
    case Kind::Check:
        static_cast<QCheckBox *>(widget)->setChecked(false);
        break;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        break;
    }
    }
    binding.shown = QVariant();
}

void FieldBinder::loadBinding(Binding &binding)
{
    const Field field = table_->field(binding.field);
    QWidget *widget = binding.widget;
    switch (binding.kind) {
    case Kind::Line: {
        auto *edit = static_cast<QLineEdit *>(widget);
        // As the old data-aware edit: a text field limits the length typed to its size.
        if (field.def().type == FieldType::String && field.def().size > 0)
            edit->setMaxLength(field.def().size);
        edit->setText(field.asString());
        break;
    }
    case Kind::Amount: {
        auto *edit = static_cast<AmountEdit *>(widget);
        if (field.isNull())
            edit->clear();
        else
            edit->setValue(field.asFloat());
        break;
    }
    case Kind::Date:
        static_cast<DateEdit *>(widget)->setDate(field.asDate());
        break;
    case Kind::Check: {
        auto *box = static_cast<QCheckBox *>(widget);
        box->setChecked(binding.checkedText.isEmpty() ? field.asBoolean()
                                                      : field.asString() == binding.checkedText);
        break;
    }
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        if (binding.comboValue == ComboValue::ItemData) {
            int found = -1;
            if (!field.isNull())
                for (int i = 0; i < combo->count() && found < 0; ++i)
                    if (sameText(combo->itemData(i), field.value()))
                        found = i;
            combo->setCurrentIndex(found);
        } else if (combo->isEditable()) {
            combo->setEditText(field.asString());
        } else {
            combo->setCurrentIndex(combo->findText(field.asString(), Qt::MatchFixedString));
        }
        break;
    }
    }
    binding.shown = readBinding(binding).value;
}

FieldBinder::Read FieldBinder::readBinding(const Binding &binding) const
{
    const Field field = table_->field(binding.field);
    QWidget *widget = binding.widget;
    Read read;
    switch (binding.kind) {
    case Kind::Amount: {
        const QString text = static_cast<AmountEdit *>(widget)->text().trimmed();
        if (text.isEmpty())
            return read;
        if (const auto amount = DutchFormat::parseAmount(text))
            read.value = *amount;
        else
            read = {false, {}, QStringLiteral("'%1' is geen geldig bedrag.").arg(text)};
        return read;
    }
    case Kind::Date: {
        const QString text = static_cast<DateEdit *>(widget)->text().trimmed();
        if (text.isEmpty())
            return read;
        if (const auto date = DutchFormat::parseDate(text, QDate::currentDate()))
            read.value = *date;
        else
            read = {false, {}, QStringLiteral("'%1' is geen geldige datum.").arg(text)};
        return read;
    }
    case Kind::Line: {
        const QString text = static_cast<QLineEdit *>(widget)->text();
        const FieldDef &def = field.def();
        if (def.isText() || def.type == FieldType::Time || def.type == FieldType::Timestamp) {
            read.value = text;
            return read;
        }
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return read;
        if (def.isWholeNumber()) {
            bool ok = false;
            const qlonglong number = trimmed.toLongLong(&ok);
            if (ok)
                read.value = number;
            else
                read = {false, {}, QStringLiteral("'%1' is geen geldig geheel getal.").arg(trimmed)};
        } else if (def.type == FieldType::Number) {
            if (const auto number = DutchFormat::parseAmount(trimmed))
                read.value = *number;
            else
                read = {false, {}, QStringLiteral("'%1' is geen geldig getal.").arg(trimmed)};
        } else if (def.type == FieldType::Date) {
            if (const auto date = DutchFormat::parseDate(trimmed, QDate::currentDate()))
                read.value = *date;
            else
                read = {false, {}, QStringLiteral("'%1' is geen geldige datum.").arg(trimmed)};
        } else {
            read.value = trimmed;
        }
        return read;
    }
    case Kind::Check: {
        const bool checked = static_cast<QCheckBox *>(widget)->isChecked();
        if (binding.checkedText.isEmpty())
            read.value = checked;
        else
            read.value = checked ? binding.checkedText : binding.uncheckedText;
        return read;
    }
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        if (binding.comboValue == ComboValue::ItemData)
            read.value = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
        else
            read.value = combo->currentText();
        return read;
    }
    }
    return read;
}

bool FieldBinder::store()
{
    if (table_->state() != Table::State::Edit && table_->state() != Table::State::Insert)
        return false;
    // Read everything first: a value that cannot be read leaves the record as it was.
    QVector<QPair<int, QVariant>> changes;
    for (const Binding &binding : bindings_) {
        if (!binding.widget)
            continue;
        const Read read = readBinding(binding);
        if (!read.ok) {
            Prompts::error(read.message);
            binding.widget->setFocus();
            return false;
        }
        if (read.value != binding.shown)
            changes.push_back({table_->findField(binding.field), read.value});
    }
    storing_ = true;
    try {
        for (const auto &change : changes)
            table_->field(change.first).setValue(change.second);
    } catch (...) {
        storing_ = false;
        throw;
    }
    storing_ = false;
    return true;
}

void FieldBinder::setEditable(bool editable)
{
    editable_ = editable;
    for (const Binding &binding : bindings_)
        if (binding.widget)
            applyEditable(binding);
}

void FieldBinder::applyEditable(const Binding &binding)
{
    switch (binding.kind) {
    case Kind::Line:
    case Kind::Amount:
    case Kind::Date:
        static_cast<QLineEdit *>(binding.widget.data())->setReadOnly(!editable_);
        break;
    case Kind::Check:
    case Kind::Combo:
        binding.widget->setEnabled(editable_);
        break;
    }
}
