#pragma once

#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "reports/SalesLineFilter.h"
#include "reports/SalesReportForm.h"

class Database;

// The sales overviews of the part lines and of the labour lines: one layout over either line
// table, told apart by its kind.
enum class SoldLines { Parts, Labour };

// The lines a parts or labour overview lists: the invoiced lines of the period, with the private
// sales ("P" and the repair notes), the supplies, the group and the subgroup as chosen, in invoice
// and line order. The statement of the query is set and its values bound.
void prepareSoldLines(Query &query, Database &db, SoldLines kind, const SalesReportSelection &selection);
// Those lines, read; a year holds hundreds of thousands.
void selectSoldLines(QueryRows &rows, Database &db, SoldLines kind, const SalesReportSelection &selection);

// "Verkoop overzicht onderdelen" or "... werkzaamheden": every line kept, with its price and its
// purchase price (parts) or minutes (labour), and the two totals under "Totaal".
class SoldLinesOverviewReport : public Report
{
public:
    QueryRows Rows;

    Money prijsTotaal;
    Money inkoopTotaal; // parts
    int tijdTotaal = 0; // labour, whole minutes

    void QuickReportBeforePrint();
    bool DetailQRBandBeforePrint(const ReportContext &context);
    void QRSummaryBandBeforePrint(ReportBand &summary);

protected:
    SoldLinesOverviewReport(Database &db, SoldLines kind, const SalesReportSelection &selection);

private:
    void layOut();

    SoldLines m_kind;
    SalesReportSelection m_selection;
};

// The selection form of either overview: the period, the groups of the lines' main group (2 parts,
// 3 labour) with their subgroups, and the options "Particulier" and "Doorlevering", both ticked.
class SoldLinesOverviewForm : public SalesReportForm
{
    Q_OBJECT
protected:
    SoldLinesOverviewForm(const char *objectName, const QString &caption, SoldLines kind);
    std::unique_ptr<Report> createReport() override;
    // The overview of the form's kind for the choices made.
    virtual std::unique_ptr<Report> makeReport(Database &db, const SalesReportSelection &selection) = 0;

private:
    SoldLines m_kind;
};
