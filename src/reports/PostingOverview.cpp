#include "reports/PostingOverview.h"

#include "platform/core/DutchFormat.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListReportParts.h"
#include "shell/ShopReportHeader.h"

namespace
{

constexpr double PageWidth = 277;
const QString AmountFormat = QStringLiteral("##,###,##0.00");

// Widths in mm of the columns holding free text, which is cut to what its column holds so that a
// long name does not print into the next column: the report's Courier at 8 points sets a
// character in 0.6 em.
constexpr double NaamWidth = 29;
constexpr double PlaatsWidth = 29;
constexpr double GroepWidth = 20;
constexpr double SubgroepWidth = 33;
constexpr double BetaalwijzeWidth = 19;

QString cut(const QString &text, double widthMm)
{
    constexpr double CharacterMm = 0.6 * 8 * 25.4 / 72;
    return text.left(int(widthMm / CharacterMm));
}

QString amount(Money m)
{
    return DutchFormat::formatFloat(AmountFormat, m.toDouble());
}

QVector<QVariantMap> records(const QVector<InvoicePosting::Line> &lines)
{
    QVector<QVariantMap> rows;
    rows.reserve(lines.size());
    for (const InvoicePosting::Invoice &invoice : InvoicePosting::invoices(lines)) {
        const bool paid = !invoice.betaald.isZero();
        for (int i = invoice.first; i < invoice.first + invoice.count; ++i) {
            const InvoicePosting::Line &l = lines[i];
            rows.append({{QStringLiteral("VerkoopNr"), l.verkoopNr},
                         {QStringLiteral("Datum"), DutchFormat::date(l.datum)},
                         {QStringLiteral("Naam"), cut(listedCustomerName(l.voorNaam, l.naam), NaamWidth)},
                         {QStringLiteral("Plaats"), cut(listedCustomerPlace(l.pc, l.plaats), PlaatsWidth)},
                         {QStringLiteral("Groep"), cut(l.groepNaam, GroepWidth)},
                         {QStringLiteral("Subgroep"), cut(l.subgroepNaam, SubgroepWidth)},
                         {QStringLiteral("Btw"), QString::number(l.btw)},
                         {QStringLiteral("Reknr"), l.account},
                         {QStringLiteral("Prijs"), amount(l.prijs)},
                         {QStringLiteral("Korting"), l.korting.isZero() ? QString() : amount(l.korting)},
                         {QStringLiteral("FactBedrag"), amount(invoice.bedrag)},
                         {QStringLiteral("FactKorting"), amount(invoice.korting)},
                         {QStringLiteral("TeBetalen"), amount(invoice.teBetalen())},
                         {QStringLiteral("Betaald"), paid ? amount(invoice.betaald) : QString()},
                         {QStringLiteral("Betaalwijze"),
                          paid ? cut(invoice.betaalwijze, BetaalwijzeWidth) : QString()},
                         {QStringLiteral("Openstaand"), amount(invoice.openstaand())}});
        }
    }
    return rows;
}

} // namespace

