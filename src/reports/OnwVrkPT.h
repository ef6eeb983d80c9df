#pragma once

#include "platform/core/Money.h"
#include "platform/report/Report.h"
#include "reports/PostcodeSales.h"

// "Verkochte tweewielers per postcode per merk": per 4-digit postcode a line per brand with the
// number sold and their amount, the postcode and its place on the first brand line only, a subtotal
// per postcode and the totals.
class TVerkoopOverzichtPerPostcodeTotalenQuickReport : public Report
{
public:
    // rows as postcodeTotalRows gives them.
    TVerkoopOverzichtPerPostcodeTotalenQuickReport(Database &db, const SalesReportSelection &selection,
                                                   PostcodeRows rows);

    struct Totals {
        Money bedrag;
        int aantal = 0;
    };
    Totals groep, totaal;

    void QuickRepBeforePrint();
    bool DetailQRBandBeforePrint(ReportBand &band, const ReportContext &context);
    bool PostcodeFooterQRBandBeforePrint(ReportBand &band);
    void PostcodeFooterQRBandAfterPrint();
    bool QRSummaryBandBeforePrint(ReportBand &band);

private:
    void layOut();

    SalesReportSelection m_selection;
    PostcodeRows m_rows;
    PlaceNames m_places;
    std::optional<QString> m_lastPostcode; // the postcode shown last, until its footer
};
