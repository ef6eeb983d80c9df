#pragma once

#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "reports/SalesLineFilter.h"

class Database;

// What the sales overview of two-wheelers lists: the lines the sales selection keeps, in the
// order "Merk/Type" (brand number, then type) or "Verkoopdatum" (invoice number and line), each
// with its customer beneath when asked.
struct TwoWheelerSalesOverviewSelection {
    SalesReportSelection sales;
    QString volgorde = QStringLiteral("Merk/Type");
    bool klantGegevens = false;
};

// The invoiced two-wheeler lines as the overview reads them: the sales selection's query with the
// brand's name and the customer.
void selectTwoWheelerSalesLines(Query &query, Database &db, const TwoWheelerSalesOverviewSelection &selection);

// "Verkoop overzicht tweewielers": every kept line with its purchase price, price and discount, the
// totals of the three and the count, in which a line at a negative price (a trade-in, a credit)
// counts -1.
class TVerkoopOverzichtTweeWielersQuickReport : public Report
{
public:
    TVerkoopOverzichtTweeWielersQuickReport(Database &db, const TwoWheelerSalesOverviewSelection &selection);

    Query RowsQuery;

    Money inkoopTotaal;
    Money prijsTotaal;
    Money kortingTotaal;
    int aantal = 0;

    void VerkoopOverzichtTweeWielersQuickReportBeforePrint();
    bool DetailQRBandBeforePrint(const ReportContext &context);
    bool KlantQRSubDetailBeforePrint() const;
    void QRSummaryBandBeforePrint(ReportBand &summary);

private:
    void layOut();

    TwoWheelerSalesOverviewSelection m_selection;
    QueryDataSource m_rows;
    bool m_accepted = false;
};
