/*
 * Turns a brand number into its name from a hash read once, so painting a cell costs no query. The
 * delegate keeps only a reference: the hash must outlive it.
 */
#include "masterdata/BrandDelegate.h"

#include "platform/db/Database.h"

QString BrandDelegate::displayText(const QVariant &value, const QLocale &) const
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    // Text that is no number, and a number not in the hash, both show as an empty cell.
    return ok ? m_brands.value(number) : QString();
}

QHash<int, QString> BrandDelegate::readBrands(Database &database)
{
    QHash<int, QString> brands;
    for (const SqlRow &row : database.select(QStringLiteral("SELECT \"Nummer\", \"Merk\" FROM \"MERKEN\"")))
        brands.insert(row.value(0).toInt(), row.value(1).toString());
    return brands;
}
