/*
 * Rebuilds, from the stored sales lines and their booking rows, what each part line took from
 * stock. storedLines does the reading; storedLine narrows it to one line, and returnDocumentParts
 * reverses every line of a document. The quantity is not a column of its own: splitDescription
 * takes it from the line text and stockQuantity gives it the sign of the line total.
 */
#include "sales/PartLineStock.h"

#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "sales/SalesTables.h"

#include <QRegularExpression>

namespace PartLineStock
{

std::pair<int, QString> splitDescription(const QString &omschrijving)
{
    // Without the dot option a description with a line break in it would not match, and its
    // quantity would be lost.
    static const QRegularExpression quantity(QStringLiteral("^(\\d+)x(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = quantity.match(omschrijving);
    bool ok = false;
    const int pieces = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    // Also reached when the digits do not fit an int: "3xBel" gives 3 and "Bel", but
    // "99999999999xBel" is one piece with its whole text.
    if (!ok)
        return {1, omschrijving};
    return {pieces, match.captured(2)};
}

int stockQuantity(int pieces, double lineTotal)
{
    return lineTotal < 0 ? -pieces : pieces;
}

namespace
{

// The part lines of a document (one line, when sequence is given) as they stand in stock.
QList<StockMutations::PartLine> storedLines(Database &db, int number, std::optional<int> sequence)
{
    const auto q = [](const char *name) { return Database::quoteIdentifier(QString::fromLatin1(name)); };
    QVariantList params{number};
    if (sequence)
        params << *sequence;
    // The first arg call fills %1 to %9 and the second %10 to %14. The left join keeps a line that
    // has no booking row; its group numbers then read as 0.
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT L.%1, L.%2, L.%3, L.%4, L.%5, L.%6, B.%7, B.%8, B.%9 FROM %10 L LEFT JOIN %11 B "
                       "ON B.%12 = L.%13 AND B.%6 = L.%6 WHERE L.%13 = ?%14 ORDER BY L.%6")
            .arg(q("ArtikelNr"), q("LevKey"), q("Omschrijving"), q("Prys"), q("Btw"), q("VolgNr"), q("Hoofdgroep"),
                 q("Groep"), q("SubGroep"))
            .arg(Database::quoteIdentifier(SalesTables::PartLines), Database::quoteIdentifier(SalesTables::Bookings),
                 q("VerkoopNr"), q("FactuurNr"), sequence ? QStringLiteral(" AND L.") + q("VolgNr") + QStringLiteral(" = ?")
                                                          : QString()),
        params);
    QList<StockMutations::PartLine> lines;
    for (const SqlRow &row : rows) {
        StockMutations::PartLine line;
        line.artikelCode = row[0].toString();
        line.levKey = row[1].toString();
        line.omschrijving = row[2].toString();
        line.lineTotal = row[3].toDouble();
        line.btwCode = row[4].toInt();
        line.documentNumber = number;
        line.lineNumber = row[5].toInt();
        line.hoofdGroep = row[6].toInt();
        line.groep = row[7].toInt();
        line.subGroep = row[8].toInt();
        const int pieces = splitDescription(line.omschrijving).first;
        line.quantity = stockQuantity(pieces, line.lineTotal);
        // A text such as "0xBel" yields zero pieces, so the division is guarded.
        line.unitPrice = pieces != 0 ? Money::round(line.lineTotal / pieces) : 0;
        lines << line;
    }
    return lines;
}

} // namespace

std::optional<StockMutations::PartLine> storedLine(Database &db, int number, int sequence)
{
    const QList<StockMutations::PartLine> lines = storedLines(db, number, sequence);
    if (lines.isEmpty())
        return std::nullopt;
    return lines.first();
}

void returnDocumentParts(Database &db, int number)
{
    const QList<StockMutations::PartLine> lines = storedLines(db, number, std::nullopt);
    // The articles in key order first, as a settlement takes them; the rows then in line order.
    QList<StockMutations::ArticleKey> keys;
    for (const StockMutations::PartLine &line : lines)
        keys.append({line.artikelCode.trimmed(), line.levKey.trimmed()});
    // All articles are locked before the first reversal. The keys are trimmed, and an article on
    // two lines is in the list twice.
    StockMutations::lockArticles(db, keys);
    for (const StockMutations::PartLine &line : lines)
        StockMutations::reversePartLine(db, line);
}

} // namespace PartLineStock
