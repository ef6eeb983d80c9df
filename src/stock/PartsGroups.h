#pragma once

#include <QString>
#include <optional>

class QComboBox;
class Table;

// The group and subgroup boxes of the parts forms: the names of the parts groups (GROEP) and of the
// subgroups (SUBGROEP) of the group chosen.
namespace PartsGroups
{

// An editable box of names, at most 25 characters; what is typed is not added to its list.
QComboBox *nameBox(const char *objectName);

// The Nummer of the group of exactly that name among the rows the cursor lists; none for an empty
// or unknown name.
std::optional<int> groupNumber(Table &groups, const QString &name);

// The box lists the names of that group's subgroups in table order, the first chosen; empty without
// a group.
void fillSubgroups(Table &subgroups, std::optional<int> group, QComboBox *box);

} // namespace PartsGroups
