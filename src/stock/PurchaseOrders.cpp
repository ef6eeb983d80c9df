/*
 * Keeps the purchase order lines for two-wheelers in BESTEL, from proposing a delivery week to
 * booking the bikes in. A line starts from the article's data in lineForArticle, is stored by
 * addLine, and stays open until the delivered number reaches the ordered one; changeLine and
 * bookDelivery both update that state. Booking a delivery changes the line, the article's count
 * and its bikes in one transaction. The builders at the end fill scratch tables from the open
 * lines: one with order advice per article, one with deliveries still to come.
 */
#include "stock/PurchaseOrders.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlName.h"
#include "stock/TwoWheelerStock.h"

#include <QHash>
#include <QStringList>

namespace PurchaseOrders
{

namespace
{

// Every statement's values are bound; only declared names become statement text.
void insertRow(Database &db, const QString &table, const FieldValues &values)
{
    // Columns, marks and parameters grow in the same loop, so the nth value belongs to the nth
    // column. At least one field is needed, or the statement has an empty column list.
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[field, value] : values) {
        columns << q(field);
        marks << QStringLiteral("?");
        params << value;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(q(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params);
}

// Open lines are those whose Open begins with a capital J.
const QString OpenCondition = QStringLiteral("SUBSTR(\"Open\", 1, 1) = ?");
// Matches the Ja that addLine and changeLine write, and not the Nee of a line delivered in full.
const QString OpenPrefix = QStringLiteral("J");

// Attempts at a line number before a key violation is taken to persist.
constexpr int NumberAttempts = 20;

} // namespace

// The ISO year goes with the ISO week and can differ from the calendar year: 30 December 2024 lies
// in week 1 of 2025 and gives 25 * 100 + 1 = 2501.
int proposedWeek(const QDate &today)
{
    int isoYear = 0;
    const int week = today.weekNumber(&isoYear);
    return (isoYear % 100) * 100 + week;
}

// A number loses the leading zero of its year, which is put back here: 905 becomes 0905, while
// 2501 stays as it is.
QString weekText(int leverweek)
{
    const QString text = QString::number(leverweek);
    return text.size() < 4 ? QStringLiteral("0") + text : text;
}

// Both key parts must match as stored. Aantal, datum and leverweek are not filled from the article
// and remain for the caller to set before addLine.
std::optional<NewLine> lineForArticle(Database &db, const QString &levKey, const QString &artikelNr)
{
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT \"ArtikelNr\", \"LevKey\", \"GroepNr\", \"Inkoopprys\", \"Verkoopprys\", "
                       "\"LeverancierNr\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
        {artikelNr, levKey});
    if (rows.isEmpty())
        return std::nullopt;
    const SqlRow &row = rows.first();
    NewLine line;
    line.artikelNr = row.value(0).toString();
    line.levKey = row.value(1).toString();
    line.groepNr = row.value(2).toInt();
    // A price that is NULL in the table reads as 0.
    line.inkoopprys = Money::fromDouble(row.value(3).toDouble());
    line.verkoopprys = Money::fromDouble(row.value(4).toDouble());
    line.leverancierNr = row.value(5).toInt();
    return line;
}

// Numbers the line one above the highest in BESTEL and returns that number. Two workstations can
// read the same maximum; the key then refuses the second insert, and the loop reads the maximum
// again. Because only the maximum counts, the number of a deleted last line is given out again:
// after deleting 8 from 7 and 8, the next line is 8.
int addLine(Database &db, const NewLine &line)
{
    int nummer = 0;
    db.runTransaction([&] {
        for (int attempt = 1;; ++attempt) {
            nummer =
                db.selectValue(QStringLiteral("SELECT COALESCE(MAX(\"Nummer\"), 0) + 1 FROM \"BESTEL\"")).toInt();
            try {
                // A savepoint per attempt: a refused insert leaves the transaction usable on every engine.
                Transaction attemptScope = db.transaction();
                insertRow(db, QStringLiteral("BESTEL"),
                          {{QStringLiteral("Nummer"), nummer},
                           {QStringLiteral("GroepNr"), line.groepNr},
                           {QStringLiteral("ArtikelNr"), line.artikelNr},
                           {QStringLiteral("Inkoopprys"), line.inkoopprys.toDouble()},
                           {QStringLiteral("LeverancierNr"), line.leverancierNr},
                           {QStringLiteral("Verkoopprys"), line.verkoopprys.toDouble()},
                           {QStringLiteral("Aantal"), line.aantal},
                           {QStringLiteral("Datum"), line.datum},
                           {QStringLiteral("Leverweek"), line.leverweek},
                           {QStringLiteral("Geleverd"), 0},
                           {QStringLiteral("Open"), QStringLiteral("Ja")},
                           {QStringLiteral("Hoofdgroep"), 1},
                           {QStringLiteral("LevKey"), line.levKey}});
                attemptScope.commit();
            } catch (const KeyViolation &) {
                // The twentieth refusal goes on to the caller, as a clash that lasts that long is
                // not just another workstation being quicker.
                if (attempt == NumberAttempts)
                    throw;
                continue;
            }
            // Leaves the lambda, not addLine; the number is returned after the transaction.
            return;
        }
    });
    return nummer;
}

// Open is worked out again from the new number, so a change can close or reopen a line. With 3
// delivered, changing the order to 3 writes Nee and changing it to 5 writes Ja. A line with
// nothing delivered is closed by a number of 0. False when no row was updated.
bool changeLine(Database &db, int nummer, int aantal, int leverweek)
{
    // The number is bound twice, once for Aantal and once for the comparison, as the marks are
    // filled by position.
    return db.exec(QStringLiteral("UPDATE \"BESTEL\" SET \"Aantal\" = ?, \"Leverweek\" = ?, \"Open\" = CASE WHEN "
                                  "COALESCE(\"Geleverd\", 0) >= ? THEN 'Nee' ELSE 'Ja' END WHERE \"Nummer\" = ?"),
                   {aantal, leverweek, aantal, nummer}) > 0;
}

// Removes the line whether open or closed; the article's count and the bikes already booked in are
// not touched. False when there was no such line.
bool deleteLine(Database &db, int nummer)
{
    return db.exec(QStringLiteral("DELETE FROM \"BESTEL\" WHERE \"Nummer\" = ?"), {nummer}) > 0;
}

// An empty list means that no open line holds exactly this article key. The condition in the text
// is the same as OpenCondition and must change along with it.
QList<int> openLines(Database &db, const QString &artikelNr, const QString &levKey)
{
    QList<int> lines;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Nummer\" FROM \"BESTEL\" WHERE \"ArtikelNr\" = ? AND "
                                                      "\"LevKey\" = ? AND SUBSTR(\"Open\", 1, 1) = 'J' ORDER BY \"Nummer\""),
                                       {artikelNr, levKey}))
        lines << row.value(0).toInt();
    return lines;
}

