#include "reports/PostingOverview.h"

#include "platform/core/DutchFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{

constexpr double PageWidth = 277;
const QString AmountFormat = QStringLiteral("##,###,##0.00");

QString amount(Money m)
{
    return DutchFormat::formatFloat(AmountFormat, m.toDouble());
}

QString nameOf(const InvoicePosting::Line &l)
{
    return l.voorNaam.isEmpty() ? l.naam : l.voorNaam + QLatin1Char(' ') + l.naam;
}

QString placeOf(const InvoicePosting::Line &l)
{
    if (l.pc.isEmpty())
        return l.plaats;
    return l.pc.left(4) + QLatin1Char(' ') + l.pc.mid(4, 2) + QLatin1Char(' ') + l.plaats;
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
                         {QStringLiteral("Naam"), nameOf(l)},
                         {QStringLiteral("Plaats"), placeOf(l)},
                         {QStringLiteral("Groep"), l.groepNaam},
                         {QStringLiteral("Subgroep"), l.subgroepNaam},
                         {QStringLiteral("Btw"), QString::number(l.btw)},
                         {QStringLiteral("Reknr"), l.account},
                         {QStringLiteral("Prijs"), amount(l.prijs)},
                         {QStringLiteral("Korting"), l.korting.isZero() ? QString() : amount(l.korting)},
                         {QStringLiteral("FactBedrag"), amount(invoice.bedrag)},
                         {QStringLiteral("FactKorting"), amount(invoice.korting)},
                         {QStringLiteral("TeBetalen"), amount(invoice.teBetalen())},
                         {QStringLiteral("Betaald"), paid ? amount(invoice.betaald) : QString()},
                         {QStringLiteral("Betaalwijze"), paid ? invoice.betaalwijze : QString()},
                         {QStringLiteral("Openstaand"), amount(invoice.openstaand())}});
        }
    }
    return rows;
}

} // namespace

PostingOverviewReport::PostingOverviewReport(const char *reportName, const QString &reportTitle,
                                             const QVector<InvoicePosting::Line> &lines, const QDate &upTo, bool trial)
    : m_rows(records(lines))
{
    name = QString::fromLatin1(reportName);
    title = reportTitle;
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    dataSource = &m_rows;

    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel", QStringLiteral("Periode :"), 0, 18},
                     {"TmQRLabel", QStringLiteral("t/m"), 18, 8},
                     {"TotQRLabel", DutchFormat::date(upTo), 26, 20}});
    addColumnLabels(header, 20,
                    {{"FactuurnrTitel", QStringLiteral("Factuurnr."), 0, 15, true},
                     {"DatumTitel", QStringLiteral("Datum"), 16, 17},
                     {"NaamTitel", QStringLiteral("Naam"), 34, 36},
                     {"PlaatsTitel", QStringLiteral("Plaats"), 71, 34},
                     {"GroepTitel", QStringLiteral("Groep"), 106, 22},
                     {"SubgroepTitel", QStringLiteral("Subgroep"), 129, 22},
                     {"BtwTitel", QStringLiteral("BTW"), 152, 7, true},
                     {"ReknrTitel", QStringLiteral("Reknr"), 160, 14},
                     {"FactbedragTitel", QStringLiteral("Fact.bedrag"), 175, 18, true},
                     {"KortingTitel", QStringLiteral("Korting"), 194, 16, true},
                     {"TebetalenTitel", QStringLiteral("Te betalen"), 211, 18, true},
                     {"BetaaldTitel", QStringLiteral("Betaald"), 230, 16, true},
                     {"BetaalwijzeTitel", QStringLiteral("Betaalwijze"), 247, 13},
                     {"OpenstaandTitel", QStringLiteral("Openstaand"), 261, 16, true}});

    ReportBand &group = addGroupOnField(QStringLiteral("FactuurGroep"), QStringLiteral("VerkoopNr"), 0, 7);

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    addColumnFields(detail, 0,
                    {{"VerkoopNrQRDBText", QStringLiteral("VerkoopNr"), 0, 15, true},
                     {"DatumQRDBText", QStringLiteral("Datum"), 16, 17},
                     {"NaamQRExpr", QStringLiteral("Naam"), 34, 36},
                     {"PlaatsQRExpr", QStringLiteral("Plaats"), 71, 34},
                     {"GroepQRDBText", QStringLiteral("Groep"), 106, 22},
                     {"SubgroepQRDBText", QStringLiteral("Subgroep"), 129, 22},
                     {"BtwQRDBText", QStringLiteral("Btw"), 152, 7, true},
                     {"ReknrQRLabel", QStringLiteral("Reknr"), 160, 14},
                     {"PrijsQRDBText", QStringLiteral("Prijs"), 175, 18, true},
                     {"KortingQRDBText", QStringLiteral("Korting"), 194, 16, true}});

    ReportBand &footer = *group.footer;
    footer.addLine(QStringLiteral("FactuurQRShape"), QRectF(175, 0.5, PageWidth - 175, 0));
    footer.addLabel(QStringLiteral("FactuurtotaalQRLabel"), QRectF(129, 1, 40, 5), QStringLiteral("Factuurtotaal"));
    addColumnFields(footer, 1,
                    {{"FactBedragQRExpr", QStringLiteral("FactBedrag"), 175, 18, true},
                     {"FactKortingQRExpr", QStringLiteral("FactKorting"), 194, 16, true},
                     {"TeBetalenQRExpr", QStringLiteral("TeBetalen"), 211, 18, true},
                     {"BetaaldQRExpr", QStringLiteral("Betaald"), 230, 16, true},
                     {"BetaalwijzeQRExpr", QStringLiteral("Betaalwijze"), 247, 13},
                     {"OpenstaandQRExpr", QStringLiteral("Openstaand"), 261, 16, true}});

    const InvoicePosting::Totals sums = InvoicePosting::totals(InvoicePosting::invoices(lines));
    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 9);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(175, 1, PageWidth - 175, 0));
    summary.addLabel(QStringLiteral("SoortQRLabel"), QRectF(0, 2, 100, 5),
                     trial ? QStringLiteral("Dit is een PROEFDOORBOEKING  !!!!!!!")
                           : QStringLiteral("Definitieve doorboeking !!!"));
    summary.addLabel(QStringLiteral("TotalenQRLabel"), QRectF(129, 2, 40, 5), QStringLiteral("Totalen"));
    const auto total = [&summary](const char *element, double left, double width, Money value) {
        addComputedText(summary, QString::fromLatin1(element), QRectF(left, 2, width, 5),
                        [text = amount(value)] { return text; });
    };
    total("FactBedragTotaalQRExpr", 175, 18, sums.bedrag);
    total("KortingTotaalQRExpr", 194, 16, sums.korting);
    total("TeBetalenTotaalQRExpr", 211, 18, sums.teBetalen);
    total("BetaaldTotaalQRExpr", 230, 16, sums.betaald);
    total("OpenstaandTotaalQRExpr", 261, 16, sums.openstaand);

    // Fourteen columns across the page need the smaller type.
    for (ReportBand *band : {&header, &detail, &footer, &summary})
        for (const auto &element : band->elements)
            if (band != &header || element->name.endsWith(QLatin1String("Titel")))
                element->font.setPointSize(8);
}
