#pragma once

#include "platform/ui/ModalForms.h"

#include <QString>
#include <QVariant>
#include <optional>

class Database;
class QComboBox;

// A pick-only list of a table's names that stands for their numbers (the item data), in number
// order, for a FieldBinder binding with ComboValue::ItemData.
void fillLookupCombo(QComboBox &combo, Database &database, const QString &table, const QString &keyField,
                     const QString &nameField);

// The value of one field of the row whose key is number; a null QVariant when there is none.
QVariant lookUpValue(Database &database, const QString &table, const QString &keyField, const QVariant &number,
                     const QString &field);

// "&Zoeken" of a maintenance form: the number chosen in its look-up, or nothing.
template <class LookUp> std::optional<QString> lookUpNumber(Database &database)
{
    auto lookUp = ModalForms::create<LookUp>(database);
    ModalForms::show(lookUp.get());
    if (!lookUp->Geselecteerd)
        return std::nullopt;
    return QString::number(lookUp->GekozenNummer);
}
