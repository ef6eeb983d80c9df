/*
 * Prints the till receipts of a period with their lines, followed by the settled takings split by
 * payment kind and VAT class. One joined query delivers a row for each receipt line with the
 * receipt's own fields repeated on it; a group on Bonnummer turns those repeats into a single
 * heading row. The detail band's beforePrint decides whether a line prints and adds it to
 * afgerekend and grid, so the summary is right only after the detail rows have passed. The
 * constructor opens the query before it lays out the bands.
 */
#include "cashoffice/OnwKasJnpas.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportColumns.h"
#include "shell/ShopReportHeader.h"
#include "till/ReceiptStore.h"
#include "till/TillTables.h"

namespace
{

constexpr double PageWidth = 190;
const QString PriceFormat = QStringLiteral("###,##0.00");
const QString TotalFormat = QStringLiteral("###,###,##0.00");

} // namespace

// m_rows is built from RowsQuery, so RowsQuery has to stay declared before it in the class:
// members are constructed in the order of declaration. The query is open once the constructor
// returns, so isEmpty() can be asked before the report is run.
TKassaJournaalQuickReport::TKassaJournaalQuickReport(Database &db, const CashJournalSelection &selection)
    : RowsQuery(db), m_rows(RowsQuery)
{
    name = QStringLiteral("KassaJournaalQuickReport");
    title = QStringLiteral("Kassa journaal");
    printFunction = QStringLiteral("DiversenPrinter");
    selectRows(selection);
    layOut(selection);
    dataSource = &m_rows;
    // The sums belong to one run. They are cleared here, not in the constructor, so that running
    // the report again starts from zero.
    beforePrint = [this](Report &) {
        afgerekend = {};
        for (auto &row : grid)
            for (Money &cell : row)
                cell = {};
    };
}

void TKassaJournaalQuickReport::selectRows(const CashJournalSelection &selection)
{
    // Only these two exact texts filter. Another value, such as the default "Alle", adds no
    // condition to the statement and no fourth bind value.
    const bool filtered =
        selection.afrekenWijze == QLatin1String("Kontant") || selection.afrekenWijze == QLatin1String("Pin");
    // Both orders keep the lines of one receipt together and end on Bonregel. The group on
    // Bonnummer depends on that: scattered lines would print their receipt's heading again.
    const QString order =
        selection.volgorde == QLatin1String("Bonnummer")
            ? QStringLiteral("H.%1, R.%2").arg(q("Bonnummer"), q("Bonregel"))
            : QStringLiteral("H.%1, H.%2, R.%3").arg(q("Datum"), q("Bonnummer"), q("Bonregel"));
    // Each piece starts again at %1 and is filled by its own arg call before the pieces are
    // joined. Both joins are left joins, so a receipt without a known cashier or without lines
    // still appears. The CASE tests the number of the joined cashier, not the name: only when no
    // cashier was found does the bound replacement text take the name's place.
    const QString sql =
        QStringLiteral("SELECT H.%1, H.%2, H.%3, H.%4, H.%5, H.%6, H.%7, H.%8, H.%9, ")
            .arg(q("Bonnummer"), q("Datum"), q("Tijd"), q("Bediende"), q("KassaNr"), q("TotBedrag"),
                 q("Betaalwijze1"), q("BedrBetw1"), q("Betaalwijze2")) +
        QStringLiteral("H.%1, H.%2, H.%3, H.%4, CASE WHEN P.%5 IS NULL THEN ? ELSE P.%6 END AS %7, ")
            .arg(q("BedrBetw2"), q("Betaalwijze3"), q("BedrBetw3"), q("Status"), q("Nummer"), q("Naam"),
                 q("BediendeNaam")) +
        QStringLiteral("R.%1, R.%2, R.%3, R.%4, R.%5, R.%6, R.%7 ")
            .arg(q("Bonregel"), q("Aantal"), q("Omschrijving"), q("Prijs"), q("Totaal"), q("BtwCode"),
                 q("FactuurNr")) +
        QStringLiteral("FROM %1 H LEFT JOIN %2 P ON P.%3 = H.%4 LEFT JOIN %5 R ON R.%6 = H.%6 "
                       "WHERE H.%7 >= ? AND H.%7 <= ?%8 ORDER BY %9")
            .arg(Database::quoteIdentifier(TillTables::Headers), q("PERSONL"), q("Nummer"), q("Bediende"),
                 Database::quoteIdentifier(TillTables::Lines), q("Bonnummer"), q("Datum"),
                 filtered ? QStringLiteral(" AND H.%1 = ?").arg(q("Betaalwijze1")) : QString(), order);
    RowsQuery.setSql(sql);
    RowsQuery.setSourceTables({TillTables::Headers, TillTables::Lines});
    // The values bind in the order of the question marks: the replacement name in the SELECT list,
    // from, to and, only when filtered, the payment kind. A new placeholder in the statement must
    // get its value at the same position here.
    RowsQuery.addBindValue(QStringLiteral("ONBEKEND"));
    RowsQuery.addBindValue(selection.from);
    RowsQuery.addBindValue(selection.to);
    if (filtered)
        RowsQuery.addBindValue(selection.afrekenWijze);
    RowsQuery.open();
}

