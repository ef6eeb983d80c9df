/*
 * Keeps the till's receipts in the database: it hands out numbers, adds, corrects and deletes
 * lines, and keeps the totals in the header in step with the lines. A change to an existing
 * receipt runs in one transaction that first locks the header and checks that it is still open,
 * then changes the rows and, where lines changed, writes the totals. addLines carries the totals
 * forward as it inserts, while correctLine and deleteLine read them again from the lines. Header
 * rows are not removed here; a deleted or emptied receipt gets another status and keeps its
 * number. Refusals are thrown as NotOpen or LineGone, which leaves the transaction's body before
 * anything is written.
 */
#include "till/ReceiptStore.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/WeekNummer.h"
#include "platform/db/Database.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "till/TillTables.h"

#include <QDateTime>
#include <algorithm>

namespace
{

// A null column converts to 0 and so adds nothing to a total.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

// Every till's first line waits here for the others' header writes: SQLite's write transactions
// are serialised already, PostgreSQL takes a transaction-scoped advisory lock of the receipts.
void lockReceiptNumbers(Database &db)
{
    if (!db.isPostgres())
        return;
    static constexpr qint64 ReceiptNumbersLock = 0x526f764b6173; // an arbitrary key of this program
    // PostgreSQL holds this lock until the transaction ends, so the caller must already be in one.
    // There is no unlock call: commit or rollback releases it.
    db.select(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {ReceiptNumbersLock});
}

// Stands in Betaalwijze1, where a payment kind would be, on receipts that were deleted or lost
// their last line.
const QString Lapsed = QStringLiteral("*******");

// Under the receipt's lock: refuses a correction or deletion of a line another workstation deleted.
void requireLine(Database &db, int bonnummer, int bonregel, const QString &refusal)
{
    const int found = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                         .arg(q(TillTables::Lines), q(QStringLiteral("Bonnummer")),
                                              q(QStringLiteral("Bonregel"))),
                                     {bonnummer, bonregel})
                          .toInt();
    // arg fills the lowest placeholder first, so %1 becomes the receipt and %2 the line, although
    // the messages name the line first.
    if (found == 0)
        throw ReceiptStore::LineGone(refusal.arg(bonnummer).arg(bonregel));
}

// A line's part of the receipt's totals, from its values as stored.
void addToTotals(ReceiptTotals &t, Money totaal, int btwCode, Money btwBedr, Money korting, Money inkoopprijs,
                 double aantal)
{
    // The total counts for any VAT code, also one the switch does not know; such a line then shows
    // up in no base. The bases take the line's full total, without subtracting the VAT: a line of
    // 121,00 with 21,00 VAT adds 121,00 to basisHoog and 21,00 to btwHoog.
    t.total += totaal;
    switch (btwCode) {
    case 0:
        t.basisNul += totaal;
        break;
    case 1:
        t.basisHoog += totaal;
        t.btwHoog += btwBedr;
        break;
    case 2:
        t.basisLaag += totaal;
        t.btwLaag += btwBedr;
        break;
    default:
        break;
    }
    t.korting += korting;
    // The purchase price is stored per piece and is multiplied here, unlike Totaal and Korting,
    // which are added as they stand.
    t.inkoop += inkoopprijs * aantal;
    ++t.lines;
}

// The receipt's totals from its committed lines, and its highest line number (0 without lines).
struct LinesRead {
    ReceiptTotals totals;
    int highest = 0;
};

LinesRead readLines(Database &db, int bonnummer)
{
    // %9, the line number, is both the last selected column and the sort key. The columns are read
    // by position below, so their order must match the arguments of addToTotals. The text is built
    // once and reused by later calls.
    static const QString linesSql =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %9 FROM %7 WHERE %8 = ? ORDER BY %9")
            .arg(q(QStringLiteral("Totaal")), q(QStringLiteral("BtwCode")), q(QStringLiteral("BtwBedr")),
                 q(QStringLiteral("Korting")), q(QStringLiteral("Inkoopprijs")), q(QStringLiteral("Aantal")),
                 q(TillTables::Lines), q(QStringLiteral("Bonnummer")), q(QStringLiteral("Bonregel")));
    // Read on every line: straight on the engine's handle, as a window is read.
    LinesRead read;
    for (const SqlRow &row : db.selectWindow(linesSql, {bonnummer})) {
        addToTotals(read.totals, money(row[0]), row[1].toInt(), money(row[2]), money(row[3]), money(row[4]),
                    row[5].toDouble());
        read.highest = std::max(read.highest, row[6].toInt());
    }
    return read;
}

