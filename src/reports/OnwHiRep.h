#pragma once

#include "platform/core/Money.h"
#include "reports/RepairLists.h"

// "Historisch overzicht reparaties": the repair notes delivered in the period with their labour
// lines and, when asked, their part lines; in mechanic order each mechanic's notes have his name
// above and his totals below. The totals count every note and line, printed or not.
class THistorischOverzichtReparatiesQuickReport : public RepairListReport
{
public:
    THistorischOverzichtReparatiesQuickReport(Database &db, const RepairListSelection &selection);

    std::unique_ptr<DocumentLines> OnderdelenLines;

    struct Totals {
        int notas = 0;
        int minuten = 0;
        Money arbeid;
        Money onderdelen;
    };
    Totals monteur;
    Totals generaal;

    void HistorischOverzichtReparatiesQuickReportBeforePrint();
    bool DetailQRBandBeforePrint();
    bool WerkzaamhedenQRSubDetailBeforePrint(const ReportContext &context);
    bool OnderdelenQRSubDetailBeforePrint(const ReportContext &context);
    bool MonteurQRGroupFooterBeforePrint();

private:
    void layOut();
    void addTotals(ReportBand &band, const char *prefix, const Totals &totals);
};