void TKassaJournaalQuickReport::layOut(const CashJournalSelection &selection)
{
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    addColumnLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel", QStringLiteral("Periode : %1 t/m %2").arg(selection.fromText, selection.toText),
          0, 100},
         {"AfrekenWijzeQRLabel", selection.afrekenWijze, 100, 40}});
    // Left edges and widths match those of the receipt fields below, so a column has to be changed
    // in both places. The last one ends at 176 + 14 = 190, the full PageWidth.
    addColumnLabels(header, 20,
                    {{"BonnrQRLabel", QStringLiteral("Bonnr."), 0, 11, true},
                     {"DatumQRLabel", QStringLiteral("Datum"), 12, 16},
                     {"TijdQRLabel", QStringLiteral("Tijd"), 28, 13, true},
                     {"BediendeQRLabel", QStringLiteral("Bediende"), 42, 23},
                     {"KassaNrQRLabel", QStringLiteral("K.nr."), 65, 8, true},
                     {"BedragQRLabel", QStringLiteral("Bedrag"), 73, 16, true},
                     {"Betaalwijze1QRLabel", QStringLiteral("Betaalwijze1"), 90, 20},
                     {"Bedrag1QRLabel", QStringLiteral("Bedrag1"), 110, 14, true},
                     {"Betaalwijze2QRLabel", QStringLiteral("Betaalwijze2"), 125, 20},
                     {"Bedrag2QRLabel", QStringLiteral("Bedrag2"), 145, 14, true},
                     {"Betaalwijze3QRLabel", QStringLiteral("Betaalwijze3"), 160, 16},
                     {"Bedrag3QRLabel", QStringLiteral("Bedrag3"), 176, 14, true}});

    // The receipt row heads its lines.
    ReportBand &receipt = addGroupOnField(QStringLiteral("BonGroupBand"), QStringLiteral("Bonnummer"), 5, 0);
    // The group serves for its heading row alone; nothing is printed to close a receipt.
    receipt.footer->enabled = false;
    addColumnFields(receipt, 0,
                    {{"BonnummerQRDBText", QStringLiteral("Bonnummer"), 0, 11, true},
                     {"DatumQRDBText", QStringLiteral("Datum"), 12, 16},
                     {"TijdQRDBText", QStringLiteral("Tijd"), 28, 13, true},
                     {"BediendeNaamQRDBText", QStringLiteral("BediendeNaam"), 42, 23},
                     {"KassaNrQRDBText", QStringLiteral("KassaNr"), 65, 8, true},
                     {"TotBedragQRDBText", QStringLiteral("TotBedrag"), 73, 16, true, PriceFormat},
                     {"Betaalwijze1QRDBText", QStringLiteral("Betaalwijze1"), 90, 20},
                     {"BedrBetw1QRDBText", QStringLiteral("BedrBetw1"), 110, 14, true, PriceFormat},
                     {"Betaalwijze2QRDBText", QStringLiteral("Betaalwijze2"), 125, 20},
                     {"BedrBetw2QRDBText", QStringLiteral("BedrBetw2"), 145, 14, true, PriceFormat},
                     {"Betaalwijze3QRDBText", QStringLiteral("Betaalwijze3"), 160, 16},
                     {"BedrBetw3QRDBText", QStringLiteral("BedrBetw3"), 176, 14, true, PriceFormat}});

    ReportBand &line = addBand(BandType::Detail, QStringLiteral("RegelDetailBand"), 4.5);
    line.addLabel(QStringLiteral("StreepjeQRLabel"), QRectF(4, 0, 3, 4.5), QStringLiteral("-"));
    addColumnFields(line, 0,
                    {{"AantalQRDBText", QStringLiteral("Aantal"), 7, 10, true},
                     {"OmschrijvingQRDBText", QStringLiteral("Omschrijving"), 20, 70},
                     {"PrijsQRDBText", QStringLiteral("Prijs"), 90, 18, true, PriceFormat},
                     {"TotaalQRDBText", QStringLiteral("Totaal"), 110, 18, true, PriceFormat},
                     {"BtwCodeQRDBText", QStringLiteral("BtwCode"), 130, 8, true},
                     {"FactuurNrQRDBText", QStringLiteral("FactuurNr"), 140, 20, true, QStringLiteral("#")}},
                    4.5);
    // A receipt without lines (a no-sale) prints its row alone; only settled receipts are summed.
    line.beforePrint = [this](ReportBand &, ReportContext &context) {
        // For a receipt without lines the left join still yields one row, with all columns of R
        // null. Bonregel is the mark of that row, which is neither printed nor summed.
        if (context.value(QStringLiteral("Bonregel")).isNull())
            return false;
        // Lines of a receipt with another status print, but leave before the sums.
        if (context.value(QStringLiteral("Status")).toString() != ReceiptStatus::Afgerekend)
            return true;
        // The payment class comes from the receipt and the VAT class from the line, so one receipt
        // can spread over several columns but stays in one row. A line of 12,50 with code 2 on a
        // receipt paid first by "Pin" goes to grid[Pin][Laag]. A null code reads as 0 and lands in
        // Nul.
        const QString kind = context.value(QStringLiteral("Betaalwijze1")).toString();
        const PaymentClass payment = kind == QLatin1String("Kontant") ? Kontant
                                     : kind == QLatin1String("Pin")   ? Pin
                                                                      : Anders;
        const int code = context.value(QStringLiteral("BtwCode")).toInt();
        const VatClass vat = code == 1 ? Hoog : code == 2 ? Laag : Nul;
        const Money totaal = Money::fromDouble(context.value(QStringLiteral("Totaal")).toDouble());
        // Total and cell grow together, which keeps afgerekend equal to the sum of the nine cells.
        afgerekend += totaal;
        grid[payment][vat] += totaal;
        return true;
    };

    ReportBand &summary = addBand(BandType::Summary, QStringLiteral("SummaryBand"), 34);
    // Captures nothing and is copied into the lambdas below, because they run after layOut has
    // returned.
    const auto total = [](Money m) { return formatReportNumber(TotalFormat, m.toDouble()); };
    summary.addLabel(QStringLiteral("AfgerekendQRLabel"), QRectF(0, 2, 40, 5),
                     QStringLiteral("Totaal afgerekend"));
    addComputedText(summary, QStringLiteral("AfgerekendQRExpr"), QRectF(40, 2, 30, 5),
                    [this, total] { return total(afgerekend); });
    constexpr double gridTop = 9, rowHeight = 5, captionWidth = 20, cellWidth = 30;
    // The frame runs from 9 to 9 + 22 = 31 and so stays within the band's height of 34; its width
    // is 20 + 4 * 30 + 2 = 142.
    summary.addFrame(QStringLiteral("RasterQRShape"),
                     QRectF(0, gridTop, captionWidth + 4 * cellWidth + 2, rowHeight * 4 + 2));
    // The first three follow the order of VatClass and the row names below follow PaymentClass,
    // since the loop counters index grid directly. Reordering either would put amounts under the
    // wrong caption.
    const char *columns[] = {"goed. 0 %:", "goed. laag:", "goed. hoog:", "totaal:"};
    const char *columnNames[] = {"Nul", "Laag", "Hoog", "Totaal"};
    for (int c = 0; c < 4; ++c) {
        ReportElement &caption =
            summary.addLabel(QStringLiteral("%1QRLabel").arg(QLatin1String(columnNames[c])),
                             QRectF(captionWidth + c * cellWidth, gridTop + 1, cellWidth, rowHeight),
                             QString::fromLatin1(columns[c]));
        caption.alignment = Qt::AlignRight | Qt::AlignTop;
    }
    const char *rows[] = {"kontant", "pin", "anders"};
    const char *rowNames[] = {"Kontant", "Pin", "Anders"};
    for (int r = 0; r < 3; ++r) {
        // One row is skipped for the column captions: the rows start at 15, 20 and 25.
        const double top = gridTop + 1 + (r + 1) * rowHeight;
        summary.addLabel(QStringLiteral("%1QRLabel").arg(QLatin1String(rowNames[r])),
                         QRectF(1, top, captionWidth, rowHeight), QString::fromLatin1(rows[r]));
        for (int c = 0; c < 4; ++c)
            addComputedText(
                summary,
                QStringLiteral("%1%2QRExpr").arg(QLatin1String(rowNames[r]), QLatin1String(columnNames[c])),
                QRectF(captionWidth + c * cellWidth, top, cellWidth, rowHeight), [this, total, r, c] {
                    // The fourth column has no cell of its own and is added up from the row's
                    // three when it is printed.
                    return total(c < 3 ? grid[r][c] : grid[r][Nul] + grid[r][Laag] + grid[r][Hoog]);
                });
    }

    // Twelve columns across a portrait page: a payment kind, a name or a description wider than its
    // column is cut there rather than printed over the amount beside it.
    for (ReportBand *band : {&header, &receipt, &line, &summary})
        for (const auto &element : band->elements) {
            // This pass comes last because it reaches only elements already added to the bands.
            // The title keeps its own size.
            if (element->name != QLatin1String("TitelQRLabel"))
                element->font.setPointSize(7);
            // Only left-aligned data fields are cut; amounts and numbers are right-aligned and are
            // left whole.
            if ((band == &receipt || band == &line) && element->type == ElementType::DataField &&
                !(element->alignment & Qt::AlignRight))
                cutToColumn(*element);
        }
}
