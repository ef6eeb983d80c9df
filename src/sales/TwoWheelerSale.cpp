/*
 * Stores, changes and removes the two-wheeler lines of a sales document and moves the bike stock
 * along in the same transaction. Saving and removing both lock the document before a line or a
 * bike is touched, and rewrite its header last. A new trade-in brings a bike into stock and a new
 * sale takes one out; removing a line turns that round. An article is locked or created before its
 * bikes are handled. The owner hears of the result through documentWritten only after the
 * transaction has succeeded.
 */
#include "sales/TwoWheelerSale.h"

#include "platform/db/DbValue.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/LineDialogOwner.h"
#include "sales/LineDialogSupport.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesKinds.h"
#include "sales/SalesTables.h"
#include "stock/TwoWheelerStock.h"

#include <QSet>

namespace TwoWheelerSale
{

namespace
{

using SalesDocuments::DocumentRefused;

const QString Articles = QStringLiteral("2WIELERS");
const QString Bikes = QStringLiteral("SPECIFIC");
// A number search that keeps clashing has met something else than a taken number.
constexpr int MaxAttempts = 1000;

// An invalid date becomes a null value, so a bike without a date of issue gets an empty field.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// An article is known by both texts together. Trade-ins have plain numbers such as "3" under
// TradeInKey, and the number alone does not say which supplier's article is meant.
struct ArticleKey {
    QString artikelNr, levKey;
};

FieldValues articleKey(const ArticleKey &article)
{
    return {{QStringLiteral("ArtikelNr"), article.artikelNr}, {QStringLiteral("LevKey"), article.levKey}};
}

// Inserts the row; a taken key asks next for the values of the following attempt, a bounded number
// of times. Each attempt is a savepoint, so a clash leaves the caller's transaction usable.
template <class Next> void insertMovingOn(Database &db, const QString &table, FieldValues values, Next next)
{
    for (int attempt = 1;; ++attempt) {
        try {
            // The savepoint is destroyed when the insert throws, before the handler below runs.
            // The next attempt therefore starts outside the failed one.
            Transaction savepoint(db);
            RowWriter::insert(db, table, values);
            savepoint.commit();
            return;
        } catch (const KeyViolation &) {
            // The clash of attempt 1000 goes to the caller. An error other than a taken key is not
            // caught here and ends the search at once.
            if (attempt >= MaxAttempts)
                throw;
            next(values);
        }
    }
}

// Replaces the value of a field that is already in the list, matching its name in any case.
// Appending instead would name the same column twice in one insert.
void setValue(FieldValues &values, const QString &field, const QVariant &value)
{
    for (auto &pair : values)
        if (pair.first.compare(field, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    values.append(qMakePair(field, value));
}

// These nine fields have the same names in the stock table and in RGL2WIEL, so one list serves
// both the bike in stock and the sales line.
FieldValues bikeValues(const Bike &bike)
{
    return {{QStringLiteral("FrameNr"), bike.frameNr},   {QStringLiteral("Kenteken"), bike.kenteken},
            {QStringLiteral("MeldCode"), bike.meldCode}, {QStringLiteral("Slotmerk"), bike.slotmerk},
            {QStringLiteral("Slottype"), bike.slottype}, {QStringLiteral("SlotNr"), bike.slotNr},
            {QStringLiteral("TagId"), bike.tagId},       {QStringLiteral("SleutelNr"), bike.sleutelNr},
            {QStringLiteral("DatumAfgifte"), dateOrNull(bike.datumAfgifte)}};
}

int supplierNumber(Database &db, const QString &levKey)
{
    // MIN gives null when no supplier has this key, which becomes supplier 1. When several have
    // it, the lowest number is taken, so the answer does not depend on row order.
    const QVariant number = db.selectValue(
        QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ?")
            .arg(q(QStringLiteral("Nummer")), q(QStringLiteral("LEVERAN")), q(QStringLiteral("LevKey"))),
        {levKey});
    return number.isNull() ? 1 : number.toInt();
}

// The description fields of an article, from a line.
FieldValues articleDescription(Database &db, const SaleLine &line)
{
    // A group or brand that is not found becomes number 1 in the article. The sales line stores
    // brand 0 in that case, and removeLine turns the 0 into 1 when it has to make the article
    // again.
    return {{QStringLiteral("GroepNr"), groupNumber(db, line.group).value_or(1)},
            {QStringLiteral("Merk"), brandNumber(db, line.brand).value_or(1)},
            {QStringLiteral("Type"), line.type},
            {QStringLiteral("Framehoogte"), line.framehoogte},
            {QStringLiteral("Wielmaat"), line.wielmaat},
            {QStringLiteral("Kleur"), line.kleur},
            {QStringLiteral("Soort"), line.soort},
            {QStringLiteral("Uitvoering"), line.uitvoering}};
}

// Gives only the key, the supplier and the fixed starting values. The caller adds the description,
// prices, VAT, count and kind before the article is created.
FieldValues newArticle(const ArticleKey &key, int supplier)
{
    FieldValues values = articleKey(key);
    values += FieldValues{{QStringLiteral("SubGroepNr"), 0},     {QStringLiteral("Minimum"), 0},
                          {QStringLiteral("LeverancierNr"), supplier}, {QStringLiteral("Barcode"), QString()},
                          {QStringLiteral("RAIcode"), 10},       {QStringLiteral("VerkoopTeller1"), 0},
                          {QStringLiteral("VerkoopTeller2"), 0}, {QStringLiteral("ModelJaar"), 0}};
    return values;
}

// The traded-in bike into stock: a used article under the smallest free trade-in number, one bike.
Saved bookTradeInIn(Database &db, const SaleLine &line)
{
    Saved saved;
    try {
        int number = firstFreeTradeInNumber(db);
        FieldValues article = newArticle({QString::number(number), TradeInKey}, supplierNumber(db, TradeInKey));
        article += articleDescription(db, line);
        // What the shop pays for the trade-in is the purchase price, here as a positive amount
        // although the line stores it as negative. The count starts at 1 for the bike booked in
        // below, so no changeBikeCount follows.
        article += FieldValues{{QStringLiteral("Inkoopprys"), line.price.toDouble()},
                               {QStringLiteral("Verkoopprys"), 0},
                               {QStringLiteral("Aantal"), 1},
                               {QStringLiteral("Btw"), 0},
                               {QStringLiteral("Artikelsoort"), QStringLiteral("Gebruikt")}};
        // The article row before its bike, as on every road; the new row is this transaction's.
        std::optional<LockedBikeArticle> locked;
        // The free number was only read, so another workstation can take it before this insert. If
        // 3 turns out to be taken, 4 is tried next, then 5; the insert itself tells whether a
        // number is free.
        for (int attempt = 1; !locked; ++attempt) {
            try {
                Transaction savepoint(db);
                locked = createBikeArticle(db, article);
                savepoint.commit();
            } catch (const KeyViolation &) {
                if (attempt >= MaxAttempts)
                    throw;
                setValue(article, QStringLiteral("ArtikelNr"), QString::number(++number));
            }
        }
        saved.tradeInArticle = locked->artikelNr();
        FieldValues bike = bikeValues(line.bike);
        bike += FieldValues{{QStringLiteral("Locatie"), QString()},
                            {QStringLiteral("Datum"), QDate::currentDate()},
                            {QStringLiteral("Afdruk"), QStringLiteral("N")},
                            {QStringLiteral("Inkoopprys"), line.price.toDouble()},
                            {QStringLiteral("MotorNr"), QString()}};
        // The specimen number is asked for with the article row already held, and bookBikeIn gets
        // that same locked article.
        saved.tradeInSpecNr =
            bookBikeIn(db, *locked, nextSpecimenNumber(db, locked->artikelNr(), locked->levKey()), bike);
    } catch (const DocumentRefused &) {
        // Handlers are tried from top to bottom. These three stand before the general one so that
        // they keep their own type and message: a conflict wrapped as a plain DatabaseError would
        // no longer be seen as a reason to run the save again.
        throw;
    } catch (const TransactionConflict &) {
        throw; // the whole save runs once more
    } catch (const LockTimeout &) {
        throw; // its own message says what happened and what to do
    } catch (const DatabaseError &error) {
        throw DatabaseError(error.message() + QStringLiteral("\r") + NotStoredSuffix);
    }
    return saved;
}

// A changed trade-in: its article and bike follow the line while its bike, as the line stored it
// (frameNr), is in stock.
void followTradeIn(Database &db, const SaleLine &line, const QString &artikelNr, const QString &levKey, int specNr,
                   const QString &frameNr)
{
    // When the article is gone or the bike in stock is not the one the line recorded, the stock is
    // left alone and the change of the line still stands. Removing such a line is refused instead.
    // The empty last value is the date of receipt, which Received::Ignored leaves out of the
    // comparison.
    const std::optional<LockedBikeArticle> article = lockBikeArticle(db, artikelNr, levKey);
    if (!article || !bikeIsAsShown(db, *article, {specNr, frameNr, {}}, Received::Ignored))
        return;
    FieldValues values = articleDescription(db, line);
    // Article and bike each hold the purchase price, so a changed trade-in price is written to
    // both. The article's count and sale price are not in this list and stay as they are.
    values.append(qMakePair(QStringLiteral("Inkoopprys"), QVariant(line.price.toDouble())));
    RowWriter::update(db, Articles, values,
                      {{QStringLiteral("ArtikelNr"), article->artikelNr()}, {QStringLiteral("LevKey"), article->levKey()}});
    FieldValues bike = bikeValues(line.bike);
    bike.append(qMakePair(QStringLiteral("Inkoopprys"), QVariant(line.price.toDouble())));
    RowWriter::update(db, Bikes, bike,
                      {{QStringLiteral("ArtikelNr"), article->artikelNr()},
                       {QStringLiteral("LevKey"), article->levKey()},
                       {QStringLiteral("SpecNr"), specNr}});
}

// A sold bike out of stock, under its article's lock. The bike chosen must still be the one shown:
// sold on another order or at another workstation meanwhile, or another bike booked in under its
// number, the sale is refused rather than booking the wrong bike out or one bike out twice.
void bookSaleOut(Database &db, const SaleLine &line)
{
    // A line without a full article key was typed in freely and has no stock behind it.
    if (line.levKey.trimmed().isEmpty() || line.artikelNr.trimmed().isEmpty())
        return;
    const std::optional<LockedBikeArticle> article = lockBikeArticle(db, line.artikelNr, line.levKey);
    // With bike 4 chosen, a missing article or a bike 4 that differs from the one shown refuses
    // the sale. With 0, no particular bike was chosen: only the count goes down, and if the
    // article is missing too, nothing happens. The article is tested first because takeBikeOut
    // needs it.
    if (line.specNr != 0 &&
        (!article || !takeBikeOut(db, *article, {line.specNr, line.chosenFrameNr, line.chosenReceived})))
        throw DocumentRefused(SoldMessage);
    if (article)
        changeBikeCount(db, *article, -1);
}

FieldValues lineFields(Database &db, const SaleLine &line, bool tradeIn)
{
    // A trade-in of 250 is stored with Prys -250 and InkoopPrys 0, so it lowers the document's
    // total. Warranty counts only together with service: without service, "N" is stored whatever
    // was ticked. A wheel size that is no number becomes 0. SpecificatieNr and the purchase price
    // of a sale are left out on purpose: save adds them to a new line only, so a change keeps the
    // stored ones.
    FieldValues fields{{QStringLiteral("LevKey"), line.levKey.trimmed()},
                       {QStringLiteral("ArtikelNr"), line.artikelNr.trimmed()},
                       {QStringLiteral("ArtikelSoort"), tradeIn ? TradeInKind : line.kind},
                       {QStringLiteral("Merk"), brandNumber(db, line.brand).value_or(0)},
                       {QStringLiteral("Type"), line.type},
                       {QStringLiteral("Uitvoering"), line.uitvoering},
                       {QStringLiteral("Kleur"), line.kleur},
                       {QStringLiteral("Soort"), line.soort},
                       {QStringLiteral("FrameHoogte"), line.framehoogte},
                       {QStringLiteral("Wielmaat"), line.wielmaat.trimmed().toInt()},
                       {QStringLiteral("Btw"), line.vat},
                       {QStringLiteral("RaiCode"), 0},
                       {QStringLiteral("Verzekering"), QString::fromLatin1(line.insurance ? "J" : "N")},
                       {QStringLiteral("Service"), QString::fromLatin1(line.service ? "J" : "N")},
                       {QStringLiteral("Garantie"), QString::fromLatin1(line.service && line.warranty ? "J" : "N")},
                       {QStringLiteral("Prys"), (tradeIn ? -line.price : line.price).toDouble()}};
    fields += bikeValues(line.bike);
    if (tradeIn)
        fields.append(qMakePair(QStringLiteral("InkoopPrys"), QVariant(0)));
    return fields;
}

// The line deleted and its stock booking undone, in the caller's transaction.
SalesDocuments::HeaderChange removeLine(Database &db, LineDialogOwner &owner, int number, int sequence)
{
    // Before the line is read: it is then the line as stored, and no bike moves for a document
    // finished elsewhere.
    const SalesDocuments::Loaded loaded = owner.loaded();
    SalesDocuments::lockLoaded(db, number, loaded);
    // The select list and the look-up by position in value() both come from this list, so the
    // order is free, but a field that value() asks for must be in it, spelled the same.
    const QStringList fields{"ArtikelNr", "LevKey",    "SpecificatieNr", "ArtikelSoort", "Merk",
                             "Type",      "FrameHoogte", "Wielmaat",     "Kleur",        "Soort",
                             "Uitvoering", "Prys",     "InkoopPrys",     "FrameNr",      "Kenteken",
                             "MeldCode",  "DatumAfgifte", "Slotmerk",    "Slottype",     "SlotNr",
                             "TagId",     "SleutelNr"};
    QStringList columns;
    for (const QString &f : fields)
        columns << q(f);
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                             .arg(columns.join(QStringLiteral(", ")), q(SalesTables::TwoWheelerLines),
                                                  q(QStringLiteral("FactuurNr")), q(QStringLiteral("VolgNr"))),
                                         {number, sequence});
    // The group stands only in the booking row, which deleteLine is about to remove. It is needed
    // further down if the article has to be made again.
    const QVariant group =
        db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                           .arg(q(QStringLiteral("Groep")), q(SalesTables::Bookings), q(QStringLiteral("VerkoopNr")),
                                q(QStringLiteral("VolgNr"))),
                       {number, sequence});
    // The line and its booking row go first: the document's own refusals (posted, the last line of
    // an invoice) come before anything the stock could say.
    SalesDocuments::deleteLine(db, number, SalesDocuments::LineKind::TwoWheeler, sequence, loaded);
    // Without a stored line there is no stock booking to undo; the header is still brought up to
    // date.
    if (rows.isEmpty())
        return SalesDocuments::rewriteHeader(db, number, owner.headerContext(), loaded);
    const TableDef *def = db.tableDef(SalesTables::TwoWheelerLines);
    // Turns the raw database value into the field's own type by its definition, which the dates in
    // particular need.
    auto value = [&](const QString &field) {
        return DbValue::fromDb(*def->field(field), rows[0].value(int(fields.indexOf(field))));
    };
    const QString artikelNr = value("ArtikelNr").toString();
    const QString levKey = value("LevKey").toString();
    const int specNr = value("SpecificatieNr").toInt();
    const bool tradeIn = SalesKinds::isTradeIn(value("ArtikelSoort").toString());
    const Money price = Money::fromDouble(value("Prys").toDouble());

    // A line without a full article key moved no stock when it was saved, so there is nothing to
    // bring back.
    if (!artikelNr.isEmpty() && !levKey.isEmpty()) {
        // The article's row before its bikes, as on every road.
        std::optional<LockedBikeArticle> article = lockBikeArticle(db, artikelNr, levKey);
        if (tradeIn) {
            // Sold on meanwhile, or another bike under its number now: its purchase is what the
            // resale's margin rests on.
            if (!article ||
                !takeBikeOut(db, *article, {specNr, value("FrameNr").toString(), {}}, Received::Ignored))
                throw DocumentRefused(TradeInSoldMessage);
            changeBikeCount(db, *article, -1);
        } else {
            if (article) {
                // The count goes up by 1 here, while an article made again below starts with a
                // count of 1. Either way the returning bike is counted once.
                changeBikeCount(db, *article, 1);
            } else if (specNr != 0) {
                // A bike coming back needs its article: made again as it was sold.
                const ArticleKey key{artikelNr, levKey};
                const int brand = value("Merk").toInt();
                FieldValues values = newArticle(key, supplierNumber(db, key.levKey));
                // The line knows the sale price but not what the article used to cost, so the
                // article gets 0 as its purchase price; the bike below gets the purchase price the
                // line kept. Brand 0 on the line becomes 1, as for any new article with an unknown
                // brand.
                values += FieldValues{{QStringLiteral("GroepNr"), group.isNull() ? 1 : group.toInt()},
                                      {QStringLiteral("Merk"), brand == 0 ? 1 : brand},
                                      {QStringLiteral("Type"), value("Type")},
                                      {QStringLiteral("Framehoogte"), value("FrameHoogte")},
                                      {QStringLiteral("Wielmaat"), value("Wielmaat").toString()},
                                      {QStringLiteral("Kleur"), value("Kleur")},
                                      {QStringLiteral("Soort"), value("Soort")},
                                      {QStringLiteral("Uitvoering"), value("Uitvoering")},
                                      {QStringLiteral("Aantal"), 1},
                                      {QStringLiteral("Inkoopprys"), 0.0},
                                      {QStringLiteral("Verkoopprys"), price.toDouble()},
                                      {QStringLiteral("Btw"), 1},
                                      {QStringLiteral("Artikelsoort"), value("ArtikelSoort")}};
                article = createBikeArticle(db, values);
            }
            // A line sold without a chosen bike whose article is gone brings no bike back: it would
            // stand under no article, counted nowhere.
            if (article) {
                // The bike comes back with today as its date and without a location or engine
                // number, because the line did not keep those.
                FieldValues bike{{QStringLiteral("Locatie"), QString()},
                                 {QStringLiteral("Datum"), QDate::currentDate()},
                                 {QStringLiteral("Afdruk"), QStringLiteral("N")},
                                 {QStringLiteral("Inkoopprys"), value("InkoopPrys")},
                                 {QStringLiteral("MotorNr"), QString()}};
                for (const char *f : {"FrameNr", "Kenteken", "MeldCode", "DatumAfgifte", "Slotmerk", "Slottype",
                                      "SlotNr", "TagId", "SleutelNr"})
                    bike.append(qMakePair(QString::fromLatin1(f), value(QString::fromLatin1(f))));
                // A line sold without a chosen bike has 0 here, which is no specimen number, so
                // its bike comes back under number 1.
                bookBikeIn(db, *article, specNr == 0 ? 1 : specNr, bike);
            }
        }
    }
    // Comes last, because the header is worked out again from what is left of the document after
    // the deletion.
    return SalesDocuments::rewriteHeader(db, number, owner.headerContext(), loaded);
}

} // namespace

// Without changedSequence the line is new and moves stock; with it, the stored line of that
// sequence is rewritten. Changing a sale moves no stock at all, and changing a trade-in only
// updates its article and bike.
Saved save(Database &db, LineDialogOwner &owner, const SaleLine &line, std::optional<int> changedSequence)
{
    const bool tradeIn = SalesKinds::isTradeIn(line.kind);
    Saved saved;
    std::optional<SalesDocuments::HeaderChange> header;
    // This block can run more than once after a conflict, so everything it builds is set anew
    // inside it. A result left from a failed run would name an article or bike that was rolled
    // back.
    db.runTransaction([&] {
        std::optional<int> taken;
        try {
            saved = Saved();
            saved.number = owner.numberForSave(db);
            // Before any bike moves: a document finished elsewhere takes no line and books no stock.
            const SalesDocuments::Loaded loaded = owner.loaded();
            SalesDocuments::lockLoaded(db, saved.number, loaded);
            // A copy, because a trade-in gets its new article and bike numbers filled in, and a
            // second run must start again from the line as entered.
            SaleLine written = line;
            if (tradeIn && !changedSequence) {
                const Saved booked = bookTradeInIn(db, line);
                // Copied one by one: assigning booked as a whole would wipe the document number
                // already in saved.
                saved.tradeInArticle = booked.tradeInArticle;
                saved.tradeInSpecNr = booked.tradeInSpecNr;
                written.levKey = TradeInKey;
                written.artikelNr = booked.tradeInArticle;
                written.specNr = booked.tradeInSpecNr;
                written.subGroup = 0;
            }

            SalesDocuments::Line row;
            row.kind = SalesDocuments::LineKind::TwoWheeler;
            row.fields = lineFields(db, written, tradeIn);
            row.booking.customer = owner.customerNumber();
            row.booking.mainGroup = 1;
            // Group 1 stands in for a name that is not found, the same fallback as in the article.
            row.booking.group = groupNumber(db, written.group).value_or(1);
            row.booking.subGroup = written.subGroup;
            // Has to carry the same sign as Prys in lineFields, or the booking row and the line
            // would disagree about a trade-in.
            row.booking.price = tradeIn ? -written.price : written.price;
            row.booking.discount = written.discount;
            row.booking.vat = written.vat;
            if (changedSequence) {
                row.sequence = *changedSequence;
                // The trade-in's bike as the line stored it, read before the change.
                const QList<SqlRow> stored =
                    tradeIn ? db.select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 = ?")
                                            .arg(q(QStringLiteral("ArtikelNr")), q(QStringLiteral("LevKey")),
                                                 q(QStringLiteral("SpecificatieNr")), q(QStringLiteral("FrameNr")),
                                                 q(SalesTables::TwoWheelerLines), q(QStringLiteral("FactuurNr")),
                                                 q(QStringLiteral("VolgNr"))),
                                        {saved.number, *changedSequence})
                            : QList<SqlRow>();
                SalesDocuments::changeLine(db, saved.number, row, loaded);
                // The stock is looked up by the article, specimen and frame number read before the
                // change. The line may by now have another frame number, and a comparison with
                // that would not recognise the bike.
                if (!stored.isEmpty())
                    followTradeIn(db, written, stored[0][0].toString(), stored[0][1].toString(), stored[0][2].toInt(),
                                  stored[0][3].toString());
            } else {
                // Remembered in taken so that the handler below can give the number back when a
                // later step fails.
                taken = LineDialogSupport::takeLineNumber(db, owner, saved.number);
                row.sequence = *taken;
                row.fields += FieldValues{{QStringLiteral("SpecificatieNr"), written.specNr}};
                if (!tradeIn)
                    row.fields += FieldValues{{QStringLiteral("InkoopPrys"), written.purchasePrice.toDouble()}};
                // The line is written before the bike leaves stock. If bookSaleOut then refuses
                // the sale, the exception undoes the line as well.
                SalesDocuments::insertLine(db, saved.number, row, loaded);
                if (!tradeIn)
                    bookSaleOut(db, written);
            }
            header = SalesDocuments::rewriteHeader(db, saved.number, owner.headerContext(), loaded);
            saved.sequence = row.sequence;
        } catch (...) {
            // Run again after a conflict, or not at all: the number goes back with the rollback.
            if (taken)
                owner.giveBackLineNumber(*taken);
            // Passed on unchanged, because runTransaction has to see the failure to roll back or
            // to start again.
            throw;
        }
    });
    // Reached only after a successful run, which has set header, so reading it here holds. Telling
    // the owner any earlier could report a document that is rolled back afterwards.
    owner.documentWritten(SalesDocuments::hasHeader(*header));
    return saved;
}

