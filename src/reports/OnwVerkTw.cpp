/*
 * Prints invoiced two-wheeler lines and adds up their purchase price, price, discount and count.
 * The constructor opens the query through selectTwoWheelerSalesLines, lays out the bands and feeds
 * the rows to the report through m_rows. From there the hooks do the work: the report's own hook
 * clears the totals, the detail hook adds each line to them, the customer band beneath looks at
 * the flag the detail hook sets, and the summary hook writes the totals into its captions. The
 * selection is copied into m_selection, because the layout and the customer band still need it
 * later.
 */
#include "reports/OnwVerkTw.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{

// The right edge of the last column: Verz starts at 262 and is 15 wide. Lines and the options row
// span this width.
constexpr double PageWidth = 277;
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString TotalFormat = QStringLiteral("###,###,##0.00");
const QString CountFormat = QStringLiteral("###,###,##0");

} // namespace

// Builds the statement, binds the filter's values and opens the query, so the caller gets it ready
// to walk. The brand and customer tables are left joined: a line whose brand or customer is not
// found stays in the list with those columns null.
void selectTwoWheelerSalesLines(Query &query, Database &db, const TwoWheelerSalesOverviewSelection &selection)
{
    const SalesLineFilter filter(db, selection.sales, SalesLineFilter::upTo(SalesLineFilter::Type),
                                 SalesLineFilter::PrivateSales::PAndRepairNotes);
    // Blanks sort first on both engines, as the brand and type index has them.
    const QString nullsFirst = db.isPostgres() ? QStringLiteral(" NULLS FIRST") : QString();
    // Invoice and line number close the order in both cases, so lines of the same brand and type
    // keep a fixed sequence. Any volgorde other than "Verkoopdatum" puts brand and type in front:
    // Merk, Type, FactuurNr, VolgNr.
    QString order = QStringLiteral("R.%1, R.%2").arg(q("FactuurNr"), q("VolgNr"));
    if (selection.volgorde != QLatin1String("Verkoopdatum"))
        order.prepend(QStringLiteral("R.%1%3, R.%2%3, ").arg(q("Merk"), q("Type"), nullsFirst));
    // Each piece numbers its markers from %1 and is filled before the pieces are joined. Where a
    // piece has more than nine, a second arg call fills the markers from %10 up. The brand's Merk
    // is renamed MerkNaam to keep it apart from the line's own Merk, which is the brand's number.
    // The where text goes in with a single arg call, so a percent sign inside it is not taken for
    // a marker.
    const QString sql =
        QStringLiteral("SELECT R.%1, R.%2, F.%3, R.%4, M.%4 AS %5, R.%6, R.%7, R.%8, R.%9, R.%10, R.%11, R.%12, ")
            .arg(q("FactuurNr"), q("VolgNr"), q("Afleverdatum"), q("Merk"), q("MerkNaam"), q("Type"),
                 q("Uitvoering"), q("Soort"), q("FrameHoogte"))
            .arg(q("Wielmaat"), q("Kleur"), q("InkoopPrys")) +
        QStringLiteral("G.%1, G.%2, R.%3, K.%4 AS %5, K.%6 AS %7, K.%8 AS %9, K.%10 AS %11 ")
            .arg(q("Prijs"), q("Korting"), q("Verzekering"), q("Nummer"), q("KlantNummer"), q("Naam"),
                 q("KlantNaam"), q("Plaats"), q("KlantPlaats"))
            .arg(q("Telefoon"), q("KlantTelefoon")) +
        QStringLiteral("FROM %1 LEFT JOIN %2 M ON M.%3 = R.%4 LEFT JOIN %5 K ON K.%3 = F.%6 WHERE %7 ORDER BY %8")
            .arg(SalesLineFilter::fromClause(), q("MERKEN"), q("Nummer"), q("Merk"), q("KLANT"), q("Klant"),
                 filter.where(), order);
    query.setSql(sql);
    // The values must be bound in the filter's own order, after the statement is set and before it
    // is opened.
    for (const QVariant &value : filter.params())
        query.addBindValue(value);
    query.open();
}

