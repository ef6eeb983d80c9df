/*
 * Reads names and single fields out of a table by number, one query per call, keeping nothing
 * between calls. Table and field names are quoted into the SQL text because they cannot be bound,
 * while the number itself travels as a parameter.
 */
#include "masterdata/Lookups.h"

#include "platform/db/Database.h"

#include <QComboBox>

void fillLookupCombo(QComboBox &combo, Database &database, const QString &table, const QString &keyField,
                     const QString &nameField)
{
    combo.setEditable(false);
    combo.clear();
    const auto rows = database.select(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                          .arg(Database::quoteIdentifier(keyField),
                                               Database::quoteIdentifier(nameField),
                                               Database::quoteIdentifier(table)));
    for (const SqlRow &row : rows)
        combo.addItem(row.value(1).toString(), row.value(0));
    // Filling an empty combo makes its first item current; without this, a number nobody chose
    // could be taken as the choice.
    combo.setCurrentIndex(-1);
}

QVariant lookUpValue(Database &database, const QString &table, const QString &keyField, const QVariant &number,
                     const QString &field)
{
    // In SQL a null equals nothing, so the query could find no row.
    if (number.isNull())
        return {};
    return database.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(Database::quoteIdentifier(field), Database::quoteIdentifier(table),
                                         Database::quoteIdentifier(keyField)),
                                {number});
}