void remove(Database &db, LineDialogOwner &owner, int sequence)
{
    const int number = owner.orderNumber();
    std::optional<SalesDocuments::HeaderChange> header;
    // removeLine sets header anew in each run, so the value used below belongs to the run that
    // succeeded.
    db.runTransaction([&] { header = removeLine(db, owner, number, sequence); });
    owner.documentWritten(SalesDocuments::hasHeader(*header));
}

// With articles "1", "2", "03" and "5" under the trade-in key, 1, 2 and 5 are taken and the answer
// is 3. Gaps left by deleted articles are used again. The number is not reserved, which is why
// bookTradeInIn tries further numbers on a clash.
int firstFreeTradeInNumber(Database &db)
{
    QSet<qint64> taken;
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                           .arg(q(QStringLiteral("ArtikelNr")), q(Articles), q(QStringLiteral("LevKey"))),
                                       {TradeInKey})) {
        bool ok = false;
        const qint64 n = row.value(0).toString().toLongLong(&ok);
        // Only the plain form "3" takes the number: "03" is another article number.
        if (ok && n > 0 && QString::number(n) == row.value(0).toString())
            taken.insert(n);
    }
    int number = 1;
    while (taken.contains(number))
        ++number;
    return number;
}

std::optional<int> brandNumber(Database &db, const QString &name)
{
    // An empty name is no brand, even if a row with an empty name exists. When several rows have
    // exactly this name, ORDER BY makes the lowest number win.
    if (name.isEmpty())
        return std::nullopt;
    // Exact: a brand that differs only in case is another brand.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE UPPER(%2) = UPPER(?) ORDER BY %1")
                                           .arg(q(QStringLiteral("Nummer")), q(QStringLiteral("Merk")),
                                                q(QStringLiteral("MERKEN"))),
                                       {name}))
        if (row.value(1).toString() == name)
            return row.value(0).toInt();
    return std::nullopt;
}