// RowsQuery is declared before m_rows in the class, so it exists by the time m_rows is built on
// it. Keep that order of declaration.
TVerkoopOverzichtTweeWielersQuickReport::TVerkoopOverzichtTweeWielersQuickReport(
    Database &db, const TwoWheelerSalesOverviewSelection &selection)
    : RowsQuery(db), m_selection(selection), m_rows(RowsQuery)
{
    name = QStringLiteral("VerkoopOverzichtTweeWielersQuickReport");
    title = QStringLiteral("Verkoop overzicht tweewielers");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    selectTwoWheelerSalesLines(RowsQuery, db, selection);
    // Needs title, which the page header takes over as it is now.
    layOut();
    dataSource = &m_rows;
    beforePrint = [this](Report &) { VerkoopOverzichtTweeWielersQuickReportBeforePrint(); };
}

// Starts a run from zero; without it a second run of the same report object would add its lines to
// the totals of the first.
void TVerkoopOverzichtTweeWielersQuickReport::VerkoopOverzichtTweeWielersQuickReportBeforePrint()
{
    inkoopTotaal = {};
    prijsTotaal = {};
    kortingTotaal = {};
    aantal = 0;
    m_accepted = false;
}

// A null amount reads as 0. Two lines at 500.00 and -200.00 leave prijsTotaal at 300.00 and aantal
// at 0.
bool TVerkoopOverzichtTweeWielersQuickReport::DetailQRBandBeforePrint(const ReportContext &context)
{
    // The statement kept only lines that pass; each one printed is counted.
    const Money prijs = Money::fromDouble(context.value(QStringLiteral("Prijs")).toDouble());
    prijsTotaal += prijs;
    inkoopTotaal += Money::fromDouble(context.value(QStringLiteral("InkoopPrys")).toDouble());
    kortingTotaal += Money::fromDouble(context.value(QStringLiteral("Korting")).toDouble());
    // A price of exactly zero counts as a sale, so it adds 1.
    aantal += prijs.cents() >= 0 ? 1 : -1;
    // Stays true until the next run, since this hook lets every line through.
    m_accepted = true;
    return true;
}

// Returning false leaves the customer row out. It can show only when the selection asks for it and
// a line has passed through the detail hook in this run.
bool TVerkoopOverzichtTweeWielersQuickReport::KlantQRSubDetailBeforePrint() const
{
    return m_selection.klantGegevens && m_accepted;
}

// Finds the labels by the names layOut gave them and uses the result at once, so a label renamed
// there must be renamed here too.
void TVerkoopOverzichtTweeWielersQuickReport::QRSummaryBandBeforePrint(ReportBand &summary)
{
    summary.element(QStringLiteral("AantalQRLabel"))->caption = formatReportNumber(CountFormat, aantal);
    summary.element(QStringLiteral("InkoopTotaalQRLabel"))->caption =
        formatReportNumber(TotalFormat, inkoopTotaal.toDouble());
    summary.element(QStringLiteral("PrijsTotaalQRLabel"))->caption =
        formatReportNumber(TotalFormat, prijsTotaal.toDouble());
    summary.element(QStringLiteral("KortingTotaalQRLabel"))->caption =
        formatReportNumber(TotalFormat, kortingTotaal.toDouble());
}

