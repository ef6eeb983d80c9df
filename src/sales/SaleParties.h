#pragma once

#include <QString>
#include <QVariantMap>

class Database;

// The two parties of a sale as the after-sale documents print them: the customer, found by the
// number the sale holds (bound; an unknown number gives an empty record), and the shop, the first
// record of BEDRIJF.
struct SaleParties {
    QVariantMap customer;
    QVariantMap company;

    static SaleParties read(Database &db, int customerNumber);
};

// A field of a record as printed text, trimmed; empty when the record lacks it.
QString recordText(const QVariantMap &record, const QString &field);
// Two fields with a blank between, as "Straat Hsnr" or "VoorNaam Naam".
QString recordText(const QVariantMap &record, const QString &first, const QString &second);
