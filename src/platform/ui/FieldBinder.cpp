/*
 * Moves values between a record source and the widgets bound to its fields. A new source, a reload
 * or a changed value fills the widgets from the record; store() goes the other way in two passes,
 * first reading and checking the widgets, then writing. Each binding keeps in shown what its
 * widget read back as right after loading, and store() compares with that rather than with the
 * record. While store() writes, m_storing keeps the source's signals from refilling the widgets.
 */
#include "platform/ui/FieldBinder.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/RecordSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <limits>

namespace
{

// Compares by text so that the types need not match: item data holding the number 3 equals a field
// value "3".
bool sameText(const QVariant &a, const QVariant &b)
{
    return a.toString() == b.toString();
}

} // namespace

FieldBinder::FieldBinder(QObject *parent) : QObject(parent) {}

FieldBinder::FieldBinder(Table &table, QObject *parent) : QObject(parent)
{
    // The binder is the parent of this record, so the two are destroyed together.
    setSource(new TableRecord(table, this));
}

void FieldBinder::setSource(RecordSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &RecordSource::reloaded, this, &FieldBinder::load);
        connect(m_source, &RecordSource::valueChanged, this, &FieldBinder::valueChanged);
        for (const Binding &binding : m_bindings)
            fitDigits(binding);
    }
    // Without a source or a record this empties the widgets, so a null source leaves no old values
    // on screen.
    load();
}

// A digits edit takes as many digits as its whole-number field holds, whether it was bound before
// or after the source was set.
void FieldBinder::fitDigits(const Binding &binding) const
{
    auto *digits = qobject_cast<DigitsEdit *>(binding.widget.data());
    if (!digits || !m_source)
        return;
    if (const FieldDef *def = m_source->fieldDef(binding.field); def && def->isWholeNumber())
        digits->fitTo(*def);
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    // The kind is settled here from the widget's real class; later code relies on it for its
    // static_casts.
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
    // An empty checkedText makes the box a plain boolean; otherwise the field holds one of the two
    // texts.
    add({box, field, Kind::Check, checkedText, uncheckedText, ComboValue::Text, {}});
}

void FieldBinder::bind(QComboBox *combo, const QString &field, ComboValue value)
{
    add({combo, field, Kind::Combo, {}, {}, value, {}});
}

void FieldBinder::bindYesNo(QComboBox *combo, const QString &field)
{
    // The combo shows J or N while the field holds JA or NEE; loadBinding() and readBinding()
    // translate between them.
    add({combo, field, Kind::YesNo, QStringLiteral("JA"), QStringLiteral("NEE"), ComboValue::Text, {}});
}

void FieldBinder::add(Binding binding)
{
    if (!binding.widget)
        return;
    m_bindings.push_back(binding);
    // A new binding catches up at once with the editable setting, the digit limit and the current
    // record, so fields may be bound before or after those are set.
    applyEditable(m_bindings.back());
    fitDigits(m_bindings.back());
    if (m_source && m_source->hasRecord())
        loadBinding(m_bindings.back());
}

void FieldBinder::load()
{
    if (m_storing)
        return;
    for (Binding &binding : m_bindings) {
        if (!binding.widget)
            continue;
        if (m_source && m_source->hasRecord())
            loadBinding(binding);
        else
            clearBinding(binding);
    }
}

void FieldBinder::valueChanged(const QString &field)
{
    // setValue() in store() can lead back here; refilling a widget then would also replace its
    // shown value halfway through the writing.
    if (m_storing || !m_source || !m_source->hasRecord())
        return;
    // Field names match whatever their case, and the loop runs on because several widgets may show
    // the same field.
    for (Binding &binding : m_bindings)
        if (binding.widget && binding.field.compare(field, Qt::CaseInsensitive) == 0)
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
    case Kind::Combo:
    case Kind::YesNo: {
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
    const FieldDef *def = m_source->fieldDef(binding.field);
    const QVariant value = m_source->value(binding.field);
    const QString text = m_source->text(binding.field);
    QWidget *widget = binding.widget;
    switch (binding.kind) {
    case Kind::Line: {
        auto *edit = static_cast<QLineEdit *>(widget);
        // As the old data-aware edit: a text field limits the length typed to its size.
        if (def && def->type == FieldType::String && def->size > 0)
            edit->setMaxLength(def->size);
        edit->setText(text);
        break;
    }
    case Kind::Amount: {
        auto *edit = static_cast<AmountEdit *>(widget);
        // A field without a declaration shows its raw text. For a declared one, null gives an
        // empty edit rather than a zero amount.
        if (!def)
            edit->setText(text);
        else if (value.isNull())
            edit->clear();
        else
            edit->setValue(value.toDouble());
        break;
    }
    case Kind::Date:
        if (def)
            static_cast<DateEdit *>(widget)->setDate(value.toDate());
        else
            static_cast<DateEdit *>(widget)->setText(text);
        break;
    case Kind::Check: {
        auto *box = static_cast<QCheckBox *>(widget);
        box->setChecked(binding.checkedText.isEmpty() ? value.toBool() : text == binding.checkedText);
        break;
    }
    case Kind::YesNo:
        // Any text other than JA shows as N, an empty field included.
        static_cast<QComboBox *>(widget)->setCurrentText(text == binding.checkedText ? QStringLiteral("J")
                                                                                     : QStringLiteral("N"));
        break;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        if (binding.comboValue == ComboValue::ItemData) {
            // The first item whose data matches wins; a null value or no match leaves -1, which
            // selects nothing.
            int found = -1;
            if (!value.isNull())
                for (int i = 0; i < combo->count() && found < 0; ++i)
                    if (sameText(combo->itemData(i), value))
                        found = i;
            combo->setCurrentIndex(found);
        } else if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            // MatchFixedString ignores case, so a stored "abc" selects an item "ABC"; text that
            // matches no item selects nothing.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
        }
        break;
    }
    }
    // Read back from the widget, not taken from the record, so that display differences do not
    // count as changes. An empty yes/no field shows N and reads as NEE; with NEE in shown too, an
    // untouched field compares equal in store().
    binding.shown = readBinding(binding).value;
}

