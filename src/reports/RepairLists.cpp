/*
 * Builds the queries behind the two workshop lists and the page header they share.
 * repairHeaderCondition makes one condition on the documents, and the header query, the line
 * queries and the history's test for an empty list all use it, so headers and lines cover the same
 * documents. The constructor opens the header query, then the WerkzaamhedenLines, and hands the
 * headers to the report as its data source. linesOf rebuilds the condition from m_kind and
 * m_selection, so both must be set before it is called.
 */
#include "reports/RepairLists.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListReportParts.h"
#include "sales/SalesDocuments.h"
#include "shell/ShopReportHeader.h"

namespace
{

// The two labels of addListHeader fill this width: 100 for the period and 90 for the order.
constexpr double PageWidth = 190;

} // namespace

RepairHeaderCondition repairHeaderCondition(RepairList kind, const RepairListSelection &s)
{
    // The jobs are the open orders by their planned ready day, the history the repair notes by their
    // delivery day; both days may carry a time of day.
    const bool jobs = kind == RepairList::Jobs;
    // The values follow the question marks: kind, first day, day after the last. A period of 1 to
    // 31 March ends before 1 April, so a job planned for 31 March at 15:00 is in it. A document
    // whose day is NULL fails the comparison and stays out.
    return {QStringLiteral("F.%1 %2 0 AND F.%3 = ? AND F.%4 >= ? AND F.%4 < ?")
                .arg(q("Status"), jobs ? QStringLiteral("=") : QStringLiteral("<>"), q("Soort"),
                     jobs ? q("DatumGereed") : q("Afleverdatum")),
            {SalesDocuments::RepairKind, s.from, s.to.addDays(1)}};
}

// The jobs are tested without the period, so this can be true while the header query finds no
// rows.
bool RepairListReport::anyHeaders(Database &db, RepairList kind, const RepairListSelection &selection)
{
    // The jobs list is empty only without any open repair order; the history without a note in the period.
    if (kind == RepairList::Jobs)
        return !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = 0 AND %3 = ? LIMIT 1")
                              .arg(q("FACTUUR"), q("Status"), q("Soort")),
                          {SalesDocuments::RepairKind})
                    .isEmpty();
    const RepairHeaderCondition condition = repairHeaderCondition(kind, selection);
    return !db.select(QStringLiteral("SELECT 1 FROM %1 F WHERE %2 LIMIT 1").arg(q("FACTUUR"), condition.sql),
                      condition.params)
                .isEmpty();
}

