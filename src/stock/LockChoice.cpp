/*
 * Builds the two editable lock drop-downs and fills them from SLOTEN. The types depend on the
 * brand, so fillTypes has to be called again when the brand changes.
 */
#include "stock/LockChoice.h"

#include "platform/db/Database.h"
#include "platform/ui/FormWidgets.h"

#include <QComboBox>
#include <QLineEdit>

namespace LockChoice
{

QComboBox *combo(const char *name)
{
    auto *combo = FormWidgets::named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(20);
    return combo;
}

void fillBrands(Database &db, QComboBox *brands)
{
    QString previous;
    // Ordering by brand puts equal brands next to each other, so comparing with the previous row
    // is enough: A, A, B gives A, B. The count test lets an empty brand in the first row through,
    // which would otherwise equal the initial previous.
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT \"Slt_Merk\" FROM \"SLOTEN\" ORDER BY \"Slt_Merk\", \"Slt_Omschrijving\""))) {
        const QString brand = row.value(0).toString();
        if (brands->count() == 0 || brand != previous)
            brands->addItem(brand);
        previous = brand;
    }
    // The list offers the brands; a lock is chosen, never taken from the list's first row.
    brands->setCurrentIndex(-1);
    brands->setCurrentText(QString());
}

void fillTypes(Database &db, QComboBox *types, const QString &brand)
{
    types->clear();
    if (brand.isEmpty())
        return;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Slt_Omschrijving\" FROM \"SLOTEN\" WHERE \"Slt_Merk\" = ? "
                                                      "ORDER BY \"Slt_Omschrijving\""),
                                       {brand}))
        types->addItem(row.value(0).toString());
    types->setCurrentIndex(-1);
    types->setCurrentText(QString());
}

} // namespace LockChoice
