/*
 * Turns a list of posting lines into a landscape report for a trial or definitive run. The
 * constructor first has records() flatten the lines into one row of ready-made text per line, each
 * row also carrying the sums of its invoice. It then builds the bands over those rows: page
 * header, a group per VerkoopNr with a footer, detail and summary. The Col constants tie the bands
 * together, as captions, values and totals take their position from them. The run's totals are
 * worked out from the same list during construction, so nothing is read from the list afterwards.
 */
#include "reports/PostingOverview.h"

#include "platform/core/DutchFormat.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListReportParts.h"
#include "shell/ShopReportHeader.h"

namespace
{

// In mm. The last column ends exactly here (Openstaand, 253 + 24 = 277), and the rules above the
// totals run up to it, so a wider column has to take its room from another.
constexpr double PageWidth = 277;
const QString AmountFormat = QStringLiteral("##,###,##0.00");

// Fourteen columns across a landscape page in the report's Courier at 7 points, which sets a
// character in 0.6 em: each amount column holds -9.999.999,99, each date its ten characters, and
// free text is cut to what its column holds, so that nothing prints into the next column.
constexpr int Points = 7;
// Comes to about 1.48 mm. An amount column of 19.5 mm then holds 13.1 characters, just the 13 of
// -9.999.999,99, and a date column of 15 mm holds 10.1. At 8 points the same amount column would
// hold only 11, so a change of Points means new column widths too.
constexpr double CharacterMm = 0.6 * Points * 25.4 / 72;

// Left edge and width in mm of each column, two millimetres apart.
struct Col {
    double left, width;
};
// Each left is the previous left plus its width plus 2, for example 34 + 23 + 2 = 59 for Plaats.
// Widening one column therefore shifts every column to its right.
constexpr Col Factuurnr{0, 15}, Datum{17, 15}, Naam{34, 23}, Plaats{59, 26}, Groep{87, 15}, Subgroep{104, 18},
    Btw{124, 5}, Reknr{131, 11}, FactBedrag{144, 19.5}, Korting{165.5, 19.5}, TeBetalen{187, 19.5},
    Betaald{208.5, 19.5}, Betaalwijze{230, 21}, Openstaand{253, 24};
// The captions of the invoice's and the run's totals, right-aligned before the first amount.
constexpr QRectF totalsCaption(double top)
{
    // Runs from 101 to 142, the right edge of Reknr, which leaves the usual 2 mm before the first
    // amount at 144.
    return QRectF(Reknr.left - 30, top, 30 + Reknr.width, 5);
}

QString cut(const QString &text, const Col &column)
{
    // The conversion to int drops the part of a character that would not fit: Naam is 23 mm, or
    // 15.5 characters, so 15 are kept. Shorter text comes back whole.
    return text.left(int(column.width / CharacterMm));
}

QString amount(Money m)
{
    return DutchFormat::formatFloat(AmountFormat, m.toDouble());
}

QVector<QVariantMap> records(const QVector<InvoicePosting::Line> &lines)
{
    QVector<QVariantMap> rows;
    rows.reserve(lines.size());
    // An invoice refers to its lines by position (first and count), so the list must be the very
    // one given to invoices(), in the same order. Going through it invoice by invoice also keeps
    // the rows of one invoice together, which the group on VerkoopNr needs.
    for (const InvoicePosting::Invoice &invoice : InvoicePosting::invoices(lines)) {
        // Tested for zero and not for above zero, so a negative amount is printed too, with its
        // Betaalwijze. At zero both stay blank.
        const bool paid = !invoice.betaald.isZero();
        for (int i = invoice.first; i < invoice.first + invoice.count; ++i) {
            const InvoicePosting::Line &l = lines[i];
            // Prijs and Korting belong to the line; FactBedrag, FactKorting and the fields after
            // them belong to the invoice and are the same on each of its rows. They must not be
            // summed over the rows: an invoice of three lines would count three times. A Btw that
            // is absent prints blank, while one of 0 prints as 0.
            rows.append({{QStringLiteral("VerkoopNr"), l.verkoopNr},
                         {QStringLiteral("Datum"), DutchFormat::date(l.datum)},
                         {QStringLiteral("Naam"), cut(listedCustomerName(l.voorNaam, l.naam), Naam)},
                         {QStringLiteral("Plaats"), cut(listedCustomerPlace(l.pc, l.plaats), Plaats)},
                         {QStringLiteral("Groep"), cut(l.groepNaam, Groep)},
                         {QStringLiteral("Subgroep"), cut(l.subgroepNaam, Subgroep)},
                         {QStringLiteral("Btw"), l.btw ? QString::number(*l.btw) : QString()},
                         {QStringLiteral("Reknr"), l.account},
                         {QStringLiteral("Prijs"), amount(l.prijs)},
                         {QStringLiteral("Korting"), l.korting.isZero() ? QString() : amount(l.korting)},
                         {QStringLiteral("FactBedrag"), amount(invoice.bedrag)},
                         {QStringLiteral("FactKorting"), amount(invoice.korting)},
                         {QStringLiteral("TeBetalen"), amount(invoice.teBetalen())},
                         {QStringLiteral("Betaald"), paid ? amount(invoice.betaald) : QString()},
                         {QStringLiteral("Betaalwijze"),
                          paid ? cut(invoice.betaalwijze, Betaalwijze) : QString()},
                         {QStringLiteral("Openstaand"), amount(invoice.openstaand())}});
        }
    }
    return rows;
}

} // namespace

