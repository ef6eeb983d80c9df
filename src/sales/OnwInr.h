#pragma once

#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>

class Database;

// Which sales the trade-in overview lists: the documents delivered in the period (both ends
// included), in one of the orders "Framenummer", "Verkoopdatum" and "Kenteken".
struct TradeInOverviewSelection {
    QDate from;
    QDate to;
    QString volgorde = QStringLiteral("Framenummer");
};

// "Inruil overzicht tweewielers": the used two-wheelers sold in the period, each with the trade-in
// it came from, and the purchase and sales totals, their difference and the VAT in that margin.
//
// A sale is a two-wheeler line of a used kind (neither new nor a trade-in) on an invoice (Status
// above 0); a credit's line has a negative price and cancels its sale in the totals. Its trade-in
// is the latest trade-in line (a trade-in kind at a negative price) of the same frame number on a
// document dated on or before the sale.
class TInruilOverzichtQuickReport : public Report
{
public:
    // btwPercent: the high VAT rate, of which the margin's VAT is worked out.
    TInruilOverzichtQuickReport(Database &db, const TradeInOverviewSelection &selection, double btwPercent);

    Query RowsQuery;

    Money inkoopTotaal;
    Money verkoopTotaal;
    int aantal = 0;
    Money resultaat() const { return verkoopTotaal - inkoopTotaal; }
    Money btw() const { return resultaat().vatIncluded(m_btwPercent); }

private:
    void selectRows(Database &db, const TradeInOverviewSelection &selection);
    void layOut(const TradeInOverviewSelection &selection);

    double m_btwPercent;
    QueryDataSource m_rows;
};
