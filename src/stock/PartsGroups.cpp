/*
 * Turns a chosen group name into its number and uses that number to filter the subgroup table
 * whose names fill the second box.
 */
#include "stock/PartsGroups.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace PartsGroups
{

QComboBox *nameBox(const char *objectName)
{
    auto *combo = FormWidgets::named(new QComboBox, objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(25);
    return combo;
}

std::optional<int> groupNumber(Table &groups, const QString &name)
{
    // A hit leaves the cursor on the group's row, from which Nummer is then read.
    if (name.isEmpty() || !groups.locate(QStringLiteral("Naam"), name))
        return std::nullopt;
    return groups.field(QStringLiteral("Nummer")).asInteger();
}

void fillSubgroups(Table &subgroups, std::optional<int> group, QComboBox *box)
{
    box->clear();
    if (!group)
        return;
    // Filters set by the caller would narrow the list; they are not put back, so the table ends
    // without filters.
    subgroups.clearFilters();
    subgroups.addFilter(QStringLiteral("Groepnr"), Table::FilterOp::Equal, *group);
    for (subgroups.first(); !subgroups.eof(); subgroups.next())
        box->addItem(subgroups.field(QStringLiteral("Naam")).asString());
    subgroups.clearFilters();
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace PartsGroups
