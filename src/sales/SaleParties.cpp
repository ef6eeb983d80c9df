/*
 * Reads the company and one customer into maps from field name to value, and gives their fields as
 * trimmed text.
 */
#include "sales/SaleParties.h"

#include "platform/db/Table.h"
#include "platform/report/ReportDataSource.h"

namespace
{
QVariantMap firstRecord(Table &table)
{
    QVariantMap record;
    table.open();
    table.first();
    // A table without a matching record leaves the map empty, as with an unknown customer number.
    if (!table.eof())
        for (const QString &field : table.fieldNames())
            record.insert(field, table.field(field).value());
    return record;
}
} // namespace

SaleParties SaleParties::read(Database &db, int customerNumber)
{
    SaleParties parties;
    Table company(db, QStringLiteral("BEDRIJF"));
    parties.company = firstRecord(company);
    Table customer(db, QStringLiteral("KLANT"));
    // The filter is set before firstRecord opens the table, so the first record is this
    // customer's.
    customer.addFilter(QStringLiteral("Nummer"), Table::FilterOp::Equal, customerNumber);
    parties.customer = firstRecord(customer);
    return parties;
}

QString recordText(const QVariantMap &record, const QString &field)
{
    return recordValue(record, field).toString().trimmed();
}

QString recordText(const QVariantMap &record, const QString &first, const QString &second)
{
    // The outer trim drops the joining space when one part is empty: "Jan" and "" give "Jan".
    return (recordText(record, first) + QLatin1Char(' ') + recordText(record, second)).trimmed();
}
