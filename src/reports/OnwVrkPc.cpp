/*
 * Prints every sold two-wheeler grouped by postcode, each as two rows: the customer above and the
 * sale below. The rows come in ready and sorted from the caller; the group header hook adds the
 * postcode and its place, and the detail hook adds each line to the subtotal and the grand total.
 * The group footer shows the subtotal and then clears it, so a postcode never carries over into
 * the next. The summary shows the grand total, which is cleared only at the start of a run.
 */
#include "reports/OnwVrkPc.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListColumns.h"

namespace
{

constexpr double PageWidth = 277;
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString TotalFormat = QStringLiteral("###,###,##0.00");
const QString CountFormat = QStringLiteral("###,###,##0");

// "Subtotaal" or "Totalen" with the count and the three sums, right-aligned under their columns.
void addTotals(ReportBand &band, const QString &caption)
{
    // The boxes end where their columns end, with extra room on the left for larger sums: Prijs
    // runs from 206 to 236, and its column from 212 to 236.
    addTotalsLine(band, caption, PageWidth,
                  {{"AantalQRLabel", 25, 18},
                   {"InkoopQRLabel", 182, 30},
                   {"PrijsQRLabel", 206, 30},
                   {"KortingQRLabel", 232, 26}});
    // Starts at 45, just right of the count, which ends at 43.
    band.addLabel(caption + QStringLiteral("StuksQRLabel"), QRectF(45, 2, 15, 5), QStringLiteral("stuks"));
}

// The prefix must be the caption given to addTotals for the same band, as the label names are made
// from it.
void showTotals(ReportBand &band, const QString &prefix,
                const TVerkoopOverzichtPerPostcodeQuickReport::Totals &t)
{
    band.element(prefix + QStringLiteral("AantalQRLabel"))->caption =
        formatReportNumber(CountFormat, t.aantal);
    band.element(prefix + QStringLiteral("InkoopQRLabel"))->caption =
        formatReportNumber(TotalFormat, t.inkoop.toDouble());
    band.element(prefix + QStringLiteral("PrijsQRLabel"))->caption =
        formatReportNumber(TotalFormat, t.prijs.toDouble());
    band.element(prefix + QStringLiteral("KortingQRLabel"))->caption =
        formatReportNumber(TotalFormat, t.korting.toDouble());
}

} // namespace

// Takes over the rows, which must already be sorted on PostCode. The place names are read from the
// database once, here.
TVerkoopOverzichtPerPostcodeQuickReport::TVerkoopOverzichtPerPostcodeQuickReport(
    Database &db, const SalesReportSelection &selection, PostcodeRows rows)
    : m_selection(selection), m_rows(std::move(rows)), m_places(db)
{
    name = QStringLiteral("VerkoopOverzichtPerPostcodeQuickReport");
    title = QStringLiteral("Verkochte tweewielers per postcode");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    // Must follow the title, which the page header reads.
    layOut();
    dataSource = &m_rows;
    beforePrint = [this](Report &) { QuickRepBeforePrint(); };
}

// Clears both sets of totals, so a repeated run of this object does not count its lines twice.
void TVerkoopOverzichtPerPostcodeQuickReport::QuickRepBeforePrint()
{
    groep = {};
    totaal = {};
}

// Fills the group header from the first row of the postcode: "1234AB" gives "Postcode 1234 AB" and
// the place found under 1234. With an empty postcode the word "Postcode" stands alone.
bool TVerkoopOverzichtPerPostcodeQuickReport::PostcodeQRGroupBeforePrint(ReportBand &band,
                                                                         const ReportContext &context)
{
    const QString postcode = context.value(QStringLiteral("PostCode")).toString();
    band.element(QStringLiteral("PostcodeQRLabel"))->caption =
        QStringLiteral("Postcode ") + postcodeText(postcode);
    band.element(QStringLiteral("PlaatsQRLabel"))->caption =
        QStringLiteral("Plaats ") + m_places.of(postcode);
    return true;
}

// Adds one line to both sets of totals and always lets it print. Null amounts count as 0.
bool TVerkoopOverzichtPerPostcodeQuickReport::DetailQRBandBeforePrint(const ReportContext &context)
{
    const Money prijs = Money::fromDouble(context.value(QStringLiteral("Prijs")).toDouble());
    const Money inkoop = Money::fromDouble(context.value(QStringLiteral("InkoopPrys")).toDouble());
    const Money korting = Money::fromDouble(context.value(QStringLiteral("Korting")).toDouble());
    for (Totals *t : {&groep, &totaal}) {
        t->prijs += prijs;
        t->inkoop += inkoop;
        t->korting += korting;
        // Sales at 400.00 and 0.00 and a line at -150.00 give a count of 1 and a price total of
        // 250.00.
        t->aantal += prijs.cents() >= 0 ? 1 : -1;
    }
    return true;
}

bool TVerkoopOverzichtPerPostcodeQuickReport::PostcodeFooterQRBandBeforePrint(ReportBand &band)
{
    showTotals(band, QStringLiteral("Subtotaal"), groep);
    PostcodeFooterQRBandAfterPrint(); // the captions are set: the next postcode starts from zero
    return true;
}