PostingOverviewReport::PostingOverviewReport(const char *reportName, const QString &reportTitle,
                                             const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                             bool trial)
    : m_rows(records(lines))
{
    name = QString::fromLatin1(reportName);
    title = reportTitle;
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    dataSource = &m_rows;

    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel", QStringLiteral("Periode :"), 0, 21},
                     {"TmQRLabel", QStringLiteral("t/m"), 22, 8},
                     {"TotQRLabel", DutchFormat::date(upTo), 31, 23}});
    addColumnLabels(header, 20,
                    {{"FactuurnrTitel", QStringLiteral("Factuurnr."), 0, 17, true},
                     {"DatumTitel", QStringLiteral("Datum"), 18, 17},
                     {"NaamTitel", QStringLiteral("Naam"), 36, NaamWidth},
                     {"PlaatsTitel", QStringLiteral("Plaats"), 66, PlaatsWidth},
                     {"GroepTitel", QStringLiteral("Groep"), 96, GroepWidth},
                     {"SubgroepTitel", QStringLiteral("Subgroep"), 117, SubgroepWidth},
                     {"BtwTitel", QStringLiteral("BTW"), 151, 6, true},
                     {"ReknrTitel", QStringLiteral("Reknr"), 158, 12},
                     {"FactbedragTitel", QStringLiteral("Fact.bedrag"), 171, 19, true},
                     {"KortingTitel", QStringLiteral("Korting"), 191, 14, true},
                     {"TebetalenTitel", QStringLiteral("Te betalen"), 206, 17, true},
                     {"BetaaldTitel", QStringLiteral("Betaald"), 224, 15, true},
                     {"BetaalwijzeTitel", QStringLiteral("Betaalwijze"), 240, BetaalwijzeWidth},
                     {"OpenstaandTitel", QStringLiteral("Openstaand"), 260, 17, true}});

    ReportBand &group = addGroupOnField(QStringLiteral("FactuurGroep"), QStringLiteral("VerkoopNr"), 0, 7);

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    addColumnFields(detail, 0,
                    {{"VerkoopNrQRDBText", QStringLiteral("VerkoopNr"), 0, 17, true},
                     {"DatumQRDBText", QStringLiteral("Datum"), 18, 17},
                     {"NaamQRExpr", QStringLiteral("Naam"), 36, NaamWidth},
                     {"PlaatsQRExpr", QStringLiteral("Plaats"), 66, PlaatsWidth},
                     {"GroepQRDBText", QStringLiteral("Groep"), 96, GroepWidth},
                     {"SubgroepQRDBText", QStringLiteral("Subgroep"), 117, SubgroepWidth},
                     {"BtwQRDBText", QStringLiteral("Btw"), 151, 6, true},
                     {"ReknrQRLabel", QStringLiteral("Reknr"), 158, 12},
                     {"PrijsQRDBText", QStringLiteral("Prijs"), 171, 19, true},
                     {"KortingQRDBText", QStringLiteral("Korting"), 191, 14, true}});

    ReportBand &footer = *group.footer;
    footer.addLine(QStringLiteral("FactuurQRShape"), QRectF(171, 0.5, PageWidth - 171, 0));
    footer.addLabel(QStringLiteral("FactuurtotaalQRLabel"), QRectF(129, 1, 40, 5),
                    QStringLiteral("Factuurtotaal"));
    addColumnFields(footer, 1,
                    {{"FactBedragQRExpr", QStringLiteral("FactBedrag"), 171, 19, true},
                     {"FactKortingQRExpr", QStringLiteral("FactKorting"), 191, 14, true},
                     {"TeBetalenQRExpr", QStringLiteral("TeBetalen"), 206, 17, true},
                     {"BetaaldQRExpr", QStringLiteral("Betaald"), 224, 15, true},
                     {"BetaalwijzeQRExpr", QStringLiteral("Betaalwijze"), 240, BetaalwijzeWidth},
                     {"OpenstaandQRExpr", QStringLiteral("Openstaand"), 260, 17, true}});

    const InvoicePosting::Totals sums = InvoicePosting::totals(InvoicePosting::invoices(lines));
    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 9);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(171, 1, PageWidth - 171, 0));
    summary.addLabel(QStringLiteral("SoortQRLabel"), QRectF(0, 2, 100, 5),
                     trial ? QStringLiteral("Dit is een PROEFDOORBOEKING  !!!!!!!")
                           : QStringLiteral("Definitieve doorboeking !!!"));
    summary.addLabel(QStringLiteral("TotalenQRLabel"), QRectF(129, 2, 40, 5), QStringLiteral("Totalen"));
    const auto total = [&summary](const char *element, double left, double width, Money value) {
        addComputedText(summary, QString::fromLatin1(element), QRectF(left, 2, width, 5),
                        [text = amount(value)] { return text; });
    };
    total("FactBedragTotaalQRExpr", 171, 19, sums.bedrag);
    total("KortingTotaalQRExpr", 191, 14, sums.korting);
    total("TeBetalenTotaalQRExpr", 206, 17, sums.teBetalen);
    total("BetaaldTotaalQRExpr", 224, 15, sums.betaald);
    total("OpenstaandTotaalQRExpr", 260, 17, sums.openstaand);

    // Fourteen columns across the page need the smaller type.
    for (ReportBand *band : {&header, &detail, &footer, &summary})
        for (const auto &element : band->elements)
            if (band != &header || element->name.endsWith(QLatin1String("Titel")))
                element->font.setPointSize(8);
}