// The rows and totals are copied out as text here, so the caller's list need not outlive the
// constructor.
PostingOverviewReport::PostingOverviewReport(const char *reportName, const QString &reportTitle,
                                             const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                             bool trial)
    : m_rows(records(lines))
{
    name = QString::fromLatin1(reportName);
    title = reportTitle;
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    // Points into this object, so the report has to stay where it was built for as long as it is
    // laid out.
    dataSource = &m_rows;

    // This reference and those to the other bands are used again at the end to set the type size,
    // so they must stay valid while more bands are added.
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel", QStringLiteral("Periode :"), 0, 21},
                     {"TmQRLabel", QStringLiteral("t/m"), 22, 8},
                     {"TotQRLabel", DutchFormat::date(upTo), 31, 23}});
    // The names must end in Titel: the loop at the end picks out the header's elements that get
    // the smaller type by that ending, and the rest of the header keeps its own size. A caption
    // named otherwise would be too wide for its column.
    addColumnLabels(header, 20,
                    {{"FactuurnrTitel", QStringLiteral("Factuurnr."), Factuurnr.left, Factuurnr.width, true},
                     {"DatumTitel", QStringLiteral("Datum"), Datum.left, Datum.width},
                     {"NaamTitel", QStringLiteral("Naam"), Naam.left, Naam.width},
                     {"PlaatsTitel", QStringLiteral("Plaats"), Plaats.left, Plaats.width},
                     {"GroepTitel", QStringLiteral("Groep"), Groep.left, Groep.width},
                     {"SubgroepTitel", QStringLiteral("Subgroep"), Subgroep.left, Subgroep.width},
                     {"BtwTitel", QStringLiteral("BTW"), Btw.left, Btw.width, true},
                     {"ReknrTitel", QStringLiteral("Reknr"), Reknr.left, Reknr.width},
                     {"FactbedragTitel", QStringLiteral("Fact.bedrag"), FactBedrag.left, FactBedrag.width, true},
                     {"KortingTitel", QStringLiteral("Korting"), Korting.left, Korting.width, true},
                     {"TebetalenTitel", QStringLiteral("Te betalen"), TeBetalen.left, TeBetalen.width, true},
                     {"BetaaldTitel", QStringLiteral("Betaald"), Betaald.left, Betaald.width, true},
                     {"BetaalwijzeTitel", QStringLiteral("Betaalwijze"), Betaalwijze.left, Betaalwijze.width},
                     {"OpenstaandTitel", QStringLiteral("Openstaand"), Openstaand.left, Openstaand.width, true}});

    ReportBand &group = addGroupOnField(QStringLiteral("FactuurGroep"), QStringLiteral("VerkoopNr"), 0, 7);

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    // The line's Prijs stands in the Fact.bedrag column, above the invoice's amount in the footer.
    // The columns from Te betalen on are left empty here, as they only have a value per invoice.
    addColumnFields(detail, 0,
                    {{"VerkoopNrQRDBText", QStringLiteral("VerkoopNr"), Factuurnr.left, Factuurnr.width, true},
                     {"DatumQRDBText", QStringLiteral("Datum"), Datum.left, Datum.width},
                     {"NaamQRExpr", QStringLiteral("Naam"), Naam.left, Naam.width},
                     {"PlaatsQRExpr", QStringLiteral("Plaats"), Plaats.left, Plaats.width},
                     {"GroepQRDBText", QStringLiteral("Groep"), Groep.left, Groep.width},
                     {"SubgroepQRDBText", QStringLiteral("Subgroep"), Subgroep.left, Subgroep.width},
                     {"BtwQRDBText", QStringLiteral("Btw"), Btw.left, Btw.width, true},
                     {"ReknrQRLabel", QStringLiteral("Reknr"), Reknr.left, Reknr.width},
                     {"PrijsQRDBText", QStringLiteral("Prijs"), FactBedrag.left, FactBedrag.width, true},
                     {"KortingQRDBText", QStringLiteral("Korting"), Korting.left, Korting.width, true}});

    ReportBand &footer = *group.footer;
    footer.addLine(QStringLiteral("FactuurQRShape"), QRectF(FactBedrag.left, 0.5, PageWidth - FactBedrag.left, 0));
    footer.addLabel(QStringLiteral("FactuurtotaalQRLabel"), totalsCaption(1), QStringLiteral("Factuurtotaal"))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // Reads fields of a row without adding up, and as all rows of an invoice carry the same sums,
    // it makes no difference which of them is current.
    addColumnFields(footer, 1,
                    {{"FactBedragQRExpr", QStringLiteral("FactBedrag"), FactBedrag.left, FactBedrag.width, true},
                     {"FactKortingQRExpr", QStringLiteral("FactKorting"), Korting.left, Korting.width, true},
                     {"TeBetalenQRExpr", QStringLiteral("TeBetalen"), TeBetalen.left, TeBetalen.width, true},
                     {"BetaaldQRExpr", QStringLiteral("Betaald"), Betaald.left, Betaald.width, true},
                     {"BetaalwijzeQRExpr", QStringLiteral("Betaalwijze"), Betaalwijze.left, Betaalwijze.width},
                     {"OpenstaandQRExpr", QStringLiteral("Openstaand"), Openstaand.left, Openstaand.width, true}});

    const InvoicePosting::Totals sums = InvoicePosting::totals(InvoicePosting::invoices(lines));
    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 9);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(FactBedrag.left, 1, PageWidth - FactBedrag.left, 0));
    // Ends at 100 mm, just short of the totals caption on the same height, which starts at 101.
    summary.addLabel(QStringLiteral("SoortQRLabel"), QRectF(0, 2, 100, 5),
                     trial ? QStringLiteral("Dit is een PROEFDOORBOEKING  !!!!!!!")
                           : QStringLiteral("Definitieve doorboeking !!!"));
    summary.addLabel(QStringLiteral("TotalenQRLabel"), totalsCaption(2), QStringLiteral("Totalen")).alignment =
        Qt::AlignRight | Qt::AlignTop;
    // The inner function outlives this constructor, so it holds its formatted text by value;
    // summary is captured by reference only because total is called here and nowhere later. A
    // Betaald of zero prints as an amount here, where the invoice footer leaves it blank.
    const auto total = [&summary](const char *element, const Col &column, Money value) {
        addComputedText(summary, QString::fromLatin1(element), QRectF(column.left, 2, column.width, 5),
                        [text = amount(value)] { return text; });
    };
    total("FactBedragTotaalQRExpr", FactBedrag, sums.bedrag);
    total("KortingTotaalQRExpr", Korting, sums.korting);
    total("TeBetalenTotaalQRExpr", TeBetalen, sums.teBetalen);
    total("BetaaldTotaalQRExpr", Betaald, sums.betaald);
    total("OpenstaandTotaalQRExpr", Openstaand, sums.openstaand);

    // Fourteen columns across the page need the smaller type.
    for (ReportBand *band : {&header, &detail, &footer, &summary})
        for (const auto &element : band->elements)
            if (band != &header || element->name.endsWith(QLatin1String("Titel")))
                element->font.setPointSize(Points);
}