void TVerkoopOverzichtTweeWielersQuickReport::layOut()
{
    const SalesReportSelection &s = m_selection.sales;
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 36);
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(s.fromText, s.toText), 0, 120}});
    // Three boxes of 65 and a last one of 82, which together fill the page width.
    addSelectionLabels(header, ShopPageHeaderTop + 5,
                       {{"GroepQRLabel", QStringLiteral("Groep: ") + s.groepText, 0, 65},
                        {"SubgroepQRLabel", QStringLiteral("Subgroep: ") + s.subGroepText, 65, 65},
                        {"MerkQRLabel", QStringLiteral("Merk: ") + s.merkText, 130, 65},
                        {"TypeQRLabel", QStringLiteral("Type: ") + s.type, 195, 82}});
    addColumnLabels(header, ShopPageHeaderTop + 10,
                    {{"OptiesQRLabel", QStringLiteral("Opties: ") + salesOptionsLine(s), 0, PageWidth}});
    // Left edge and width of every column, repeated in the detail fields below; move a column in
    // both lists. The names must end in "Titel", because the type size at the end of this method
    // is set on header elements by that ending.
    addColumnLabels(header, 30,
                    {{"FactuurNrTitel", QStringLiteral("Factuurnr."), 0, 20},
                     {"DatumTitel", QStringLiteral("Datum"), 20, 20},
                     {"MerkTitel", QStringLiteral("Merk"), 40, 28},
                     {"TypeTitel", QStringLiteral("Type"), 68, 32},
                     {"UitvoeringTitel", QStringLiteral("Uitvoering"), 100, 28},
                     {"SoortTitel", QStringLiteral("Soort"), 128, 22},
                     {"FrTitel", QStringLiteral("Fr"), 150, 8},
                     {"WiTitel", QStringLiteral("Wi"), 158, 8},
                     {"KleurTitel", QStringLiteral("Kleur"), 166, 22},
                     {"InkoopprijsTitel", QStringLiteral("Inkoopprijs"), 188, 24, true},
                     {"VerkoopprijsTitel", QStringLiteral("Verkoopprijs"), 212, 24, true},
                     {"KortingTitel", QStringLiteral("Korting"), 236, 22, true},
                     {"VerzTitel", QStringLiteral("Verz"), 262, 15}});

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 5);
    addColumnFields(detail, 0,
                    {{"FactuurNrQRDBText", QStringLiteral("FactuurNr"), 0, 20},
                     {"AfleverdatumQRDBText", QStringLiteral("Afleverdatum"), 20, 20},
                     {"MerkQRDBText", QStringLiteral("MerkNaam"), 40, 28},
                     {"TypeQRDBText", QStringLiteral("Type"), 68, 32},
                     {"UitvoeringQRDBText", QStringLiteral("Uitvoering"), 100, 28},
                     {"SoortQRDBText", QStringLiteral("Soort"), 128, 22},
                     {"FrameHoogteQRDBText", QStringLiteral("FrameHoogte"), 150, 8},
                     {"WielmaatQRDBText", QStringLiteral("Wielmaat"), 158, 8},
                     {"KleurQRDBText", QStringLiteral("Kleur"), 166, 22},
                     {"InkoopPrysQRDBText", QStringLiteral("InkoopPrys"), 188, 24, true, PriceFormat},
                     {"PrijsQRDBText", QStringLiteral("Prijs"), 212, 24, true, PriceFormat},
                     {"KortingQRDBText", QStringLiteral("Korting"), 236, 22, true, PriceFormat},
                     {"VerzekeringQRDBText", QStringLiteral("Verzekering"), 262, 15}});
    detail.beforePrint = [this](ReportBand &, ReportContext &context) { return DetailQRBandBeforePrint(context); };

    // A child of the detail band, filled from the same row: the query already carries the
    // customer, so no second one is needed.
    ReportBand &klant = detail.addChild(QStringLiteral("KlantQRSubDetail"), 5);
    addColumnFields(klant, 0,
                    {{"KlantNummerQRDBText", QStringLiteral("KlantNummer"), 20, 20},
                     {"KlantNaamQRDBText", QStringLiteral("KlantNaam"), 40, 60},
                     {"KlantPlaatsQRDBText", QStringLiteral("KlantPlaats"), 100, 50},
                     {"KlantTelefoonQRDBText", QStringLiteral("KlantTelefoon"), 166, 40}});
    klant.beforePrint = [this](ReportBand &, ReportContext &) { return KlantQRSubDetailBeforePrint(); };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("QRSummaryBand"), 8);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(0, 1, PageWidth, 0));
    summary.addLabel(QStringLiteral("TotalenQRLabel"), QRectF(0, 2, 20, 5), QStringLiteral("Totalen"));
    // The captions stay empty until the summary hook fills them. The boxes start further left than
    // their columns to give totals more room, but end on the same edge: InkoopTotaal runs from 182
    // to 212, and its column from 188 to 212.
    const auto right = [&summary](const char *name, double left, double width) {
        summary.addLabel(QString::fromLatin1(name), QRectF(left, 2, width, 5), QString()).alignment =
            Qt::AlignRight | Qt::AlignTop;
    };
    right("AantalQRLabel", 20, 18);
    summary.addLabel(QStringLiteral("StuksQRLabel"), QRectF(40, 2, 15, 5), QStringLiteral("stuks"));
    right("InkoopTotaalQRLabel", 182, 30);
    right("PrijsTotaalQRLabel", 206, 30);
    right("KortingTotaalQRLabel", 232, 26);
    summary.beforePrint = [this](ReportBand &band, ReportContext &) {
        QRSummaryBandBeforePrint(band);
        return true;
    };

    // Thirteen columns fit across the page only in a smaller type size.
    for (ReportBand *band : {&header, &detail, &klant, &summary})
        for (const auto &element : band->elements)
            if (band != &header || element->name.endsWith(QLatin1String("Titel")))
                element->font.setPointSize(8);
    // Comes last, when the bands are filled and their final type size is set.
    cutLinesToColumns(*this);
}
