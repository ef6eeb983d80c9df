#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <optional>

class Database;

// What the purchase overview of two-wheelers lists: the order lines of the period (as typed and as
// dates), only the open ones when asked, of one group by number (nullopt: "Alle"), in one of three
// orders ("Artikelnummer", "Leverancier", "Leverweek").
struct PurchaseOverviewSelection {
    QString fromText, toText;
    QDate from, to;
    QString groepText = QStringLiteral("Alle");
    std::optional<int> groep;
    QString volgorde = QStringLiteral("Artikelnummer");
    bool alleenOpen = true;
};

// "Inkoop overzicht tweewielers": one line per kept order line with its article (empty columns for
// an article that has gone), no totals.
class TInkoopOverzichtTweeWielersQuickReport : public Report
{
public:
    TInkoopOverzichtTweeWielersQuickReport(Database &db, const PurchaseOverviewSelection &selection);

    Query RowsQuery;

    void InkoopOverzichtTweeWielersQuickReportBeforePrint();

private:
    void layOut();

    PurchaseOverviewSelection m_selection;
    QueryDataSource m_rows;
};
