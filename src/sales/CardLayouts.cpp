/*
 * Defines the SERVICE table, reads layouts from it and works out the due dates of turns. Each
 * lookup opens its own table, limited to one kind by number, so the lookups share no state. The
 * numbered field names made here must match those used by the layout window and the demo data.
 */
#include "sales/CardLayouts.h"

#include "platform/db/Table.h"

namespace CardLayouts
{

TableDef definition()
{
    TableDef def;
    def.name = TableName;
    def.fields = {FieldDef::shortInt("Nummer"), FieldDef::text("Naam", 25), FieldDef::text("Kop", 128),
                  FieldDef::text("Voet", 128), FieldDef::text("NAW", 1)};
    for (int n = 1; n <= 5; ++n)
        def.fields << FieldDef::text(QStringLiteral("Beurt%1").arg(n), 1);
    for (int n = 1; n <= 5; ++n)
        def.fields << FieldDef::number(QStringLiteral("Prys%1").arg(n), QStringLiteral("0.00"));
    for (int n = 2; n <= 5; ++n)
        def.fields << FieldDef::shortInt(QStringLiteral("Maanden%1").arg(n));
    def.primaryKey = {QStringLiteral("Nummer")};
    return def;
}

bool isYes(const QString &flag)
{
    // An empty flag differs from "N" as well and so counts as yes.
    return flag.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

namespace
{

void limitToKind(Table &table, bool warranty)
{
    table.addFilter(QStringLiteral("Nummer"), warranty ? Table::FilterOp::GreaterOrEqual : Table::FilterOp::Less,
                    FirstWarrantyNumber);
}

CardLayout read(Table &table)
{
    CardLayout layout;
    layout.Nummer = table.field(QStringLiteral("Nummer")).asInteger();
    layout.Naam = table.field(QStringLiteral("Naam")).asString();
    layout.Kop = table.field(QStringLiteral("Kop")).asString();
    layout.Voet = table.field(QStringLiteral("Voet")).asString();
    layout.NAW = isYes(table.field(QStringLiteral("NAW")).asString());
    for (int n = 1; n <= 5; ++n) {
        layout.Beurt[n - 1] = isYes(table.field(QStringLiteral("Beurt%1").arg(n)).asString());
        layout.Prys[n - 1] = table.field(QStringLiteral("Prys%1").arg(n)).asFloat();
    }
    // Takes value() instead of asInteger() so that an empty term stays distinct from a stored 0.
    for (int n = 2; n <= 5; ++n)
        layout.Maanden[n - 2] = table.field(QStringLiteral("Maanden%1").arg(n)).value();
    return layout;
}

} // namespace

QStringList names(Database &db, bool warranty)
{
    Table table(db, TableName);
    limitToKind(table, warranty);
    table.open();
    // Names are not made unique: two layouts with the same name give two equal entries, and
    // findByName() returns the first for either.
    QStringList result;
    for (table.first(); !table.eof(); table.next())
        result << table.field(QStringLiteral("Naam")).asString();
    return result;
}

std::optional<CardLayout> findByName(Database &db, const QString &name, bool warranty)
{
    Table table(db, TableName);
    limitToKind(table, warranty);
    table.addFilter(QStringLiteral("Naam"), Table::FilterOp::Equal, name);
    table.open();
    table.first();
    if (table.eof())
        return std::nullopt;
    return read(table);
}

// Expects months of 0 or more, since only a month above 12 is brought back into range; a month
// below 1 would give an invalid date.
QDate HerberekenenDag(const QDate &delivery, int months)
{
    int year = delivery.year();
    int month = delivery.month() + months;
    int day = delivery.day();
    // Takes off a year at a time: 30-11-2023 plus 15 months starts at month 26, goes to 14 and
    // then 2 in 2025, and ends as 28-02-2025.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // Needs the final month, so it comes after the loop: 31-10 plus 6 months is month 16, then
    // April, and the day becomes 30.
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
        day = 30;
    if (day > 28 && month == 2)
        day = 28;
    return QDate(year, month, day);
}

} // namespace CardLayouts