// Expects at least one line, as the text names them: 12 and 15 read as "bestelregel 12, 15".
QString openLinesMessage(const QList<int> &lines)
{
    QStringList numbers;
    for (int nummer : lines)
        numbers << QString::number(nummer);
    return QStringLiteral("Deze tweewieler staat nog in bestelling (bestelregel %1) en kan niet worden verwijderd.\n"
                          "Verwijder eerst de open bestelregels via \"In bestelling\".")
        .arg(numbers.join(QStringLiteral(", ")));
}

// Books delivery.aantal bikes on one order line. Both checks come before the first write, so a
// result other than Done leaves everything as it was. The caller passes the delivered number it
// showed; if the line was closed, deleted or partly delivered since then, the booking is refused
// instead of counted twice.
Booked bookDelivery(Database &db, const Delivery &delivery)
{
    Booked booked = Booked::Done;
    db.runTransaction([&] {
        // The article's row lock before its bikes, as on every road; the bikes go under the key the
        // article is stored with, so that they belong to it.
        const std::optional<LockedBikeArticle> article = lockBikeArticle(db, delivery.artikelNr, delivery.levKey);
        // Then the line, read under its lock: still open and delivered as the list showed it.
        const QList<SqlRow> line =
            db.select(QStringLiteral("SELECT \"Geleverd\" FROM \"BESTEL\" WHERE \"Nummer\" = ? AND "
                                     "SUBSTR(\"Open\", 1, 1) = 'J'") +
                          db.forUpdate(),
                      {delivery.nummer});
        // A changed line is reported ahead of a missing article, so ArticleMissing also means that
        // the line itself was still as shown.
        if (line.isEmpty() || line.first().value(0).toInt() != delivery.geleverd) {
            booked = Booked::LineChanged;
            return;
        }
        booked = article ? Booked::Done : Booked::ArticleMissing;
        if (!article)
            return;
        // Raised in the statement itself, under the row lock: a sale booked at another workstation
        // between a read and this write would otherwise be undone.
        changeBikeCount(db, *article, delivery.aantal);
        // The count read at the lock plus the delivery, which is the number of SPECIFIC rows the
        // article should reach.
        const int aantal = article->aantal() + delivery.aantal;
        int bikes = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND "
                                                  "\"LevKey\" = ?"),
                                   {article->artikelNr(), article->levKey()})
                        .toInt();
        // Adds bikes until the rows match the new count, not simply one per delivered bike. With a
        // count of 2 and 3 delivered the target is 5: 2 existing rows get 3 more, 1 existing row
        // gets 4, and 5 or more get none. Numbering goes on from the number bookBikeIn returns,
        // which need not be the one offered.
        for (int specNr = nextSpecimenNumber(db, article->artikelNr(), article->levKey()); bikes < aantal;
             ++specNr, ++bikes)
            specNr = bookBikeIn(db, *article, specNr,
                                {{QStringLiteral("FrameNr"), QStringLiteral("~")},
                                 {QStringLiteral("Datum"), delivery.datum},
                                 {QStringLiteral("Afdruk"), QStringLiteral("N")},
                                 {QStringLiteral("Inkoopprys"), delivery.inkoopprys.toDouble()},
                                 {QStringLiteral("Locatie"), QString()},
                                 {QStringLiteral("Slotmerk"), QString()},
                                 {QStringLiteral("Slottype"), QString()},
                                 {QStringLiteral("SlotNr"), QString()},
                                 {QStringLiteral("TagId"), QString()},
                                 {QStringLiteral("SleutelNr"), QString()},
                                 {QStringLiteral("MotorNr"), QString()}});

        // In standard SQL the CASE sees Geleverd as it was before the update, so the delivery is
        // added there again. With 5 ordered and 2 delivered, 3 more close the line; 2 more make it
        // 4 and leave Open unchanged. Delivering more than ordered closes it as well.
        db.exec(QStringLiteral("UPDATE \"BESTEL\" SET \"Geleverd\" = COALESCE(\"Geleverd\", 0) + ?, \"Open\" = CASE "
                               "WHEN COALESCE(\"Geleverd\", 0) + ? >= COALESCE(\"Aantal\", 0) THEN 'Nee' ELSE \"Open\" "
                               "END WHERE \"Nummer\" = ?"),
                {delivery.aantal, delivery.aantal, delivery.nummer});
    });
    return booked;
}

