#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class Database;

// The brand column of a two-wheeler line (its MERKEN number) shows the brand's name.
class BrandDelegate : public QStyledItemDelegate
{
public:
    BrandDelegate(const QHash<int, QString> &brands, QObject *parent)
        : QStyledItemDelegate(parent), m_brands(brands)
    {
    }
    QString displayText(const QVariant &value, const QLocale &) const override;

    // MERKEN: number to brand name.
    static QHash<int, QString> readBrands(Database &database);

private:
    const QHash<int, QString> &m_brands;
};