// The header's totals afresh from the lines, inside the write that changed them.
ReceiptTotals rewriteTotals(Database &db, int bonnummer)
{
    const ReceiptTotals totals = ReceiptStore::TotalenBerekenen(db, bonnummer);
    // With no lines left nothing is written and the header keeps its old totals; deleteLine
    // recognises this by lines being 0 and writes the zeros itself.
    if (totals.lines > 0)
        ReceiptStore::writeTotals(db, bonnummer, totals);
    return totals;
}

// Must run inside a transaction, because on PostgreSQL the lock on the numbers lasts no longer
// than that. The number is the highest one plus one: 41 gives 42, and an empty table gives a null
// maximum, read as 0, so the first receipt is 1.
int createHeader(Database &db, const ReceiptMoment &moment, const ReceiptOwner &owner, bool noSale)
{
    // The lock comes before the read of the maximum. The other way round, two tills could read the
    // same highest number and both create that receipt.
    lockReceiptNumbers(db);
    static const QString highestSql =
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(q(QStringLiteral("Bonnummer")), q(TillTables::Headers));
    const int number = db.selectWindow(highestSql).value(0).value(0).toInt() + 1;
    FieldValues values{{QStringLiteral("Bonnummer"), number},
                       {QStringLiteral("Datum"), moment.datum},
                       {QStringLiteral("Tijd"), moment.tijd},
                       {QStringLiteral("WeekNr"), WeekNummer(moment.datum)},
                       {QStringLiteral("Bediende"), owner.bediende},
                       {QStringLiteral("KassaNr"), owner.kassaNr},
                       {QStringLiteral("Status"), noSale ? ReceiptStatus::NulBon : ReceiptStatus::Open}};
    // A no-sale receipt is marked twice, in its status and as its first payment kind. An ordinary
    // one gets no payment kind yet.
    if (noSale)
        values.append({QStringLiteral("Betaalwijze1"), ReceiptStatus::NulBon});
    RowWriter::insert(db, TillTables::Headers, values);
    return number;
}

} // namespace

QString ReceiptMoment::datumText() const
{
    return DutchFormat::date(datum);
}

QString ReceiptMoment::tijdText() const
{
    return DutchFormat::time(tijd);
}

// Drops the milliseconds, so 14:03:27.850 is kept as 14:03:27. Passing one such moment on gives a
// new header and its lines the same date and time.
ReceiptMoment VastleggenDatumTijd(const QDateTime &now)
{
    const QTime t = now.time();
    return {now.date(), QTime(t.hour(), t.minute(), t.second())};
}

// Code 1 takes the rate btw1 and code 2 btw2, the same codes addToTotals books as high and low;
// any other code gives a zero amount.
Money VatRates::vatOf(int btwCode, Money totaal) const
{
    if (btwCode == 1)
        return totaal.vatIncluded(btw1);
    if (btwCode == 2)
        return totaal.vatIncluded(btw2);
    return {};
}

