/*
 * Fills the group and subgroup boxes of the stock lists and turns what was chosen into numbers to
 * select by. GroupChoiceBoxes keeps two tables beside the boxes: a change of group finds its row
 * in the first and filters the second on its number. Numbers come either from the item's data,
 * through numberOf, or from the names, through groupLimit, which asks the database. Blank text and
 * "Alle" both mean no limit throughout.
 */
#include "stock/StockReportChoices.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/report/ReportSelectionDialog.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QComboBox>

GroupChoiceBoxes::GroupChoiceBoxes(QWidget *dialog, int hoofdgroep, QComboBox *groep, QComboBox *subGroep)
    : QObject(dialog), GroepenTable(RovenaDataModule->GroepenTable(this)),
      SubGroepenTable(RovenaDataModule->SubGroepenTable(this)), m_groep(groep), m_subGroep(subGroep)
{
    GroepenTable->addFilter(QStringLiteral("Hoofdgroep"), Table::FilterOp::Equal, hoofdgroep);
    GroepenTable->setIndexFields({QStringLiteral("Nummer")});
    GroepenTable->open();
    SubGroepenTable->open();
    fillNamesWithNumbers(m_groep, *GroepenTable, QStringLiteral("Naam"), QStringLiteral("Nummer"));
    fillSubgroups();
    // Connected after the first filling, so that clearing and filling the group box above does not
    // set off fillSubgroups for each step.
    connect(m_groep, &QComboBox::currentTextChanged, this, guardedSlot([this] { fillSubgroups(); }));
}

void GroupChoiceBoxes::fillSubgroups()
{
    // locate also moves GroepenTable to the row it finds, which is the row whose Nummer is read
    // next.
    if (!isAlleChoice(m_groep->currentText()) &&
        GroepenTable->locate(QStringLiteral("Naam"), m_groep->currentText(), LocateOptions{true, false}))
        fillSubgroupsOf(GroepenTable->field(QStringLiteral("Nummer")).value());
    else
        ReportSelectionDialog::fillWithAlle(m_subGroep, {});
}

void GroupChoiceBoxes::fillSubgroupsOfFirstGroup()
{
    // Filling the group box leaves the table past its last row, so it has to go back to the first.
    GroepenTable->first();
    if (GroepenTable->eof())
        ReportSelectionDialog::fillWithAlle(m_subGroep, {});
    else
        fillSubgroupsOf(GroepenTable->field(QStringLiteral("Nummer")).value());
}

void GroupChoiceBoxes::fillSubgroupsOf(const QVariant &groepNummer)
{
    // The filter of the previously chosen group must go before the new one is set.
    SubGroepenTable->clearFilters();
    SubGroepenTable->addFilter(QStringLiteral("Groepnr"), Table::FilterOp::Equal, groepNummer);
    fillNamesWithNumbers(m_subGroep, *SubGroepenTable, QStringLiteral("Naam"), QStringLiteral("Subgroepnr"));
}

std::optional<int> GroupChoiceBoxes::numberOf(const QComboBox *combo)
{
    // Index 0 is the "Alle" item and -1 means no item is chosen.
    if (combo->currentIndex() <= 0 || isAlleChoice(combo->currentText()))
        return std::nullopt;
    const QVariant number = combo->currentData();
    // Without this check an item that has no number would come back as 0 and be taken for a real
    // group number.
    if (!number.isValid())
        return std::nullopt;
    return number.toInt();
}

void fillNamesWithNumbers(QComboBox *combo, Table &table, const QString &nameField, const QString &numberField)
{
    if (!table.isActive())
        table.open();
    combo->clear();
    combo->addItem(ReportSelectionDialog::Alle);
    for (table.first(); !table.eof(); table.next())
        combo->addItem(table.field(nameField).asString(), table.field(numberField).value());
    combo->setCurrentIndex(0);
}

QStringList columnValues(Table &table, const QString &field)
{
    if (!table.isActive())
        table.open();
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        values << table.field(field).asString();
    return values;
}

bool isAlleChoice(const QString &choice)
{
    return choice.trimmed().isEmpty() || choice == ReportSelectionDialog::Alle;
}

namespace
{

// Keeps "no such row" apart from a number 0, which groupLimit needs to tell an unknown name.
std::optional<int> firstNumber(Database &db, const QString &sql, const QVariantList &params)
{
    const QList<SqlRow> rows = db.select(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toInt();
}

} // namespace

GroupLimit groupLimit(Database &db, int hoofdgroep, const QString &groep, const QString &subGroep)
{
    GroupLimit limit;
    // The parameter is folded by the same SQL as the column, so both sides follow the database's
    // own rules for case.
    const QString byName = db.foldSql(q("Naam")) + QStringLiteral(" = ") + db.foldSql(QStringLiteral("?"));
    if (!isAlleChoice(groep)) {
        limit.groep = firstNumber(db,
                                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 = ? ORDER BY %1")
                                      .arg(q("Nummer"), q("GROEP"), byName, q("Hoofdgroep")),
                                  {groep, hoofdgroep});
        // A named group that does not exist selects nothing, and the subgroup is then not looked
        // up. With nothing set, an empty groep does not mean "no limit".
        limit.nothing = !limit.groep;
    }
    if (!isAlleChoice(subGroep) && !limit.nothing) {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(q("Subgroepnr"), q("SUBGROEP"), byName);
        QVariantList params{subGroep};
        // A chosen group narrows the search, so a subgroup name that occurs in groups 12 and 15
        // gives the one in the chosen group. If several rows still match, the lowest number is
        // taken.
        if (limit.groep) {
            sql += QStringLiteral(" AND %1 = ?").arg(q("Groepnr"));
            params << *limit.groep;
        }
        limit.subGroep = firstNumber(db, sql + QStringLiteral(" ORDER BY %1").arg(q("Subgroepnr")), params);
        limit.nothing = !limit.subGroep;
    }
    return limit;
}