// The key allows one row per article, which fits buildAdvice: it writes at most one for each row
// of 2WIELERS.
TableDef adviceDefinition()
{
    TableDef def;
    def.name = AdviceTable;
    def.fields = {FieldDef::text("LevKey", 3),        FieldDef::text("ArtikelNr", 15),
                  FieldDef::integer("GroepNr"),       FieldDef::integer("Merk"),
                  FieldDef::text("Type", 25),         FieldDef::text("Uitvoering", 25),
                  FieldDef::text("Kleur", 25),        FieldDef::text("FrameHoogte", 3),
                  FieldDef::text("Wielmaat", 3),      FieldDef::integer("Aantal"),
                  FieldDef::integer("Minimum"),       FieldDef::integer("InBestelling"),
                  FieldDef::integer("Advies"),        FieldDef::number("VerkoopPrys", "0.00"),
                  FieldDef::number("InkoopPrys", "0.00"), FieldDef::integer("LeverancierNr")};
    def.primaryKey = {QStringLiteral("LevKey"), QStringLiteral("ArtikelNr")};
    return def;
}

// The sort is laid down in the field order, because the first four fields become the primary key.
// By week that is LeverWeek, LevKey, ArtikelNr, Nummer; otherwise LevKey, ArtikelNr, LeverWeek,
// Nummer.
TableDef deliveryDefinition(DeliverySort sort)
{
    TableDef def;
    def.name = DeliveryTable;
    const QList<FieldDef> key = {FieldDef::text("LevKey", 3), FieldDef::text("ArtikelNr", 15)};
    const FieldDef week = FieldDef::integer("LeverWeek");
    if (sort == DeliverySort::Week)
        def.fields = QList<FieldDef>{week} + key;
    else
        def.fields = key + QList<FieldDef>{week};
    def.fields += {FieldDef::integer("Nummer"),        FieldDef::integer("Aantal"),
                   FieldDef::integer("Geleverd"),      FieldDef::integer("NogLeveren"),
                   FieldDef::text("Type", 25),         FieldDef::text("Uitvoering", 25),
                   FieldDef::text("Kleur", 25),        FieldDef::text("FrameHoogte", 3),
                   FieldDef::text("Wielmaat", 3),      FieldDef::number("Inkoopprys", "0.00")};
    // Nummer must stay the fourth field: it keeps two lines for the same article and week apart in
    // the key.
    for (int i = 0; i < 4; ++i)
        def.primaryKey << def.fields.at(i).name;
    return def;
}

