#pragma once

#include "platform/core/Money.h"
#include "platform/db/Table.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QString>

class Database;

// What the two-wheeler stock list prints: the texts of the selection form's boxes ("Alle" is no
// limit) and its options.
struct TwoWheelerStockSelection {
    QString groep = QStringLiteral("Alle");
    QString subGroep = QStringLiteral("Alle");
    QString merk = QStringLiteral("Alle");
    QString type; // the types that begin with it, ignoring case
    QString volgorde = QStringLiteral("Artikelnummer"); // "Barcode", "Groep", "Merk/Type"
    bool inkoopprijs = false;
    bool nieuw = true;
    bool gebruikt = false;
    bool alleenVoorraad = true;
    bool specificaties = false; // a line per bike instead of per article
};

// "Voorraad overzicht tweewielers": the articles (or their bikes) with prices and quantities, and
// the sales value, purchase value and number of the new and of the used two-wheelers.
class TVoorraadTweewielersQuickReport : public Report
{
public:
    TVoorraadTweewielersQuickReport(Database &db, const TwoWheelerStockSelection &selection);

    struct Totals {
        Money verkoopwaarde;
        Money inkoopwaarde;
        int aantal = 0;
    };
    Totals nieuw;
    Totals gebruikt;

    Table TweewielersTable;
    Table SpecificTable;

    // Artikelsoort "Nieuw" or "Nw", and "Gebruikt", "Gb", "Inruil" or "In", ignoring case.
    static bool isNewKind(const QString &artikelsoort);
    static bool isUsedKind(const QString &artikelsoort);

private:
    void selectArticles(Database &db);
    void layOut();
    // The article tests the table's own filters do not do: the two kinds and the brand name.
    bool shows(const QVariantMap &article) const;
    void count(const QVariantMap &article, Money verkoopprys, Money inkoopprys, int aantal);
    QString brandName(const QVariant &nummer) const;

    TwoWheelerStockSelection m_selection;
    QHash<int, QString> m_brands;
    TableDataSource m_articles;
    RecordListDataSource m_bikes;
};
