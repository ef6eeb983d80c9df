#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

class Database;

// Which stock mutations the report prints.
struct StockMutationSelection {
    // One article: an empty number or supplier key is any, so a number alone is that number at
    // every supplier.
    QString artikelCode;
    QString levKey;
    // The period of Datum, both ends included; an invalid date leaves that end open.
    QDate from;
    QDate to;
    bool kassaMutaties = true;   // rows "Kassa"
    bool factuurMutaties = true; // rows "Rep.nota "
    // The choices of the selection form, as their combo boxes show them ("Alle": no limit). They
    // limit to the articles of that group, subgroup (within the group when one is chosen) and
    // supplier key; a mutation whose article is gone prints only when all three are "Alle".
    QString groep = QStringLiteral("Alle");
    QString subGroep = QStringLiteral("Alle");
    QString leverancier = QStringLiteral("Alle");
};

// "Overzicht voorraad mutaties": the selected mutations per article in time order, the article's
// supplier key, number, description and stock above them and the sum of Aantal below. An article is
// its number and supplier key together: two suppliers' articles of one number are two groups.
class TVoorraadMutatiesQuickReport : public Report
{
public:
    TVoorraadMutatiesQuickReport(Database &db, const StockMutationSelection &selection);

    Query VomutQuery; // the selected rows with their articles, read when the report is made

private:
    void selectRows(Database &db, const StockMutationSelection &selection);
    void layOut(const StockMutationSelection &selection);

    QueryDataSource m_rows;
};