// Advises what is needed to bring each article up to its minimum after the open orders have come
// in, and returns the number of rows written. The merk, if given, limits the articles only; the
// open lines are summed for all of them and looked up by key.
int buildAdvice(Database &db, std::optional<int> merk, const std::function<void(int, int)> &progress)
{
    db.createScratchTable(adviceDefinition());
    // What the open lines still bring, per exact article key.
    QHash<QPair<QString, QString>, int> onOrder;
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT \"ArtikelNr\", \"LevKey\", SUM(COALESCE(\"Aantal\", 0) - "
                                  "COALESCE(\"Geleverd\", 0)) FROM \"BESTEL\" WHERE %1 GROUP BY \"ArtikelNr\", \"LevKey\"")
                       .arg(OpenCondition),
                   {OpenPrefix}))
        onOrder.insert({row.value(0).toString(), row.value(1).toString()}, row.value(2).toInt());

    QString sql = QStringLiteral("SELECT \"LevKey\", \"ArtikelNr\", \"GroepNr\", \"Merk\", \"Type\", \"Uitvoering\", "
                                 "\"Kleur\", \"Framehoogte\", \"Wielmaat\", COALESCE(\"Aantal\", 0), "
                                 "COALESCE(\"Minimum\", 0), \"Verkoopprys\", \"Inkoopprys\", \"LeverancierNr\" "
                                 "FROM \"2WIELERS\"");
    QVariantList params;
    if (merk) {
        sql += QStringLiteral(" WHERE \"Merk\" = ?");
        params << *merk;
    }
    sql += QStringLiteral(" ORDER BY \"ArtikelNr\", \"LevKey\"");
    const QList<SqlRow> articles = db.select(sql, params);

    Transaction transaction = db.transaction();
    int written = 0;
    for (int i = 0; i < articles.size(); ++i) {
        // Called before the articles without advice are skipped, so the count runs from 1 to the
        // total whatever is written.
        if (progress)
            progress(i + 1, int(articles.size()));
        const SqlRow &a = articles.at(i);
        const int aantal = a.value(9).toInt();
        const int minimum = a.value(10).toInt();
        // A minimum of 0 means no advice, even when the stock is negative.
        if (minimum == 0 || minimum - aantal <= 0)
            continue;
        // The key is article number first, as onOrder was filled, while this query has LevKey in
        // column 0. An article without open lines gives 0.
        const int inBestelling = onOrder.value({a.value(1).toString(), a.value(0).toString()});
        // With a minimum of 10, 4 in stock and 3 on order the advice is 3; with 6 or more on order
        // nothing is left to advise.
        const int advies = minimum - aantal - inBestelling;
        if (advies < 1)
            continue;
        insertRow(db, AdviceTable,
                  {{QStringLiteral("LevKey"), a.value(0)},
                   {QStringLiteral("ArtikelNr"), a.value(1)},
                   {QStringLiteral("GroepNr"), a.value(2)},
                   {QStringLiteral("Merk"), a.value(3)},
                   {QStringLiteral("Type"), a.value(4)},
                   {QStringLiteral("Uitvoering"), a.value(5)},
                   {QStringLiteral("Kleur"), a.value(6)},
                   {QStringLiteral("FrameHoogte"), a.value(7)},
                   {QStringLiteral("Wielmaat"), a.value(8)},
                   {QStringLiteral("Aantal"), aantal},
                   {QStringLiteral("Minimum"), minimum},
                   {QStringLiteral("InBestelling"), inBestelling},
                   {QStringLiteral("Advies"), advies},
                   {QStringLiteral("VerkoopPrys"), a.value(11)},
                   {QStringLiteral("InkoopPrys"), a.value(12)},
                   {QStringLiteral("LeverancierNr"), a.value(13)}});
        ++written;
    }
    transaction.commit();
    return written;
}

