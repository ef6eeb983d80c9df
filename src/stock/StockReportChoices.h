#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
class QComboBox;
class QWidget;
class Table;

// The group and subgroup boxes of the stock lists: "Alle" and the groups of one main group, and
// "Alle" and the subgroups of the chosen group, refilled whenever the group changes. The tables
// belong to the dialog that makes this. Each name carries its number as the item's data
// (numberOf), so a report can select by number where names repeat across main groups.
class GroupChoiceBoxes : public QObject
{
public:
    GroupChoiceBoxes(QWidget *dialog, int hoofdgroep, QComboBox *groep, QComboBox *subGroep);

    Table *GroepenTable;
    Table *SubGroepenTable;

    void fillSubgroups();
    // The subgroups of the first group, while the group list still shows "Alle".
    void fillSubgroupsOfFirstGroup();

    // The number behind the chosen item; nullopt for "Alle".
    static std::optional<int> numberOf(const QComboBox *combo);

private:
    void fillSubgroupsOf(const QVariant &groepNummer);

    QComboBox *m_groep;
    QComboBox *m_subGroep;
};

// "Alle", then each row's name with its number as the item's data.
void fillNamesWithNumbers(QComboBox *combo, Table &table, const QString &nameField, const QString &numberField);

// Every value of the field, in the table's order (the table is opened when it is not).
QStringList columnValues(Table &table, const QString &field);

// What the group and subgroup names of a stock list stand for: the group of that name (ignoring
// case) among the groups of the main group, and the subgroup of that name within that group, as
// two groups may each have a subgroup of one name. "Alle" or empty is no limit (nullopt); a name
// that is not found selects nothing.
struct GroupLimit {
    bool nothing = false;
    std::optional<int> groep;
    std::optional<int> subGroep;
};
GroupLimit groupLimit(Database &db, int hoofdgroep, const QString &groep, const QString &subGroep);

// "Alle", or nothing chosen.
bool isAlleChoice(const QString &choice);
