/*
 * Prints the stocktaking list in landscape from the kind's scratch table, with count, stock and
 * difference for each article that has a count or a stock other than 0. The constructor opens that
 * table, so the list has to be built before the report is made; hasLines then tells whether there
 * is a line to print.
 */
#include "stock/StockCountReport.h"

#include "platform/db/Database.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"

namespace
{

constexpr double PageWidth = 277;

// Null counts as 0 through toInt. A count of 0 with 5 in stock is printed, and so is 5 with 5,
// though they do not differ; only 0 with 0 drops out.
bool printed(const QVariant &opname, const QVariant &voorraad)
{
    return opname.toInt() != 0 || voorraad.toInt() != 0;
}

} // namespace

StockCountReport::StockCountReport(Database &db, const StockCount::Kind &kind, const QString &reportTitle,
                                   const QString &options)
    : TempTable(db, kind.scratchTable), m_rows(TempTable)
{
    title = reportTitle;
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 25);
    header.addLabel(QStringLiteral("OptiesQRLabel"), QRectF(0, ShopPageHeaderTop, 140, 5),
                    QStringLiteral("Opties: ") + options);
    // Each column starts where the one before it ends: 0+12=12, 12+40=52, 52+100=152, then steps
    // of 25 up to 227, within PageWidth. The detail fields below use the same positions and
    // widths, so a change belongs in both lists.
    addColumnLabels(header, 19,
                    {{"LevTitel", QStringLiteral("Lev"), 0, 12},
                     {"ArtikelnrTitel", QStringLiteral("Artikelnr."), 12, 40},
                     {"OmschrijvingTitel", QStringLiteral("Omschrijving"), 52, 100},
                     {"OpnameTitel", QStringLiteral("Opname"), 152, 25, true},
                     {"VoorraadTitel", QStringLiteral("Voorraad"), 177, 25, true},
                     {"VerschilTitel", QStringLiteral("Verschil"), 202, 25, true}});
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    addColumnFields(detail, 0,
                    {{"LevKeyQRDBText", QStringLiteral("LevKey"), 0, 12},
                     {"CodeQRDBText", QStringLiteral("Code"), 12, 40},
                     {"OmschryvingQRDBText", QStringLiteral("Omschryving"), 52, 100},
                     {"OpnameQRDBText", QStringLiteral("Opname"), 152, 25, true},
                     {"VoorraadQRDBText", QStringLiteral("Voorraad"), 177, 25, true},
                     {"VerschilQRDBText", QStringLiteral("Verschil"), 202, 25, true}});
    detail.beforePrint = [](ReportBand &, ReportContext &context) {
        return printed(context.value(QStringLiteral("Opname")), context.value(QStringLiteral("Voorraad")));
    };
    TempTable.open();
    dataSource = &m_rows;
}

// Puts the condition of printed in SQL, and the two must stay equal, or a report without lines
// could go out. A null fails the <> 0 test here, just as toInt makes it 0 there.
bool StockCountReport::hasLines()
{
    return TempTable.database()
               .selectValue(
                   QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Opname\" <> 0 OR \"Voorraad\" <> 0")
                       .arg(Database::quoteIdentifier(TempTable.tableName())))
               .toInt() > 0;
}
