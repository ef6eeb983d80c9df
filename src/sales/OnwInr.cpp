/*
 * Lists the used two-wheelers sold, one band per row of a single query, with totals that build up
 * while the bands print. selectRows composes and opens the query, in which each sale is joined to
 * its latest trade-in; layOut then places columns that refer to the query's column names and
 * aliases, so an alias has to be changed in both. The detail band adds each row to inkoopTotaal,
 * verkoopTotaal and aantal, and the summary band reads them after the last row. The report's own
 * beforePrint sets them to zero first.
 */
#include "sales/OnwInr.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "sales/SalesKinds.h"
#include "shell/ShopReportHeader.h"

namespace
{

constexpr double PageWidth = 277;
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString TotalFormat = QStringLiteral("###,###,##0.00");

} // namespace

TInruilOverzichtQuickReport::TInruilOverzichtQuickReport(Database &db, const TradeInOverviewSelection &selection,
                                                         double btwPercent)
    : RowsQuery(db), m_btwPercent(btwPercent), m_rows(RowsQuery)
{
    name = QStringLiteral("InruilOverzichtQuickReport");
    title = QStringLiteral("Inruil overzicht tweewielers");
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    selectRows(db, selection);
    layOut(selection);
    dataSource = &m_rows;
    // Clears the totals at the start of a run; without this, a second run of the same report
    // object would add its rows to the totals of the first.
    beforePrint = [this](Report &) {
        inkoopTotaal = {};
        verkoopTotaal = {};
        aantal = 0;
    };
}

