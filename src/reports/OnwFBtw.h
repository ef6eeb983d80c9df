#pragma once

#include "platform/core/Money.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "reports/DocumentLines.h"

#include <QDate>
#include <memory>

class Database;

// What the invoice VAT overview was asked for: the period as typed and as dates, which kinds of
// lines it lists, and the high and low rates of the settings in percent.
struct VatOverviewSelection {
    QString fromText;
    QString toText;
    QDate from;
    QDate to;
    bool tweewielers = true;
    bool onderdelen = true;
    bool werkplaats = true;
    double btw1 = 0;
    double btw2 = 0;
};

// "Factuur-Btw overzicht": every invoice delivered in the period (Status above 0, of any kind) in
// number order with its customer, followed by its two-wheeler ("T"), part ("O") and labour ("W")
// lines of the kinds asked for; then the invoice total, the totals per main group and the VAT per
// rate. The totals count every line of every invoice listed, shown or not. Amounts add up in
// cents; the VAT in a rate's amount is worked out once, on its sum.
class TFactuurBtwOverzichtQuickReport : public Report
{
public:
    TFactuurBtwOverzichtQuickReport(Database &db, const VatOverviewSelection &selection);

    Query FactuurQuery;
    // The lines of the invoices FactuurQuery holds, per kind.
    std::unique_ptr<DocumentLines> TweewielerLines;
    std::unique_ptr<DocumentLines> OnderdeelLines;
    std::unique_ptr<DocumentLines> WerkplaatsLines;

    Money factuurTotaal;
    Money basis[3]; // the lines of VAT index 0, 1 and 2, VAT included
    Money tweewielerBedrag;
    Money tweewielerKorting;
    Money onderdelenTotaal;
    Money werkplaatsTotaal;

    // The VAT in an amount that includes it at rate percent.
    static double vatIn(Money amount, double rate);
    double btw(int index) const;

    void FactuurBtwOverzichtQuickReportBeforePrint();
    bool TweewielerQRSubDetailBeforePrint(const ReportContext &context);
    bool OnderdeelQRSubDetailBeforePrint(const ReportContext &context);
    bool WerkplaatsQRSubDetailBeforePrint(const ReportContext &context);

private:
    void selectInvoices(Database &db);
    void layOut();
    void addToBase(const QVariant &btwIndex, Money amount);

    VatOverviewSelection m_selection;
    QueryDataSource m_invoices;
};