FieldBinder::Read FieldBinder::readText(const FieldDef &def, const QString &text)
{
    Read read;
    // These types pass through untrimmed and unchecked, so spaces typed in a text field are kept.
    if (def.isText() || def.type == FieldType::Time || def.type == FieldType::Timestamp) {
        read.value = text;
        return read;
    }
    const QString trimmed = text.trimmed();
    // Blank input for the remaining types is valid and gives a null value, not zero.
    if (trimmed.isEmpty())
        return read;
    if (def.isWholeNumber()) {
        bool ok = false;
        const qlonglong number = trimmed.toLongLong(&ok);
        const qlonglong largest = def.type == FieldType::Short ? std::numeric_limits<qint16>::max()
                                                               : std::numeric_limits<qint32>::max();
        // The negative side reaches one further: a short takes -32768 to 32767, so 40000 is
        // refused with the limit in the message.
        if (ok && (number > largest || number < -largest - 1))
            read = {false, {}, QStringLiteral("Het getal %1 is te groot; het mag hoogstens %2 zijn.")
                                   .arg(trimmed)
                                   .arg(largest)};
        else if (ok)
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

// Turns what a widget shows into a field value, both for store() and for the shown value in
// loadBinding(). It uses m_source unchecked, so callers make sure there is one.
FieldBinder::Read FieldBinder::readBinding(const Binding &binding) const
{
    const FieldDef *def = m_source->fieldDef(binding.field);
    QWidget *widget = binding.widget;
    Read read;
    // A value without a declaration (an ini key) is the text as shown.
    if (!def && (binding.kind == Kind::Line || binding.kind == Kind::Amount || binding.kind == Kind::Date)) {
        read.value = static_cast<QLineEdit *>(widget)->text();
        return read;
    }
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
    case Kind::Line:
        // def is not null here, because a line without a declaration has already returned above.
        return readText(*def, static_cast<QLineEdit *>(widget)->text());
    case Kind::Check: {
        const bool checked = static_cast<QCheckBox *>(widget)->isChecked();
        if (binding.checkedText.isEmpty())
            read.value = checked;
        else
            read.value = checked ? binding.checkedText : binding.uncheckedText;
        return read;
    }
    case Kind::YesNo:
        read.value = static_cast<QComboBox *>(widget)->currentText() == QLatin1String("J") ? binding.checkedText
                                                                                          : binding.uncheckedText;
        return read;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(widget);
        // No selection is stored as null, in line with loadBinding(), which selects nothing for a
        // null value.
        if (binding.comboValue == ComboValue::ItemData)
            read.value = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
        else
            read.value = combo->currentText();
        return read;
    }
    }
    return read;
}

FieldBinder::Result FieldBinder::store()
{
    // Fails without a message, as there is no widget to blame; a value that cannot be read gives
    // both a message and its widget.
    if (!m_source || !m_source->isEditing())
        return {false, {}, {}};
    // Read everything first: a value that cannot be read leaves the record as it was.
    QVector<QPair<QString, QVariant>> changes;
    for (const Binding &binding : m_bindings) {
        if (!binding.widget)
            continue;
        const Read read = readBinding(binding);
        if (!read.ok)
            return {false, read.message, binding.widget};
        // A field is written when its widget reads differently from just after loading. A source
        // that does not keep untouched values gets all of them.
        if (read.value != binding.shown || !m_source->keepsUntouchedValues())
            changes.push_back({binding.field, read.value});
    }
    m_storing = true;
    try {
        for (const auto &change : changes)
            m_source->setValue(change.first, change.second);
    } catch (...) {
        // If the flag stayed set after an exception, load() and valueChanged() would ignore the
        // source from then on. Fields written before the throw are not put back.
        m_storing = false;
        throw;
    }
    m_storing = false;
    return {};
}

void FieldBinder::setEditable(bool editable)
{
    // Kept as well as applied, because add() uses it for fields bound later.
    m_editable = editable;
    for (const Binding &binding : m_bindings)
        if (binding.widget)
            applyEditable(binding);
}

void FieldBinder::applyEditable(const Binding &binding)
{
    // Line edits become read-only, which still lets their text be selected and copied; check boxes
    // and combo boxes have no such mode and are disabled.
    switch (binding.kind) {
    case Kind::Line:
    case Kind::Amount:
    case Kind::Date:
        static_cast<QLineEdit *>(binding.widget.data())->setReadOnly(!m_editable);
        break;
    case Kind::Check:
    case Kind::Combo:
    case Kind::YesNo:
        binding.widget->setEnabled(m_editable);
        break;
    }
}
