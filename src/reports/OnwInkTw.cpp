/*
 * Lists the purchase order lines of a period, each with its article and brand, in landscape and
 * without totals. The constructor does nearly all the work: it turns the selection into a
 * condition, a list of values and a sort order, opens the query and lays out the bands. Printing
 * then runs through the rows with one detail line for each. The field names in the layout must
 * match the names in the select list.
 */
#include "reports/OnwInkTw.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{

constexpr double PageWidth = 277;

} // namespace

TInkoopOverzichtTweeWielersQuickReport::TInkoopOverzichtTweeWielersQuickReport(
    Database &db, const PurchaseOverviewSelection &s)
    : RowsQuery(db), m_selection(s), m_rows(RowsQuery)
{
    name = QStringLiteral("InkoopOverzichtTweeWielersQuickReport");
    title = QStringLiteral("Inkoop overzicht tweewielers");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;

    // The order date may carry a time of day: the period runs to the end of its last day.
    QString where = QStringLiteral("B.%1 >= ? AND B.%1 < ?").arg(q("Datum"));
    // With a period to 31 March the upper bound is 1 April, exclusive, so a line of 31 March at
    // 23:59 is still included.
    QVariantList params{s.from, s.to.addDays(1)};
    // Only 'nee', in any case, marks a line as closed; an empty value counts as open. Without the
    // COALESCE a null would make the comparison null and the line would drop out.
    if (s.alleenOpen)
        where += QStringLiteral(" AND LOWER(COALESCE(B.%1, '')) <> 'nee'").arg(q("Open"));
    // The test is on whether a group was given, not on its number, so group 0 can be asked for as
    // well.
    if (s.groep) {
        where += QStringLiteral(" AND B.%1 = ?").arg(q("GroepNr"));
        // The values are bound by position: the two dates first, then the group. A new condition
        // with a placeholder must add its value in the same order.
        params << *s.groep;
    }
    // Text other than the two tested gives article order. Each order ends with Nummer, which
    // settles the order of lines that are otherwise equal.
    QString order;
    if (s.volgorde == QLatin1String("Leverancier"))
        order = QStringLiteral("B.%1, B.%2").arg(q("LeverancierNr"), q("Nummer"));
    else if (s.volgorde == QLatin1String("Leverweek"))
        order = QStringLiteral("B.%1, B.%2, B.%3, B.%4")
                    .arg(q("Leverweek"), q("LevKey"), q("ArtikelNr"), q("Nummer"));
    else
        order = QStringLiteral("B.%1, B.%2, B.%3").arg(q("ArtikelNr"), q("LevKey"), q("Nummer"));
    // Each piece of the statement fills in its own markers, so the numbering starts again at %1.
    // An article is found by its number and LevKey together. The left joins keep order lines whose
    // article is gone, and their brand name is then empty too. The price is the one on the order
    // line, not the article's.
    RowsQuery.setSql(
        QStringLiteral("SELECT B.%1, B.%2, M.%3 AS %4, A.%5, A.%6, A.%7, A.%8, A.%9, A.%10, ")
            .arg(q("LevKey"), q("ArtikelNr"), q("Merk"), q("MerkNaam"), q("Type"), q("Uitvoering"),
                 q("Soort"), q("Framehoogte"), q("Wielmaat"))
            .arg(q("Kleur")) +
        QStringLiteral(
            "B.%1, B.%2, B.%3, B.%4, B.%5 FROM %6 B LEFT JOIN %7 A ON A.%8 = B.%8 AND A.%9 = B.%9 ")
            .arg(q("Inkoopprys"), q("Datum"), q("Leverweek"), q("Aantal"), q("Geleverd"), q("BESTEL"),
                 q("2WIELERS"), q("ArtikelNr"), q("LevKey")) +
        QStringLiteral("LEFT JOIN %1 M ON M.%2 = A.%3 WHERE %4 ORDER BY %5")
            .arg(q("MERKEN"), q("Nummer"), q("Merk"), where, order));
    for (const QVariant &value : params)
        RowsQuery.addBindValue(value);
    RowsQuery.open();
    layOut();
    dataSource = &m_rows;
    beforePrint = [this](Report &) { InkoopOverzichtTweeWielersQuickReportBeforePrint(); };
}

void TInkoopOverzichtTweeWielersQuickReport::InkoopOverzichtTweeWielersQuickReportBeforePrint()
{
    // The header's texts are the selection's, set as the report is laid out.
}

// Reads the title and the stored selection, so the constructor sets both before calling it.
void TInkoopOverzichtTweeWielersQuickReport::layOut()
{
    const PurchaseOverviewSelection &s = m_selection;
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 32);
    // The three texts fill the width exactly: 100, 70 and 107 make 277.
    addSelectionLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel", QStringLiteral("Periode: %1 t/m %2").arg(s.fromText, s.toText), 0, 100},
         {"GroepQRLabel", QStringLiteral("Groep: ") + s.groepText, 100, 70},
         {"OptiesQRLabel",
          QStringLiteral("Opties: Alleen open bestellingen(%1)").arg(s.alleenOpen ? "ja" : "nee"), 170,
          107}});
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 5);
    // The columns adjoin, except for a gap of 3 between the price, which ends at 214, and the date
    // at 217. The last one ends at 263 + 12 = 275, within the page width. Widening a column means
    // shifting all those after it.
    addListColumns(header, 25, detail, 0,
                   {{"LevKey", QStringLiteral("Lev."), QStringLiteral("LevKey"), 0, 10},
                    {"ArtikelNr", QStringLiteral("Artikelnummer"), QStringLiteral("ArtikelNr"), 10, 30},
                    {"Merk", QStringLiteral("Merk"), QStringLiteral("MerkNaam"), 40, 28},
                    {"Type", QStringLiteral("Type"), QStringLiteral("Type"), 68, 34},
                    {"Uitvoering", QStringLiteral("Uitvoering"), QStringLiteral("Uitvoering"), 102, 26},
                    {"Soort", QStringLiteral("Soort"), QStringLiteral("Soort"), 128, 24},
                    {"FrameHoogte", QStringLiteral("Fr"), QStringLiteral("Framehoogte"), 152, 8},
                    {"Wielmaat", QStringLiteral("Wi"), QStringLiteral("Wielmaat"), 160, 8},
                    {"Kleur", QStringLiteral("Kleur"), QStringLiteral("Kleur"), 168, 24},
                    {"Inkoopprys", QStringLiteral("Inkoopprijs"), QStringLiteral("Inkoopprys"), 192, 22, true,
                     QStringLiteral("###,##0.00")},
                    {"Datum", QStringLiteral("Datum"), QStringLiteral("Datum"), 217, 22},
                    {"Leverweek", QStringLiteral("LevWk"), QStringLiteral("Leverweek"), 239, 12, true},
                    {"Aantal", QStringLiteral("Best."), QStringLiteral("Aantal"), 251, 12, true},
                    {"Geleverd", QStringLiteral("Gel."), QStringLiteral("Geleverd"), 263, 12, true}});
    useSmallType({&detail});
    useSmallCaptions(header);
    cutLinesToColumns(*this);
}