namespace ReceiptStore
{

// Must be called inside the transaction that makes the change, so that the status checked here
// still holds when the rows are written. A receipt that does not exist is refused in the same way
// as one that is no longer open.
void lockOpen(Database &db, int bonnummer, const QString &refusal)
{
    const std::optional<QVariant> status = DocumentLock::lockHeader(
        db, TillTables::Headers, QStringLiteral("Bonnummer"), bonnummer, QStringLiteral("Status"));
    if (!status || status->toString() != ReceiptStatus::Open)
        throw NotOpen(refusal.arg(bonnummer));
}

// Gives the header a transaction of its own and adds no lines. The number is returned after the
// transaction has finished.
int AanmakenLeegHoofd(Database &db, const ReceiptMoment &moment, const ReceiptOwner &owner, bool noSale)
{
    int number = 0;
    db.runTransaction([&] { number = createHeader(db, moment, owner, noSale); });
    return number;
}

AddedLine addLine(Database &db, int bonnummer, const ReceiptMoment &moment, const ReceiptOwner &owner,
                  const ReceiptLine &line, const VatRates &rates)
{
    return addLines(db, bonnummer, moment, owner, QList<ReceiptLine>{line}, rates);
}

AddedLine addLines(Database &db, int bonnummer, const ReceiptMoment &moment, const ReceiptOwner &owner,
                   const QList<ReceiptLine> &lines, const VatRates &rates)
{
    // Wraps the ready list as a source that ignores the database. Capturing by reference is
    // enough, as the source is called before this function returns.
    return addLines(db, bonnummer, moment, owner, [&](Database &) { return lines; }, rates);
}

// The variant that does the work for the other two. A bonnummer of 0 or less asks for a new
// receipt. The source is called inside the transaction, after the lock on an existing receipt, so
// what it reads belongs to the same write as the lines it yields. The result holds the receipt's
// number, the number of the last line added and the new totals.
AddedLine addLines(Database &db, int bonnummer, const ReceiptMoment &moment, const ReceiptOwner &owner,
                   const LineSource &source, const VatRates &rates)
{
    AddedLine added;
    db.runTransaction([&] {
        // The result lives outside the body, so it is reset here; a body that was run again would
        // otherwise start from the numbers of the run before.
        added = {};
        if (bonnummer > 0)
            lockOpen(db, bonnummer, QStringLiteral("Bon %1 is niet meer open; er is niets aan toegevoegd."));
        const QList<ReceiptLine> lines = source(db);
        // Stops before createHeader, so a source without lines leaves no empty receipt behind and
        // uses up no number.
        if (lines.isEmpty())
            return;
        added.bonnummer = bonnummer > 0 ? bonnummer : createHeader(db, moment, owner, false);
        // The lines there are, read once under the receipt's lock: the new lines take the numbers
        // after them and are added to their totals as they are stored, which gives the totals
        // TotalenBerekenen would read after the inserts.
        LinesRead before = readLines(db, added.bonnummer);
        added.totals = before.totals;
        added.bonregel = before.highest;
        for (const ReceiptLine &line : lines) {
            ++added.bonregel;
            // The same VAT amount goes into the totals and into the row, so the header agrees with
            // what a later readLines adds up.
            const Money btwBedr = rates.vatOf(line.btwCode, line.totaal);
            addToTotals(added.totals, line.totaal, line.btwCode, btwBedr, line.korting, line.inkoopprijs,
                        double(line.aantal));
            RowWriter::insert(db, TillTables::Lines,
                              {{QStringLiteral("Bonnummer"), added.bonnummer},
                               {QStringLiteral("Bonregel"), added.bonregel},
                               {QStringLiteral("Datum"), moment.datum},
                               {QStringLiteral("Tijd"), moment.tijd},
                               {QStringLiteral("Bediende"), owner.bediende},
                               {QStringLiteral("KassaNr"), owner.kassaNr},
                               {QStringLiteral("ArtikelCode"), line.artikelCode},
                               {QStringLiteral("LevKey"), line.levKey},
                               {QStringLiteral("Omschrijving"), line.omschrijving},
                               {QStringLiteral("Aantal"), line.aantal},
                               {QStringLiteral("Prijs"), line.prijs.toDouble()},
                               {QStringLiteral("Totaal"), line.totaal.toDouble()},
                               {QStringLiteral("Korting"), line.korting.toDouble()},
                               {QStringLiteral("BtwBedr"), btwBedr.toDouble()},
                               {QStringLiteral("BtwCode"), line.btwCode},
                               {QStringLiteral("Inkoopprijs"), line.inkoopprijs.toDouble()},
                               {QStringLiteral("Barcode"), line.barcode},
                               {QStringLiteral("HfdGroep"), line.hfdGroep},
                               {QStringLiteral("Groep"), line.groep},
                               {QStringLiteral("Subgroep"), line.subgroep},
                               {QStringLiteral("Kassagroep"), QStringLiteral("1")},
                               {QStringLiteral("Klant"), line.klant},
                               {QStringLiteral("FactuurNr"), line.factuurNr},
                               {QStringLiteral("FactuurVolgNr"), line.factuurVolgNr},
                               {QStringLiteral("Grootboekrek"), QString()},
                               {QStringLiteral("SpecificatieNr"), line.specificatieNr}});
        }
        // One header update for all lines, in the same transaction, so no other workstation sees
        // the lines without their totals.
        writeTotals(db, added.bonnummer, added.totals);
    });
    // Reached with 0 when the source gave no lines. The caller then gets back the number it passed
    // in, while bonregel and the totals stay at their defaults and do not describe the receipt.
    if (added.bonnummer == 0)
        added.bonnummer = bonnummer;
    return added;
}

// Replaces quantity and price and derives the rest of the amounts from them. The discount and the
// purchase price per piece stay as stored, but the receipt's purchase total follows the new
// quantity when the totals are read again.
void correctLine(Database &db, int bonnummer, int bonregel, int aantal, Money prijs, const VatRates &rates)
{
    db.runTransaction([&] {
        lockOpen(db, bonnummer, QStringLiteral("Bon %1 is niet meer open; de regel is niet gecorrigeerd."));
        requireLine(db, bonnummer, bonregel,
                    QStringLiteral("Regel %2 van bon %1 is intussen verwijderd; er is niets gecorrigeerd."));
        // The VAT code comes from the stored line, as the caller does not pass one; requireLine
        // has just made sure that the line is there.
        const int btwCode = db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                               .arg(q(QStringLiteral("BtwCode")), q(TillTables::Lines),
                                                    q(QStringLiteral("Bonnummer")), q(QStringLiteral("Bonregel"))),
                                           {bonnummer, bonregel})
                                .toInt();
        // The line total is price times quantity: 3 pieces at 9,95 give 29,85. The VAT is then
        // worked out afresh from that total.
        const Money totaal = prijs * aantal;
        RowWriter::update(db, TillTables::Lines,
                          {{QStringLiteral("Aantal"), aantal},
                           {QStringLiteral("Prijs"), prijs.toDouble()},
                           {QStringLiteral("Totaal"), totaal.toDouble()},
                           {QStringLiteral("BtwBedr"), rates.vatOf(btwCode, totaal).toDouble()}},
                          {{QStringLiteral("Bonnummer"), bonnummer}, {QStringLiteral("Bonregel"), bonregel}});
        rewriteTotals(db, bonnummer);
    });
}