void TInruilOverzichtQuickReport::selectRows(Database &db, const TradeInOverviewSelection &selection)
{
    const QStringList &tradeIn = SalesKinds::tradeInKinds();
    // One placeholder per trade-in kind: three kinds give "?, ?, ?". The list goes into the
    // statement twice, so the kinds are bound twice as well.
    const QString tradeInList = QStringList(tradeIn.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const QString frame = Database::quoteIdentifier(foldedColumnName(QStringLiteral("FrameNr")));
    // A line without a kind counts as a used one: its NULL becomes '', which passes the test
    // against 'nieuw' and 'nw'. A bare NULL NOT IN (...) is not true in SQL and would drop the
    // line.
    const QString kind = QStringLiteral("COALESCE(R.%1, '')").arg(q("ArtikelSoort"));
    // The frame and plate orders are those of their indexes: ignoring case, a line without one
    // first on either engine, then the line's key.
    const auto byIndexOf = [&db](const char *field) {
        // PostgreSQL puts NULL last in an ascending order unless told otherwise.
        return QStringLiteral("R.%1%2, ")
            .arg(Database::quoteIdentifier(foldedColumnName(QString::fromLatin1(field))),
                 db.isPostgres() ? QStringLiteral(" NULLS FIRST") : QString());
    };
    // Invoice and line number end each order, so that lines with the same frame or plate keep a
    // fixed sequence. For "Verkoopdatum" they are the whole order. A value other than that or
    // "Kenteken" gives the frame order.
    QString order = QStringLiteral("R.%1, R.%2").arg(q("FactuurNr"), q("VolgNr"));
    if (selection.volgorde == QLatin1String("Kenteken"))
        order.prepend(byIndexOf("Kenteken"));
    else if (selection.volgorde != QLatin1String("Verkoopdatum"))
        order.prepend(byIndexOf("FrameNr"));

    // The trade-in a sale came from: of the same frame, taken in on or before the sale's date, the
    // latest. Matched on the folded frame number, which the frame-number index holds.
    const QString latestTradeIn =
        QStringLiteral("SELECT T2.%1, T2.%2 FROM %3 T2 JOIN %4 F2 ON F2.%5 = T2.%1 "
                       "WHERE T2.%6 = R.%6 AND T2.%7 < 0 AND T2.%8 IN (%9) AND F2.%10 <= F.%10 "
                       "ORDER BY F2.%10 DESC, T2.%1 DESC, T2.%2 DESC LIMIT 1")
            .arg(q("FactuurNr"), q("VolgNr"), q("RGL2WIEL"), q("FACTUUR"), q("Nummer"), frame, q("Prys"),
                 q("ArtikelSoort"), tradeInList)
            .arg(q("Datum"));
    // The subquery yields the invoice and line number of one trade-in, so the join to T does not
    // double a sale. With trade-ins of one frame dated 3 March and 10 May, a sale of 1 April gets
    // the first and a sale of 1 June the second; of two on the same day, the higher invoice number
    // wins, then the higher line number. The left joins keep a sale without a trade-in, with NULL
    // in those columns. The COALESCE test stops lines with an empty frame number from matching
    // each other.
    const QString sql =
        QStringLiteral("SELECT R.%1, R.%2, F.%3, K.%4 AS %5, K.%6 AS %7, R.%8, R.%9, M.%10 AS %11, R.%12, R.%13, "
                       "R.%14, T.%1 AS %15, TF.%3 AS %16, TK.%4 AS %17, TK.%6 AS %18 ")
            .arg(q("FactuurNr"), q("VolgNr"), q("Datum"), q("Naam"), q("AanNaam"), q("Plaats"), q("AanPlaats"),
                 q("FrameNr"), q("Kenteken"))
            .arg(q("Merk"), q("MerkNaam"), q("Type"), q("InkoopPrys"), q("Prys"), q("InrFactuurNr"),
                 q("InrDatum"), q("VanNaam"), q("VanPlaats")) +
        QStringLiteral("FROM %1 R JOIN %2 F ON F.%3 = R.%4 LEFT JOIN %5 K ON K.%3 = F.%6 "
                       "LEFT JOIN %7 M ON M.%3 = R.%8 "
                       "LEFT JOIN %1 T ON COALESCE(R.%9, '') <> '' AND (T.%4, T.%10) = (%11) "
                       "LEFT JOIN %2 TF ON TF.%3 = T.%4 LEFT JOIN %5 TK ON TK.%3 = TF.%6 ")
            .arg(q("RGL2WIEL"), q("FACTUUR"), q("Nummer"), q("FactuurNr"), q("KLANT"), q("Klant"), q("MERKEN"),
                 q("Merk"), q("FrameNr"))
            .arg(q("VolgNr"), latestTradeIn) +
        QStringLiteral("WHERE F.%1 > 0 AND F.%2 >= ? AND F.%2 <= ? AND LOWER(%3) NOT IN ('nieuw', 'nw') "
                       "AND %3 NOT IN (%4) ORDER BY %5")
            .arg(q("Status"), q("Afleverdatum"), kind, tradeInList, order);
    // The names went in through chained arg() calls: the first fills %1 to %9 and the next goes on
    // from the lowest number left, %10. A column added in the middle means renumbering the markers
    // and shifting the names along.
    RowsQuery.setSql(sql);
    RowsQuery.setSourceTables({QStringLiteral("RGL2WIEL"), QStringLiteral("FACTUUR")});
    // Values are bound in the order of the question marks in the text: the kinds in the trade-in
    // subquery, the two ends of the period, then the kinds that WHERE leaves out. A clause that
    // moves has to take its bindings along.
    for (const QString &k : tradeIn)
        RowsQuery.addBindValue(k);
    // The period is tested on Afleverdatum, while the trade-in is matched on Datum: a sale dated
    // in March and delivered in April is listed under April.
    RowsQuery.addBindValue(selection.from);
    RowsQuery.addBindValue(selection.to);
    for (const QString &k : tradeIn)
        RowsQuery.addBindValue(k);
    RowsQuery.open();
}

void TInruilOverzichtQuickReport::layOut(const TradeInOverviewSelection &selection)
{
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 30);
    const auto date = [](const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    addColumnLabels(header, ShopPageHeaderTop,
                    {{"PeriodeQRLabel",
                      QStringLiteral("Periode : %1 t/m %2").arg(date(selection.from), date(selection.to)), 0, 120},
                     {"VolgordeQRLabel", QStringLiteral("volgorde: ") + selection.volgorde, 130, 80}});
    // These left edges and widths are repeated by the fields of the detail band, so a column has
    // to be moved in both. The last one starts at 253 and is 24 wide, which ends at PageWidth.
    addColumnLabels(header, 20,
                    {{"FactnrVerkTitel", QStringLiteral("Factnr.verk."), 0, 22},
                     {"DatumVerkTitel", QStringLiteral("Datum"), 22, 19},
                     {"NaamAanTitel", QStringLiteral("Naam/Plaats aan"), 41, 43},
                     {"FactnrInrTitel", QStringLiteral("Factnr. inr."), 84, 22},
                     {"DatumInrTitel", QStringLiteral("Datum"), 106, 19},
                     {"NaamVanTitel", QStringLiteral("Naam/Plaats van"), 125, 41},
                     {"FramenrTitel", QStringLiteral("Framenr/Kenteken"), 166, 32},
                     {"MerkTitel", QStringLiteral("Merk/Type"), 198, 32},
                     {"InkoopprijsTitel", QStringLiteral("Inkoopprijs"), 230, 23, true},
                     {"VerkoopprijsTitel", QStringLiteral("Verkoopprijs"), 253, 24, true}});

    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 11);
    // The column at 106 is missing from this list because the trade-in's date needs its own
    // conversion and is added further down.
    addColumnFields(detail, 0,
                    {{"FactuurNrQRDBText", QStringLiteral("FactuurNr"), 0, 22},
                     {"DatumQRDBText", QStringLiteral("Datum"), 22, 19},
                     {"AanNaamQRDBText", QStringLiteral("AanNaam"), 41, 43},
                     {"InrFactuurNrQRDBText", QStringLiteral("InrFactuurNr"), 84, 22, false, QStringLiteral("0")},
                     {"VanNaamQRDBText", QStringLiteral("VanNaam"), 125, 41},
                     {"FrameNrQRDBText", QStringLiteral("FrameNr"), 166, 32},
                     {"MerkQRDBText", QStringLiteral("MerkNaam"), 198, 32},
                     {"InkoopPrysQRDBText", QStringLiteral("InkoopPrys"), 230, 23, true, PriceFormat},
                     {"PrysQRDBText", QStringLiteral("Prys"), 253, 24, true, PriceFormat}});
    // The second text line of the band, under the same edges: town below name, plate below frame
    // number, type below brand.
    addColumnFields(detail, 5,
                    {{"AanPlaatsQRDBText", QStringLiteral("AanPlaats"), 41, 43},
                     {"VanPlaatsQRDBText", QStringLiteral("VanPlaats"), 125, 41},
                     {"KentekenQRDBText", QStringLiteral("Kenteken"), 166, 32},
                     {"TypeQRDBText", QStringLiteral("Type"), 198, 32}});
    // The trade-in's date comes from a joined column no table names, so it is read as a date here.
    ReportElement &inrDatum = detail.add(ElementType::Expression, QStringLiteral("InrDatumQRDBText"),
                                         QRectF(106, 0, 19, 5));
    inrDatum.expression = ExpressionKind::Custom;
    inrDatum.valueOf = [](const ReportContext &context) {
        return Database::fromDb(FieldDef::date(QStringLiteral("InrDatum")), context.value(QStringLiteral("InrDatum")));
    };
    // Runs for each row as its band is about to print. Amounts become Money before they are added,
    // so the sum does not gather the rounding errors of doubles; a NULL amount counts as 0. A
    // credit's line lowers verkoopTotaal but still adds one to aantal.
    detail.beforePrint = [this](ReportBand &, ReportContext &context) {
        verkoopTotaal += Money::fromDouble(context.value(QStringLiteral("Prys")).toDouble());
        inkoopTotaal += Money::fromDouble(context.value(QStringLiteral("InkoopPrys")).toDouble());
        ++aantal;
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 20);
    summary.addLine(QStringLiteral("TotaalQRShape"), QRectF(0, 1, PageWidth, 0));
    summary.addLabel(QStringLiteral("TotaalQRLabel"), QRectF(166, 2, 15, 5), QStringLiteral("Totaal"));
    // The totals are computed texts and not labels because they are not known yet at this point:
    // the lambda fetches the value when the summary is printed.
    addComputedText(summary, QStringLiteral("AantalQRExpr"), QRectF(181, 2, 17, 5),
                    [this] { return formatReportNumber(QStringLiteral("###,###,##0"), aantal); });
    summary.addLabel(QStringLiteral("StuksQRLabel"), QRectF(200, 2, 15, 5), QStringLiteral("stuks"));
    addComputedText(summary, QStringLiteral("InkoopTotaalQRExpr"), QRectF(223, 2, 30, 5),
                    [this] { return formatReportNumber(TotalFormat, inkoopTotaal.toDouble()); });
    addComputedText(summary, QStringLiteral("VerkoopTotaalQRExpr"), QRectF(247, 2, 30, 5),
                    [this] { return formatReportNumber(TotalFormat, verkoopTotaal.toDouble()); });
    summary.addLabel(QStringLiteral("ResultaatQRLabel"), QRectF(166, 8, 30, 5), QStringLiteral("Resultaat"));
    // Sales of 800 against purchases of 500 give 300 here. The VAT below is worked out from that
    // 300, not from the sales total.
    addComputedText(summary, QStringLiteral("ResultaatQRExpr"), QRectF(247, 8, 30, 5),
                    [this] { return formatReportNumber(TotalFormat, resultaat().toDouble()); });
    summary.addLabel(QStringLiteral("BtwQRLabel"), QRectF(166, 13, 30, 5), QStringLiteral("BTW"));
    addComputedText(summary, QStringLiteral("BtwQRExpr"), QRectF(247, 13, 30, 5),
                    [this] { return formatReportNumber(TotalFormat, btw().toDouble()); });

    // Ten columns do not fit across the page in the report's usual type size.
    const auto smaller = [](ReportElement &element) { element.font.setPointSize(8); };
    // Only elements whose name ends in "Titel" shrink, so the period and order labels of the
    // header keep their size. A new column title needs that ending too.
    for (const auto &element : header.elements)
        if (element->name.endsWith(QLatin1String("Titel")))
            smaller(*element);
    for (ReportBand *band : {&detail, &summary})
        for (const auto &element : band->elements)
            smaller(*element);
    cutLinesToColumns(*this);
}
