/*
 * Selects the specimens for printing, makes the text of their labels and marks them as printed.
 * SpecimenReport opens the selection as its data source and gathers a key for each row as its
 * detail band prints. markSpecimensPrinted takes such keys and sets Afdruk to 'J', after checking
 * under lock that the bike is still the one the label was printed for. A later selection with
 * alleenNieuwe then skips it.
 */
#include "reports/Specimens.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "stock/TwoWheelerStock.h"

#include <algorithm>
#include <tuple>

namespace
{

QString text(const QVariantMap &row, const char *field)
{
    // A missing field and a NULL both give empty text.
    return row.value(QString::fromLatin1(field)).toString();
}

} // namespace

void selectSpecimens(Query &query, Database &db, const SpecimenSelection &s)
{
    // Article numbers compare by character code on both engines, so "1000" lies between "100" and "200".
    const QString bytes =
        db.isPostgres() ? QStringLiteral(" COLLATE \"C\"") : QStringLiteral(" COLLATE BINARY");
    QString where = QStringLiteral("1 = 1");
    QVariantList params;
    // Both ends of the range are included. From "100" to "200", article "1000" is in and "2000" is
    // out, as it sorts after "200". The values are added in the order of the question marks:
    // supplier key, first and last article.
    if (s.selectie) {
        where +=
            QStringLiteral(
                " AND COALESCE(S.%1, '')%3 = ? AND COALESCE(S.%2, '')%3 >= ? AND COALESCE(S.%2, '')%3 <= ?")
                .arg(q("LevKey"), q("ArtikelNr"), bytes);
        params << s.levKey << s.van << s.tot;
    }
    // A NULL mark counts as not yet printed, and 'j' counts as printed like 'J'.
    if (s.alleenNieuwe)
        where += QStringLiteral(" AND UPPER(COALESCE(S.%1, '')) <> 'J'").arg(q("Afdruk"));
    // The left joins keep a specimen whose article or brand is not found. Merk is a number in the
    // article row and the name in MERKEN, hence the alias MerkNaam. The collation is repeated in
    // the sort, so the rows come in the same order on both engines.
    query.setSql(
        QStringLiteral("SELECT S.%1, S.%2, S.%3, S.%4, S.%5, S.%6, S.%7, S.%8, S.%9, A.%10, ")
            .arg(q("LevKey"), q("ArtikelNr"), q("SpecNr"), q("FrameNr"), q("Kenteken"), q("Locatie"),
                 q("Datum"), q("Inkoopprys"), q("Afdruk"))
            .arg(q("Type")) +
        QStringLiteral("A.%1, A.%2, M.%3 AS %4 FROM %5 S LEFT JOIN %6 A ON A.%7 = S.%7 AND A.%8 = S.%8 ")
            .arg(q("Uitvoering"), q("Verkoopprys"), q("Merk"), q("MerkNaam"), q("SPECIFIC"), q("2WIELERS"),
                 q("ArtikelNr"), q("LevKey")) +
        QStringLiteral("LEFT JOIN %1 M ON M.%2 = A.%3 WHERE %4 ORDER BY S.%5%7, S.%6%7, S.%8")
            .arg(q("MERKEN"), q("Nummer"), q("Merk"), where, q("ArtikelNr"), q("LevKey"), bytes,
                 q("SpecNr")));
    for (const QVariant &value : params)
        query.addBindValue(value);
    query.open();
}

SpecimenKey specimenKeyOf(const QVariantMap &row)
{
    // The frame number and date go along with the three key fields so that markSpecimensPrinted
    // can tell whether the number still belongs to the same bike.
    return {text(row, "ArtikelNr"), text(row, "LevKey"), row.value(QStringLiteral("SpecNr")).toInt(),
            text(row, "FrameNr"),
            DbValue::fromDb(FieldDef::date(QStringLiteral("Datum")), row.value(QStringLiteral("Datum")))
                .toDate()};
}

QString specimenLabelText(const QVariantMap &row)
{
    const QString kenteken = text(row, "Kenteken");
    // The fourth line shows the Kenteken when there is one and the frame number otherwise. Without
    // an article the type and version are empty and the price is formatted from 0.
    const QStringList lines{
        QStringLiteral("ArtikelNr   %1 / %2 / %3")
            .arg(text(row, "LevKey"), text(row, "ArtikelNr"), text(row, "SpecNr")),
        QStringLiteral("Merk/Type  : %1/%2").arg(text(row, "MerkNaam"), text(row, "Type")),
        QStringLiteral("Uitvoering : ") + text(row, "Uitvoering"),
        kenteken.isEmpty() ? QStringLiteral("Framenummer: ") + text(row, "FrameNr")
                           : QStringLiteral("Kenteken   : ") + kenteken,
        QStringLiteral("Prijs      :  ") +
            formatReportNumber(QStringLiteral("0.00"), row.value(QStringLiteral("Verkoopprys")).toDouble())};
    QString label;
    // Each line ends in a carriage return, the last one included.
    for (const QString &line : lines)
        label += line + QLatin1Char('\r');
    return label;
}

void markSpecimensPrinted(Database &db, const QList<SpecimenKey> &keys)
{
    if (keys.isEmpty())
        return;
    // The articles in key order, as a step that locks several of them takes them.
    QList<SpecimenKey> ordered = keys;
    // Two runs that lock the same articles in opposite orders could each wait for the other; one
    // fixed order prevents that.
    std::sort(ordered.begin(), ordered.end(), [](const SpecimenKey &a, const SpecimenKey &b) {
        return std::tie(a.artikelNr, a.levKey, a.specNr) < std::tie(b.artikelNr, b.levKey, b.specNr);
    });
    db.runTransaction([&] {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = 'J' WHERE %3 = ? AND %4 = ? AND %5 = ?")
                                .arg(q("SPECIFIC"), q("Afdruk"), q("ArtikelNr"), q("LevKey"), q("SpecNr"));
        for (const SpecimenKey &key : ordered) {
            // The article's row before its bike, as every writer of its bikes takes them.
            const std::optional<LockedBikeArticle> article =
                lockBikeArticle(db, key.artikelNr, key.levKey, KeyCase::AsStored);
            // These are the details as printed. If number 3 was printed with one frame number and
            // now belongs to a bike with another, the comparison fails and that bike stays
            // unmarked.
            const ShownBike printed{key.specNr, key.frameNr, key.received};
            // A bike whose article has gone has no row to take first; it is marked as it stands.
            const std::optional<ShownBike> orphan =
                article ? std::nullopt : readBike(db, key.levKey, key.artikelNr, key.specNr);
            // Without an article the frame number and date are compared here instead. If the bike
            // has gone as well, orphan is empty and the update is skipped.
            const bool asPrinted = article ? bikeIsAsShown(db, *article, printed)
                                           : orphan && orphan->frameNr == printed.frameNr &&
                                                 orphan->received == printed.received;
            if (asPrinted)
                db.exec(sql, {key.artikelNr, key.levKey, key.specNr});
        }
    });
}

SpecimenReport::SpecimenReport(Database &db, const SpecimenSelection &selection)
    : RowsQuery(db), m_rows(RowsQuery)
{
    selectSpecimens(RowsQuery, db, selection);
    dataSource = &m_rows;
}

bool SpecimenReport::DetailQRBandBeforePrint(const ReportContext &context)
{
    // A key gathered twice does no harm, as the update then sets the same mark again. The band
    // prints whether or not there is a row.
    if (context.row)
        printedSpecimens << specimenKeyOf(*context.row);
    return true;
}