// Changes the header alone. The lines and the totals stay in the database, so a query that should
// leave out deleted receipts has to look at the status.
void deleteReceipt(Database &db, int bonnummer)
{
    db.runTransaction([&] {
        lockOpen(db, bonnummer, QStringLiteral("Bon %1 is niet meer open en wordt niet verwijderd."));
        RowWriter::update(
            db, TillTables::Headers,
            {{QStringLiteral("Status"), ReceiptStatus::Verwijderd}, {QStringLiteral("Betaalwijze1"), Lapsed}},
            {{QStringLiteral("Bonnummer"), bonnummer}});
    });
}

// Returns true when the deleted line was the last one and the receipt has lapsed with it, so the
// caller knows that it can no longer add to this number.
bool deleteLine(Database &db, int bonnummer, int bonregel)
{
    bool lapsed = false;
    db.runTransaction([&] {
        lockOpen(db, bonnummer, QStringLiteral("Bon %1 is niet meer open; de regel is niet verwijderd."));
        requireLine(db, bonnummer, bonregel,
                    QStringLiteral("Regel %2 van bon %1 is intussen verwijderd; er is niets verwijderd."));
        RowWriter::remove(db, TillTables::Lines,
                          {{QStringLiteral("Bonnummer"), bonnummer}, {QStringLiteral("Bonregel"), bonregel}});
        // Has to follow the removal, since the lines are counted again here.
        lapsed = rewriteTotals(db, bonnummer).lines == 0;
        if (lapsed) {
            // rewriteTotals skips a receipt without lines, so the totals of the line just removed
            // are cleared here. Status and totals change in the same transaction as the removal.
            writeTotals(db, bonnummer, ReceiptTotals{});
            RowWriter::update(db, TillTables::Headers,
                              {{QStringLiteral("Status"), ReceiptStatus::Vervallen},
                               {QStringLiteral("Betaalwijze1"), Lapsed}},
                              {{QStringLiteral("Bonnummer"), bonnummer}});
        }
    });
    return lapsed;
}