// Leaves totaal alone, which has to run on over all postcodes.
void TVerkoopOverzichtPerPostcodeQuickReport::PostcodeFooterQRBandAfterPrint()
{
    groep = {};
}

bool TVerkoopOverzichtPerPostcodeQuickReport::QRSummaryBandBeforePrint(ReportBand &band)
{
    showTotals(band, QStringLiteral("Totalen"), totaal);
    return true;
}

// The customer row and the sale row each have their titles in the page header, at 29 and 34, and
// their fields in the detail band, at 0 and 5.
void TVerkoopOverzichtPerPostcodeQuickReport::layOut()
{
    ReportBand &header = addPostcodePageHeader(*this, m_selection, PageWidth, 40);
    addColumnLabels(header, 29,
                    {{"KlantNrTitel", QStringLiteral("Klantnr."), 0, 20},
                     {"NaamTitel", QStringLiteral("Naam"), 20, 70},
                     {"AdresTitel", QStringLiteral("Adres"), 90, 70},
                     {"PlaatsTitel", QStringLiteral("Plaats"), 160, 80}});

    // A header and a footer of 8 each. The group follows the full postcode, so 1234AB and 1234CD
    // get separate subtotals.
    ReportBand &group = addGroupOnField(QStringLiteral("PostcodeQRGroup"), QStringLiteral("PostCode"), 8, 8);
    // Both labels start empty; the group's hook fills them before the band prints.
    group.addLabel(QStringLiteral("PostcodeQRLabel"), QRectF(0, 1, 60, 5), QString());
    group.addLabel(QStringLiteral("PlaatsQRLabel"), QRectF(60, 1, 100, 5), QString());
    group.addLine(QStringLiteral("PostcodeQRShape"), QRectF(0, 7, PageWidth, 0));
    group.beforePrint = [this](ReportBand &band, ReportContext &context) {
        return PostcodeQRGroupBeforePrint(band, context);
    };

    // Ten high to hold two rows of 5.
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 10);
    // Naam, Adres and PlaatsRegel are not database columns: postcodeDetailRows puts them together,
    // so rows straight from selectPostcodeLines would not do here.
    addColumnFields(detail, 0,
                    {{"KlantNrQRDBText", QStringLiteral("KlantNummer"), 0, 20},
                     {"NaamQRDBText", QStringLiteral("Naam"), 20, 70},
                     {"AdresQRDBText", QStringLiteral("Adres"), 90, 70},
                     {"PlaatsQRDBText", QStringLiteral("PlaatsRegel"), 160, 80}});
    // One list sets the titles in the header and the fields in the detail band, so a column moves
    // in both at once. An entry gives a name, the title, the field, the left edge and the width,
    // and for amounts right alignment and a format.
    addListColumns(
        header, 34, detail, 5,
        {{"FactuurNr", QStringLiteral("Factuurnr."), QStringLiteral("FactuurNr"), 0, 20},
         {"Afleverdatum", QStringLiteral("Datum"), QStringLiteral("Afleverdatum"), 20, 20},
         {"Merk", QStringLiteral("Merk"), QStringLiteral("MerkNaam"), 40, 28},
         {"Type", QStringLiteral("Type"), QStringLiteral("Type"), 68, 32},
         {"Uitvoering", QStringLiteral("Uitvoering"), QStringLiteral("Uitvoering"), 100, 28},
         {"Soort", QStringLiteral("Soort"), QStringLiteral("Soort"), 128, 22},
         {"FrameHoogte", QStringLiteral("Fr"), QStringLiteral("FrameHoogte"), 150, 8},
         {"Wielmaat", QStringLiteral("Wi"), QStringLiteral("Wielmaat"), 158, 8},
         {"Kleur", QStringLiteral("Kleur"), QStringLiteral("Kleur"), 166, 22},
         {"InkoopPrys", QStringLiteral("Inkoopprijs"), QStringLiteral("InkoopPrys"), 188, 24, true,
          PriceFormat},
         {"Prijs", QStringLiteral("Verkoopprijs"), QStringLiteral("Prijs"), 212, 24, true, PriceFormat},
         {"Korting", QStringLiteral("Korting"), QStringLiteral("Korting"), 236, 22, true, PriceFormat},
         {"Verzekering", QStringLiteral("Verz"), QStringLiteral("Verzekering"), 262, 15}});
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        return DetailQRBandBeforePrint(context);
    };

    // The footer belongs to the group and is made by addGroupOnField; here it gets its labels and
    // its hook.
    ReportBand &footer = *group.footer;
    addTotals(footer, QStringLiteral("Subtotaal"));
    footer.beforePrint = [this](ReportBand &band, ReportContext &) {
        return PostcodeFooterQRBandBeforePrint(band);
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 8);
    addTotals(summary, QStringLiteral("Totalen"));
    summary.beforePrint = [this](ReportBand &band, ReportContext &) {
        return QRSummaryBandBeforePrint(band);
    };

    // The group header is left out and keeps its type size. These calls come after the bands are
    // filled, since they work on what the bands hold by then.
    useSmallType({&detail, &footer, &summary});
    useSmallCaptions(header);
    cutLinesToColumns(*this);
}
