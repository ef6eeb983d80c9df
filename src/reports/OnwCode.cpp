/*
 * Builds the printed list of work codes, with a quick test beforehand for whether the range holds
 * a code at all. Both the test and the list take their WHERE text and its values from one helper,
 * so they select the same codes. The constructor composes the query, binds the bounds, opens it,
 * lays out the columns and then hands the rows to the report.
 */
#include "reports/OnwCode.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/ReportColumns.h"
#include "reports/ListReportParts.h"
#include "shell/ShopReportHeader.h"

#include <QStringList>

namespace
{

constexpr double PageWidth = 190;

// The bounds of the range, bound as numbers.
QString rangeCondition(const WorkCodeRange &range, QVariantList &params)
{
    // This always-true condition keeps the WHERE clause valid when neither bound is given. With
    // from 10 and to 20 the result reads 1 = 1 AND Code >= ? AND Code <= ?, with 10 and 20 added
    // to params in that order.
    QStringList conditions{QStringLiteral("1 = 1")};
    if (range.from) {
        conditions << QStringLiteral("C.%1 >= ?").arg(q("Code"));
        params << *range.from;
    }
    // The upper bound comes second in both the text and params. The question marks are filled by
    // position, so a new condition must add its value at the same point.
    if (range.to) {
        conditions << QStringLiteral("C.%1 <= ?").arg(q("Code"));
        params << *range.to;
    }
    return conditions.join(QStringLiteral(" AND "));
}

} // namespace

bool TOverzichtCoderingQuickReport::anyCodes(Database &db, const WorkCodeRange &range)
{
    QVariantList params;
    const QString where = rangeCondition(range, params);
    // One row is enough to answer the question, hence LIMIT 1 and no ordering.
    return !db.select(QStringLiteral("SELECT 1 FROM %1 C WHERE %2 LIMIT 1").arg(q("CODERING"), where), params)
                .isEmpty();
}

TOverzichtCoderingQuickReport::TOverzichtCoderingQuickReport(Database &db, const WorkCodeRange &range)
    : CoderingQuery(db), m_codes(CoderingQuery)
{
    name = QStringLiteral("OverzichtCoderingQuickReport");
    title = QStringLiteral("Codering overzicht");
    printFunction = QStringLiteral("DiversenPrinter");
    QVariantList params;
    const QString where = rangeCondition(range, params);
    // The first arg call fills %1 to %9 and the second %10 to %12, so a new name shifts the
    // numbering of both. The left join keeps a code whose subgroup does not exist; its
    // SubgroepNaam is then null.
    CoderingQuery.setSql(
        QStringLiteral("SELECT C.%1, C.%2, C.%3, C.%4, C.%5, S.%6 AS %7 FROM %8 C LEFT JOIN %9 S "
                       "ON S.%10 = C.%11 WHERE %12 ORDER BY C.%1")
            .arg(q("Code"), q("Omschrijving"), q("Tijd"), q("Tarief"), q("BtwKode"), q("Naam"),
                 q("SubgroepNaam"), q("CODERING"), q("SUBGROEP"))
            .arg(q("Subgroepnr"), q("Subgroep"), where));
    CoderingQuery.setSourceTables({QStringLiteral("CODERING")});
    for (const QVariant &value : params)
        CoderingQuery.addBindValue(value);
    CoderingQuery.open();
    layOut();
    dataSource = &m_codes;
}

void TOverzichtCoderingQuickReport::layOut()
{
    // Labels and fields repeat the same left edges and widths, so a column must be moved in both
    // lists. The last one ends at 148 + 42 = 190, the full PageWidth.
    ReportBand &header = addShopPageHeader(*this, title, PageWidth, 20);
    // A description is cut after 54 characters and a subgroup's name after 24, so both have room.
    addColumnLabels(header, 14,
                    {{"CodeTitel", QStringLiteral("Code"), 0, 12, true},
                     {"OmschrijvingTitel", QStringLiteral("Omschrijving"), 14, 92},
                     {"TijdTitel", QStringLiteral("Tijd"), 107, 12, true},
                     {"TariefTitel", QStringLiteral("Tarief"), 120, 17, true},
                     {"BtwTitel", QStringLiteral("Btw"), 138, 8, true},
                     {"SubgroepTitel", QStringLiteral("Subgroep"), 148, 42}});
    ReportBand &detail = addBand(BandType::Detail, QStringLiteral("DetailQRBand"), 4);
    addColumnFields(detail, 0,
                    {{"CodeQRDBText", QStringLiteral("Code"), 0, 12, true},
                     {"OmschrijvingQRDBText", QStringLiteral("Omschrijving"), 14, 92},
                     {"TijdQRDBText", QStringLiteral("Tijd"), 107, 12, true},
                     {"TariefQRDBText", QStringLiteral("Tarief"), 120, 17, true, QStringLiteral("0.00")},
                     {"BtwKodeQRDBText", QStringLiteral("BtwKode"), 138, 8, true},
                     {"SubgroepQRDBText", QStringLiteral("SubgroepNaam"), 148, 42}},
                    4);
    useListType(*this);
}