// Writes all totals together and checks neither lock nor status; the callers here hold the
// receipt's lock already.
void writeTotals(Database &db, int bonnummer, const ReceiptTotals &t)
{
    RowWriter::update(db, TillTables::Headers,
                      {{QStringLiteral("TotBedrag"), t.total.toDouble()},
                       {QStringLiteral("TotBasisNul"), t.basisNul.toDouble()},
                       {QStringLiteral("TotBasisLaag"), t.basisLaag.toDouble()},
                       {QStringLiteral("TotBasisHoog"), t.basisHoog.toDouble()},
                       {QStringLiteral("TotBtwLaag"), t.btwLaag.toDouble()},
                       {QStringLiteral("TotBtwHoog"), t.btwHoog.toDouble()},
                       {QStringLiteral("TotKorting"), t.korting.toDouble()},
                       {QStringLiteral("TotInkoop"), t.inkoop.toDouble()}},
                      {{QStringLiteral("Bonnummer"), bonnummer}});
}

// Reads the totals from the lines and leaves the header as it is. Called inside a transaction, it
// sees that transaction's own changes, which rewriteTotals relies on.
ReceiptTotals TotalenBerekenen(Database &db, int bonnummer)
{
    return readLines(db, bonnummer).totals;
}

// A bediende of 0 stands for all cashiers of the till. The numbers come back in ascending order,
// and the list is empty when nothing is open.
QList<int> openReceipts(Database &db, int kassaNr, int bediende)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(q(QStringLiteral("Bonnummer")), q(TillTables::Headers), q(QStringLiteral("Status")),
                           q(QStringLiteral("KassaNr")));
    QVariantList params{ReceiptStatus::Open, kassaNr};
    if (bediende != 0) {
        // The condition and its parameter are added together, because the question marks are bound
        // by position.
        sql += QStringLiteral(" AND %1 = ?").arg(q(QStringLiteral("Bediende")));
        params << bediende;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(q(QStringLiteral("Bonnummer")));
    QList<int> numbers;
    for (const SqlRow &row : db.select(sql, params))
        numbers << row[0].toInt();
    return numbers;
}

QDate firstOpenOfAnotherDay(Database &db, int kassaNr, const QDate &today)
{
    const FieldDef datum = FieldDef::date(QStringLiteral("Datum"));
    // Walking the open receipts in number order, the first one of another day is reported.
    const auto rows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5")
                                    .arg(q(QStringLiteral("Datum")), q(TillTables::Headers),
                                         q(QStringLiteral("Status")), q(QStringLiteral("KassaNr")),
                                         q(QStringLiteral("Bonnummer"))),
                                {ReceiptStatus::Open, kassaNr});
    for (const SqlRow &row : rows) {
        const QDate date = Database::fromDb(datum, row[0]).toDate();
        // Any other date counts, a later one as well as an earlier one. The order is that of the
        // receipt numbers, so the date returned need not be the oldest.
        if (date != today)
            return date;
    }
    // An invalid date tells the caller that no open receipt of another day was found.
    return {};
}

} // namespace ReceiptStore
