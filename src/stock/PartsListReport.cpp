/*
 * Prepares what both parts lists print: the constructor turns the dialog's texts into an index
 * order and filters on ARTIKEL, opens the table and connects it as data source. The page header
 * repeats the choices as text. A derived report then calls addArticleTitles and addArticleLine
 * with its own extra columns.
 */
#include "stock/PartsListReport.h"

#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"
#include "stock/StockReportChoices.h"

const QString PartsListReport::PriceFormat = QStringLiteral("##,###,##0.00");

// Each column starts where the one before ends: 12 + 35 = 47, 47 + 90 = 137, and 137 + 25 = 162,
// where the columns in more can start.
void PartsListReport::addArticleTitles(const QList<ReportColumn> &more)
{
    addColumnLabels(PageHeader, TitlesTop,
                    QList<ReportColumn>{{"LevTitel", QStringLiteral("Lev"), 0, 12},
                                        {"ArtikelnrTitel", QStringLiteral("Artikelnr."), 12, 35},
                                        {"OmschrijvingTitel", QStringLiteral("Omschrijving"), 47, 90},
                                        {"VerkprijsTitel", QStringLiteral("Verk.prijs"), 137, 25, true}} +
                        more);
}

// Left edges and widths repeat those of addArticleTitles, so that values stand under their titles;
// change both together.
ReportBand &PartsListReport::addArticleLine(const QList<ReportColumn> &more)
{
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailBand"), 5);
    addColumnFields(detail, 0,
                    QList<ReportColumn>{{"LevKeyQRDBText", QStringLiteral("LevKey"), 0, 12},
                                        {"CodeQRDBText", QStringLiteral("Code"), 12, 35},
                                        {"OmschryvingQRDBText", QStringLiteral("Omschryving"), 47, 90},
                                        {"VerkPrysQRDBText", QStringLiteral("VerkPrys"), 137, 25, true, PriceFormat}} +
                        more);
    return detail;
}

// ArtikelTable is declared before m_rows, so it exists when m_rows is built on it.
PartsListReport::PartsListReport(Database &db, const PartsListSelection &selection, const QString &reportTitle)
    : ArtikelTable(db, QStringLiteral("ARTIKEL")), PageHeader(addShopPageHeader(*this, reportTitle, PageWidth, 35)),
      m_selection(selection), m_rows(ArtikelTable)
{
    title = reportTitle;
    printFunction = QStringLiteral("DiversenPrinter");
    orientation = QPageLayout::Landscape;
    addColumnLabels(PageHeader, ShopPageHeaderTop,
                    {{"GroepQRLabel", QStringLiteral("Groep: ") + selection.groep, 0, 120},
                     {"SubGroepQRLabel", QStringLiteral("Subgroep: ") + selection.subGroep, 0, 120},
                     {"LeverancierQRLabel", QStringLiteral("Leverancier: ") + selection.leverancier, 0, 120}});
    PageHeader.element(QStringLiteral("SubGroepQRLabel"))->rect.translate(0, 5);
    PageHeader.element(QStringLiteral("LeverancierQRLabel"))->rect.translate(0, 10);

    static const QHash<QString, QStringList> orders = {{QStringLiteral("Barcode"), {QStringLiteral("Barcode")}},
                                                        {QStringLiteral("Groep"), {QStringLiteral("SubGroep")}},
                                                        {QStringLiteral("Omschrijving"), {QStringLiteral("Omschryving")}}};
    // Groep sorts on the SubGroep field; an order text without an entry, such as Artikelnummer,
    // sorts on Code and then LevKey.
    ArtikelTable.setIndexFields(orders.value(selection.volgorde, {QStringLiteral("Code"), QStringLiteral("LevKey")}));
    const GroupLimit limit = groupLimit(db, 2, selection.groep, selection.subGroep);
    if (limit.groep)
        ArtikelTable.addFilter(QStringLiteral("Groep"), Table::FilterOp::Equal, *limit.groep);
    if (limit.subGroep)
        ArtikelTable.addFilter(QStringLiteral("SubGroep"), Table::FilterOp::Equal, *limit.subGroep);
    if (!isAlleChoice(selection.leverancier))
        ArtikelTable.addFilter(QStringLiteral("LevKey"), Table::FilterOp::Equal, selection.leverancier);
    // The test is whether a limit is given, not its value: a limit of 0 also adds a filter.
    if (selection.prijsVanaf)
        ArtikelTable.addFilter(QStringLiteral("VerkPrys"), Table::FilterOp::GreaterOrEqual, *selection.prijsVanaf);
    if (selection.prijsTotEnMet)
        ArtikelTable.addFilter(QStringLiteral("VerkPrys"), Table::FilterOp::LessOrEqual, *selection.prijsTotEnMet);
    ArtikelTable.open();
    // When groupLimit says that nothing can match, the report gets no data source, since the
    // filters alone would not express that.
    dataSource = limit.nothing ? nullptr : &m_rows;
}
