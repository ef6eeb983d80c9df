/*
 * Prints one line per postcode and brand with the number sold and the amount, from rows the caller
 * has already added up. The detail hook adds each row to the postcode's subtotal and to the grand
 * total, and shows postcode and place only where a new postcode starts. The group footer prints
 * the subtotal and clears it for the next postcode; the summary prints the grand total. The two
 * sets of totals and m_lastPostcode are the state the hooks share, and the report's own hook
 * resets them before a run.
 */
#include "reports/OnwVrkPT.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"

namespace
{

constexpr double PageWidth = 190;
const QString TotalFormat = QStringLiteral("###,###,##0.00");
const QString CountFormat = QStringLiteral("###,###,##0");

// The caption doubles as the prefix of the label names: "Subtotaal" finds SubtotaalAantalQRLabel,
// the name addTotalsLine made in layOut.
void showTotals(ReportBand &band, const QString &caption,
                const TVerkoopOverzichtPerPostcodeTotalenQuickReport::Totals &t)
{
    band.element(caption + QStringLiteral("AantalQRLabel"))->caption =
        formatReportNumber(CountFormat, t.aantal);
    band.element(caption + QStringLiteral("BedragQRLabel"))->caption =
        formatReportNumber(TotalFormat, t.bedrag.toDouble());
}

} // namespace

// The rows are moved in, so the report keeps its own set and needs no sales query. The database
// serves m_places, which loads the place names here.
TVerkoopOverzichtPerPostcodeTotalenQuickReport::TVerkoopOverzichtPerPostcodeTotalenQuickReport(
    Database &db, const SalesReportSelection &selection, PostcodeRows rows)
    : m_selection(selection), m_rows(std::move(rows)), m_places(db)
{
    name = QStringLiteral("VerkoopOverzichtPerPostcodeTotalenQuickReport");
    title = QStringLiteral("Verkochte tweewielers per postcode per merk");
    printFunction = QStringLiteral("DiversenPrinter");
    layOut();
    dataSource = &m_rows;
    beforePrint = [this](Report &) { QuickRepBeforePrint(); };
}

void TVerkoopOverzichtPerPostcodeTotalenQuickReport::QuickRepBeforePrint()
{
    groep = {};
    totaal = {};
    m_lastPostcode.reset();
}

bool TVerkoopOverzichtPerPostcodeTotalenQuickReport::DetailQRBandBeforePrint(ReportBand &band,
                                                                             const ReportContext &context)
{
    const QString postcode = context.value(QStringLiteral("PostCode")).toString();
    // An unset m_lastPostcode differs from any text, even an empty one, so the first row of a run
    // or group counts as new. With rows 1234, 1234 and 5678, the first and third show their
    // postcode.
    const bool first = m_lastPostcode != postcode;
    // Rows without a postcode leave this field hidden, while the place label below stays visible
    // on their first row.
    band.element(QStringLiteral("PostCodeQRDBText"))->visible = first && !postcode.isEmpty();
    ReportElement &plaats = *band.element(QStringLiteral("PlaatsQRLabel"));
    plaats.visible = first;
    plaats.caption = first ? m_places.of(postcode) : QString();
    m_lastPostcode = postcode;
    const Money bedrag = Money::fromDouble(context.value(QStringLiteral("Bedrag")).toDouble());
    const int aantal = context.value(QStringLiteral("Aantal")).toInt();
    // Both are raised together, so the subtotals printed add up to the grand total.
    for (Totals *t : {&groep, &totaal}) {
        t->bedrag += bedrag;
        t->aantal += aantal;
    }
    return true;
}

// The captions must be set before the subtotal is cleared; the other way round each footer would
// print zero.
bool TVerkoopOverzichtPerPostcodeTotalenQuickReport::PostcodeFooterQRBandBeforePrint(ReportBand &band)
{
    showTotals(band, QStringLiteral("Subtotaal"), groep);
    PostcodeFooterQRBandAfterPrint();
    return true;
}

// Called from the footer's hook once the captions hold the subtotal. Forgetting the postcode makes
// the next group show its own again.
void TVerkoopOverzichtPerPostcodeTotalenQuickReport::PostcodeFooterQRBandAfterPrint()
{
    groep = {};
    m_lastPostcode.reset();
}

bool TVerkoopOverzichtPerPostcodeTotalenQuickReport::QRSummaryBandBeforePrint(ReportBand &band)
{
    showTotals(band, QStringLiteral("Totalen"), totaal);
    return true;
}

void TVerkoopOverzichtPerPostcodeTotalenQuickReport::layOut()
{
    // The header takes its text from title, so title has to be set before layOut runs.
    ReportBand &header = addPostcodePageHeader(*this, m_selection, PageWidth, 34);
    // Across a portrait page this long title fits only on a row of its own, below the shop's name
    // and clear of the date.
    ReportElement &titel = *header.element(QStringLiteral("TitelQRLabel"));
    titel.rect = QRectF(0, 5, PageWidth, 6);
    titel.font.setPointSize(12);
    addColumnLabels(header, 29,
                    {{"PostCodeTitel", QStringLiteral("Postcode"), 0, 20},
                     {"PlaatsTitel", QStringLiteral("Plaats"), 20, 55},
                     {"MerkTitel", QStringLiteral("Merk"), 75, 45},
                     {"AantalTitel", QStringLiteral("Aantal"), 120, 25, true},
                     {"BedragTitel", QStringLiteral("Bedrag"), 150, 40, true}});

    // The group has no header of its own, since the postcode stands on the first detail line; only
    // its footer is used. Rows of one postcode must arrive together, as postcodeTotalRows delivers
    // them.
    ReportBand &group = addGroupOnField(QStringLiteral("PostcodeQRGroup"), QStringLiteral("PostCode"), 0, 8);

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 5);
    addColumnFields(
        detail, 0,
        {{"PostCodeQRDBText", QStringLiteral("PostCode"), 0, 20},
         {"MerkQRDBText", QStringLiteral("MerkNaam"), 75, 45},
         {"AantalQRDBText", QStringLiteral("Aantal"), 120, 25, true, QStringLiteral("###,##0")},
         {"BedragQRDBText", QStringLiteral("Bedrag"), 150, 40, true, QStringLiteral("###,##0.00")}});
    // A label and not a field, because the rows hold no place: the detail hook looks it up. It
    // fills the gap between 20 and 75.
    detail.addLabel(QStringLiteral("PlaatsQRLabel"), QRectF(20, 0, 55, 5), QString());
    detail.beforePrint = [this](ReportBand &band, ReportContext &context) {
        return DetailQRBandBeforePrint(band, context);
    };

    ReportBand &footer = *group.footer;
    // Same left edges and widths as the Aantal and Bedrag columns, so the totals line up beneath
    // them.
    addTotalsLine(footer, QStringLiteral("Subtotaal"), PageWidth,
                  {{"AantalQRLabel", 120, 25}, {"BedragQRLabel", 150, 40}});
    footer.beforePrint = [this](ReportBand &band, ReportContext &) {
        return PostcodeFooterQRBandBeforePrint(band);
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 8);
    addTotalsLine(summary, QStringLiteral("Totalen"), PageWidth,
                  {{"AantalQRLabel", 120, 25}, {"BedragQRLabel", 150, 40}});
    summary.beforePrint = [this](ReportBand &band, ReportContext &) {
        return QRSummaryBandBeforePrint(band);
    };
}
