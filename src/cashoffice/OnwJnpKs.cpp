/*
 * Prints a list of ledger accounts with their debit and credit and closes it with a line of
 * totals. The constructor copies the accounts into m_rows and lays out the header, detail and
 * summary bands. The totals are not worked out beforehand: they grow in the detail band's
 * beforePrint, row by row, and the summary reads them through lambdas that run only when its texts
 * are needed.
 */
#include "cashoffice/OnwJnpKs.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{
constexpr double PageWidth = 190;
const QString TotalFormat = QStringLiteral("###,###,##0.00");
} // namespace

TJournaalPostenKassaQuickReport::TJournaalPostenKassaQuickReport(const QString &vanaf,
                                                                 const QString &totEnMet,
                                                                 QList<JournalEntries::Account> accounts)
{
    name = QStringLiteral("JournaalPostenKassaQuickReport");
    title = QStringLiteral("Journaalposten kassa");
    printFunction = QStringLiteral("DiversenPrinter");
    QVector<QVariantMap> rows;
    for (const JournalEntries::Account &a : accounts)
        rows.append({{QStringLiteral("RekNr"), a.rekNr},
                     {QStringLiteral("Debet"), a.debet.toDouble()},
                     {QStringLiteral("Credit"), a.credit.toDouble()}});
    m_rows.setRecords(std::move(rows));
    dataSource = &m_rows;
    // Without this reset a second run of the same report object would add to the first: a debit
    // total of 100,00 would come out as 200,00.
    beforePrint = [this](Report &) {
        debetTotaal = {};
        creditTotaal = {};
    };

    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(vanaf, totEnMet), 0, 120}});
    addColumnLabels(header, 20,
                    {{"RekeningQRLabel", QStringLiteral("Rekening"), 0, 30},
                     {"DebetQRLabel", QStringLiteral("Debet"), 40, 40, true},
                     {"CreditQRLabel", QStringLiteral("Credit"), 90, 40, true}});

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    addColumnFields(detail, 0,
                    {{"RekNrQRDBText", QStringLiteral("RekNr"), 0, 30},
                     {"DebetQRDBText", QStringLiteral("Debet"), 40, 40, true, TotalFormat},
                     {"CreditQRDBText", QStringLiteral("Credit"), 90, 40, true, TotalFormat}});
    // The row holds doubles, so each amount is turned back into Money before it is added; the sum
    // itself never runs in floating point. Returning true lets the row print.
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        debetTotaal += Money::fromDouble(context.value(QStringLiteral("Debet")).toDouble());
        creditTotaal += Money::fromDouble(context.value(QStringLiteral("Credit")).toDouble());
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 8);
    // The rule is 130 wide because the credit column ends there: left 90 plus width 40.
    summary.addLine(QStringLiteral("TotalenQRShape"), QRectF(0, 1, 130, 0));
    summary.addLabel(QStringLiteral("TotalenQRLabel"), QRectF(0, 2, 30, 5), QStringLiteral("Totalen"));
    addComputedText(summary, QStringLiteral("DebetTotaalQRExpr"), QRectF(40, 2, 40, 5),
                    [this] { return formatReportNumber(TotalFormat, debetTotaal.toDouble()); });
    addComputedText(summary, QStringLiteral("CreditTotaalQRExpr"), QRectF(90, 2, 40, 5),
                    [this] { return formatReportNumber(TotalFormat, creditTotaal.toDouble()); });
}
