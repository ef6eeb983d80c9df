#pragma once

#include "platform/core/Money.h"
#include "platform/report/Report.h"
#include "reports/PostcodeSales.h"

// "Verkochte tweewielers per postcode": per postcode the customer and the sale of every kept line,
// with a subtotal per postcode and the totals; a line at a negative price counts -1.
class TVerkoopOverzichtPerPostcodeQuickReport : public Report
{
public:
    // rows as postcodeDetailRows gives them.
    TVerkoopOverzichtPerPostcodeQuickReport(Database &db, const SalesReportSelection &selection,
                                            PostcodeRows rows);

    struct Totals {
        Money inkoop, prijs, korting;
        int aantal = 0;
    };
    Totals groep, totaal;

    void QuickRepBeforePrint();
    bool PostcodeQRGroupBeforePrint(ReportBand &band, const ReportContext &context);
    bool DetailQRBandBeforePrint(const ReportContext &context);
    bool PostcodeFooterQRBandBeforePrint(ReportBand &band);
    void PostcodeFooterQRBandAfterPrint();
    bool QRSummaryBandBeforePrint(ReportBand &band);

private:
    void layOut();

    SalesReportSelection m_selection;
    PostcodeRows m_rows;
    PlaceNames m_places;
};