RepairListReport::RepairListReport(Database &db, RepairList kind, const RepairListSelection &selection)
    : HeadersQuery(db), m_selection(selection), m_kind(kind), m_headers(HeadersQuery)
{
    printFunction = QStringLiteral("DiversenPrinter");
    const RepairHeaderCondition condition = repairHeaderCondition(kind, selection);
    // Blanks sort first on both engines, as the planning indexes have them.
    const QString nullsFirst = db.isPostgres() ? QStringLiteral(" NULLS FIRST") : QString();
    // The document number comes last to settle equal dates and times, so the order does not vary
    // between runs.
    QString order = QStringLiteral("F.%1%3, F.%2%3, F.%4")
                        .arg(q("DatumGereed"), q("TijdGereed"), nullsFirst, q("Nummer"));
    // The mechanic goes in front of the order already built: documents without one come first,
    // then those of each mechanic by date and time.
    if (selection.perMonteur)
        order.prepend(QStringLiteral("F.%1%2, ").arg(q("Werknemer"), nullsFirst));
    // One arg call takes at most nine texts, hence the separate call for %10. PERSONL and KLANT
    // both have a column Naam, so each gets an alias of its own. The left joins keep a document
    // whose mechanic or customer is not found.
    HeadersQuery.setSql(
        QStringLiteral("SELECT F.%1, F.%2, F.%3, F.%4, F.%5, F.%6, F.%7, F.%8, F.%9, F.%10, ")
            .arg(q("Nummer"), q("Datum"), q("Afleverdatum"), q("DatumGereed"), q("TijdGereed"),
                 q("Werknemer"), q("Merk"), q("Type"), q("FrameNr"))
            .arg(q("Kenteken")) +
        QStringLiteral("P.%1 AS %2, K.%3 AS %4, K.%1 AS %5, K.%6 AS %7, K.%8 AS %9 FROM %10 F ")
            .arg(q("Naam"), q("Monteur"), q("VoorNaam"), q("KlantVoorNaam"), q("KlantNaam"), q("Telefoon"),
                 q("KlantTelefoon"), q("Plaats"), q("KlantPlaats"))
            .arg(q("FACTUUR")) +
        QStringLiteral("LEFT JOIN %1 P ON P.%2 = F.%3 LEFT JOIN %4 K ON K.%2 = F.%5 WHERE %6 ORDER BY %7")
            .arg(q("PERSONL"), q("Nummer"), q("Werknemer"), q("KLANT"), q("Klant"), condition.sql, order));
    HeadersQuery.setSourceTables({QStringLiteral("FACTUUR")});
    for (const QVariant &value : condition.params)
        HeadersQuery.addBindValue(value);
    HeadersQuery.open();
    WerkzaamhedenLines = linesOf(
        db, "RGLWERKP", {QStringLiteral("Omschrijving"), QStringLiteral("Tijd"), QStringLiteral("Prys")});
    dataSource = &m_headers;
}

std::unique_ptr<DocumentLines> RepairListReport::linesOf(Database &db, const char *table,
                                                         const QStringList &columns)
{
    const RepairHeaderCondition condition = repairHeaderCondition(m_kind, m_selection);
    QStringList selected;
    for (const QString &column : columns)
        selected << QStringLiteral("R.") + Database::quoteIdentifier(column);
    // The names passed last follow the select list, FactuurNr first, so the two must change
    // together. An empty columns list would leave a comma before FROM and an invalid statement.
    // The sort keeps the lines of one document together, in VolgNr order.
    return std::make_unique<DocumentLines>(
        db,
        QStringLiteral("SELECT R.%1, %2 FROM %3 R JOIN %4 F ON F.%5 = R.%1 WHERE %6 ORDER BY R.%1, R.%7")
            .arg(q("FactuurNr"), selected.join(QStringLiteral(", ")), q(table), q("FACTUUR"), q("Nummer"),
                 condition.sql, q("VolgNr")),
        condition.params, QStringList{QStringLiteral("FactuurNr")} + columns);
}

ReportBand &RepairListReport::addListHeader(const QList<ReportColumn> &titles)
{
    // The title is read at this moment, so a report sets it before it calls addListHeader.
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 26);
    addColumnLabels(
        header, ShopPageHeaderTop,
        {{"PeriodeQRLabel",
          QStringLiteral("Periode : %1 t/m %2").arg(m_selection.fromText, m_selection.toText), 0, 100},
         {"VolgordeQRLabel",
          m_selection.perMonteur ? QStringLiteral("per monteur op datum en tijd")
                                 : QStringLiteral("op datum en tijd"),
          100, 90}});
    addColumnLabels(header, 20, titles);
    return header;
}

QVariant RepairListReport::klant(const ReportContext &context)
{
    return listedCustomerName(context.value(QStringLiteral("KlantVoorNaam")),
                              context.value(QStringLiteral("KlantNaam")));
}

QVariant RepairListReport::frameOfKenteken(const ReportContext &context)
{
    const QString kenteken = context.value(QStringLiteral("Kenteken")).toString();
    // A NULL Kenteken reads as empty text here, so it falls back on the frame number as an empty
    // one does.
    return kenteken.isEmpty() ? context.value(QStringLiteral("FrameNr")) : QVariant(kenteken);
}