// Copies each open line into the delivery table with its remaining number and the article's
// description. Every line read gives one row, so the number of lines returned is also the number
// of rows.
int buildDeliveries(Database &db, DeliverySort sort)
{
    db.createScratchTable(deliveryDefinition(sort));
    const QList<SqlRow> lines =
        db.select(QStringLiteral("SELECT \"Leverweek\", \"LevKey\", \"ArtikelNr\", \"Nummer\", COALESCE(\"Aantal\", 0), "
                                 "COALESCE(\"Geleverd\", 0), \"Inkoopprys\" FROM \"BESTEL\" WHERE %1 ORDER BY \"Nummer\"")
                      .arg(OpenCondition),
                  {OpenPrefix});
    Transaction transaction = db.transaction();
    for (const SqlRow &line : lines) {
        FieldValues row{{QStringLiteral("LeverWeek"), line.value(0)},
                        {QStringLiteral("LevKey"), line.value(1)},
                        {QStringLiteral("ArtikelNr"), line.value(2)},
                        {QStringLiteral("Nummer"), line.value(3)},
                        {QStringLiteral("Aantal"), line.value(4)},
                        {QStringLiteral("Geleverd"), line.value(5)},
                        {QStringLiteral("NogLeveren"), line.value(4).toInt() - line.value(5).toInt()},
                        {QStringLiteral("Inkoopprys"), line.value(6)}};
        // The article ignoring case, as a line keeps the key it was ordered under.
        const QList<SqlRow> article =
            db.select(QStringLiteral("SELECT \"Type\", \"Uitvoering\", \"Kleur\", \"Framehoogte\", \"Wielmaat\" FROM "
                                     "\"2WIELERS\" WHERE UPPER(\"ArtikelNr\") = UPPER(?) AND UPPER(\"LevKey\") = "
                                     "UPPER(?) ORDER BY \"ArtikelNr\", \"LevKey\""),
                      {line.value(2), line.value(1)});
        // A line whose article no longer exists is still listed, with the description fields not
        // filled. If several articles differ only in case, the first by ArtikelNr and LevKey is
        // used.
        if (!article.isEmpty()) {
            const QStringList fields = {QStringLiteral("Type"), QStringLiteral("Uitvoering"), QStringLiteral("Kleur"),
                                        QStringLiteral("FrameHoogte"), QStringLiteral("Wielmaat")};
            // Names and values pair by position, so the list must keep the column order of the
            // query above.
            for (int i = 0; i < fields.size(); ++i)
                row.append({fields.at(i), article.first().value(i)});
        }
        insertRow(db, DeliveryTable, row);
    }
    transaction.commit();
    return int(lines.size());
}

// Returns either a value or a message, never both. Spaces around the number are dropped and a
// minus sign is accepted; empty text, "1,5" and numbers beyond the range of int give the message,
// which quotes the trimmed text.
WholeNumber readWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (ok)
        return {value, {}};
    return {std::nullopt, QStringLiteral("'%1' is geen geldig geheel getal.").arg(trimmed)};
}

} // namespace PurchaseOrders