int addBrand(Database &db, const QString &name)
{
    int number = 0;
    db.runTransaction([&] {
        // MAX gives null on an empty table, and the first brand then gets number 1. Otherwise the
        // new number follows the highest, so with 4 and 9 present it is 10, and gaps are not
        // filled.
        const QVariant highest =
            db.selectValue(QStringLiteral("SELECT MAX(%1) FROM %2")
                               .arg(q(QStringLiteral("Nummer")), q(QStringLiteral("MERKEN"))));
        number = highest.isNull() ? 1 : highest.toInt() + 1;
        // The step function raises number itself through its reference, so after a clash on 10 the
        // row is stored under 11 and 11 is also what the caller gets.
        insertMovingOn(db, QStringLiteral("MERKEN"),
                       {{QStringLiteral("Nummer"), number},
                        {QStringLiteral("Merk"), name},
                        {QStringLiteral("Merk_slot"), QString()},
                        {QStringLiteral("Type_slot"), QString()}},
                       [&number](FieldValues &v) { setValue(v, QStringLiteral("Nummer"), ++number); });
    });
    return number;
}

std::optional<int> groupNumber(Database &db, const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    // Only groups of main group 1 count, the main group that save writes into the booking row of a
    // two-wheeler. A group of the same name elsewhere is passed over, and of several matches the
    // lowest number is used.
    const QVariant number = db.selectValue(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 = ? AND %4 = 1")
                                               .arg(q(QStringLiteral("Nummer")), q(QStringLiteral("GROEP")),
                                                    q(QStringLiteral("Naam")), q(QStringLiteral("Hoofdgroep"))),
                                           {name});
    if (number.isNull())
        return std::nullopt;
    return number.toInt();
}

} // namespace TwoWheelerSale
