/*
 * Stores a sales document as rows of a header table, three line tables and one shared booking
 * table, with all state in the database and none kept between calls. A line write opens a
 * transaction, locks and checks the header through lockLoaded, tests the posted and credit rules,
 * and then writes the line row and, for most calls, its booking row. Line writes leave the
 * header's amounts alone, so rewriteHeader has to follow in the same outer transaction to sum the
 * booking rows again. For a new order confirmNewOrderNumber comes before all of these, because its
 * result is the number the rows go under.
 */
#include "sales/SalesDocuments.h"

#include "platform/db/DocumentLock.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/SalesKinds.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"

#include <tuple>

namespace SalesDocuments
{

namespace
{

// The answer holds only for the moment of the read, so the writes call this after lockLoaded,
// inside the same transaction.
void requireUnposted(Database &db, int number)
{
    if (isPosted(db, number))
        throw DocumentRefused(PostedMessage);
}

// The guard of every line write, under the header's lock.
void requireChangeableLines(Database &db, int number, const Loaded &loaded)
{
    // Posted is tested first, so a document that is both posted and credited reports
    // PostedMessage.
    requireUnposted(db, number);
    if (isCreditLocked(db, number)) {
        // Tests whether a Status was loaded, not its value: an open order loaded with Status 0
        // takes this branch too. A new order or a document taken as found gets the plain refusal.
        // A handler for DocumentRefused catches both, so one for FinishedElsewhere must stand
        // before it.
        if (loaded.status())
            throw FinishedElsewhere(CreditLockedMessage);
        throw DocumentRefused(CreditLockedMessage);
    }
}

// The line tables name the document number FactuurNr while the booking table names it VerkoopNr;
// both hold the same number, and an equal VolgNr ties a line to its booking row.
FieldValues lineKey(int number, int sequence)
{
    return {{QStringLiteral("FactuurNr"), number}, {QStringLiteral("VolgNr"), sequence}};
}

FieldValues bookingKey(int number, int sequence)
{
    return {{QStringLiteral("VerkoopNr"), number}, {QStringLiteral("VolgNr"), sequence}};
}

// Holds the columns that an insert and an update both write. Boeking is left out because
// changeLine updates with this list, and including it would reset the booking state of an existing
// row.
FieldValues bookingValues(const Booking &b)
{
    return {{QStringLiteral("Klant"), b.customer},
            {QStringLiteral("Hoofdgroep"), b.mainGroup},
            {QStringLiteral("Groep"), b.group},
            {QStringLiteral("SubGroep"), b.subGroup},
            {QStringLiteral("Prijs"), b.price.toDouble()},
            {QStringLiteral("InkoopPrijs"), 0},
            {QStringLiteral("BTW"), b.vat},
            {QStringLiteral("Belastenaan"), b.vat},
            {QStringLiteral("LeverancierNr"), 0},
            {QStringLiteral("Korting"), b.discount.toDouble()}};
}

// A new booking row is not posted.
void insertBooking(Database &db, int number, int sequence, const Booking &b)
{
    FieldValues booking = bookingKey(number, sequence);
    booking += bookingValues(b);
    booking.append(qMakePair(QStringLiteral("Boeking"), QVariant(QStringLiteral("N"))));
    RowWriter::insert(db, SalesTables::Bookings, booking);
}

const QString NoLineMessage = QStringLiteral("Er is geen juiste regel geselecteerd");

// Whether KLANT holds the customer; on PostgreSQL its row is then held against a delete until the
// commit, so a merge of the customer waits for this write and moves its rows too.
bool customerStays(Database &db, int customer)
{
    // FOR KEY SHARE blocks a delete or a key change of the customer row but not another holder of
    // the same lock, so two documents of one customer can be saved side by side. The lock ends
    // with the transaction, so this belongs inside the one that writes the number.
    return !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                              .arg(q(QStringLiteral("KLANT")), q(QStringLiteral("Nummer"))) +
                          (db.isPostgres() ? QStringLiteral(" FOR KEY SHARE") : QString()),
                      {customer})
                .isEmpty();
}

// The customer a write names, under the header's lock. The writer's own while it exists. One merged
// into another since the writer read it gives way to the customer the header names now, but only
// when the header named the writer's customer: then another workstation's merge moved this
// document, and the write does not bring the merged one back. A customer the user chose instead of
// the header's (retyped on the form) left no trace of where it went, so the write is refused rather
// than given the header's earlier customer; so is one without a header naming an existing customer.
// Rows built where no other workstation works (taken as found) keep the number they give, as does
// 0 (none found).
int writtenCustomer(Database &db, int number, int customer, const Loaded &loaded)
{
    // The order matters: the table check comes before customerStays, so a database without KLANT
    // is never queried for it and the number is accepted as given.
    if (customer == 0 || loaded.asFound() || !db.tableDef(QStringLiteral("KLANT")) ||
        customerStays(db, customer))
        return customer;
    // Read afresh under the header's lock, so a merge that has already moved the document shows
    // here.
    const int named = headerCustomer(db, number);
    // Example: the writer loaded customer 12 and writes 12, but 12 was merged into 40 and the
    // header now names 40, so 40 is returned. Had the user retyped 15 and 15 were gone, the loaded
    // 12 would differ from 15 and the write would be refused. customerStays also holds the
    // replacement's row on PostgreSQL.
    if (loaded.customer() == customer && named != 0 && named != customer && customerStays(db, named))
        return named;
    throw CustomerGone(CustomerGoneMessage.arg(customer));
}

// Works on a copy, so the caller's Line keeps the number it came with even when another customer
// is written.
Booking withWrittenCustomer(Database &db, int number, Booking booking, const Loaded &loaded)
{
    booking.customer = writtenCustomer(db, number, booking.customer, loaded);
    return booking;
}

// Texts are trimmed here just as repairHeaderProblem trims them before measuring; the two must
// stay alike or a text could pass the check at another length than it is stored. ReparatieNr is
// absent so that an update keeps the stored one.
FieldValues repairFields(const RepairHeader &r, Money hourlyRate)
{
    return {{QStringLiteral("Werknemer"), r.mechanic},
            {QStringLiteral("UurTarief"), hourlyRate.toDouble()},
            {QStringLiteral("FrameNr"), r.frameNr.trimmed()},
            {QStringLiteral("Kenteken"), r.kenteken.trimmed()},
            {QStringLiteral("Merk"), r.merk.trimmed()},
            {QStringLiteral("Type"), r.type.trimmed()},
            {QStringLiteral("DatumGereed"), r.datumGereed},
            {QStringLiteral("TijdGereed"), r.tijdGereed},
            {QStringLiteral("Gereed"), QStringLiteral("N")},
            {QStringLiteral("DocumentSoort"), 0}};
}

} // namespace

// Reports the first text that is too long, in the order listed, and does not collect the others.
QString repairHeaderProblem(Database &db, const RepairHeader &repair)
{
    const TableDef *header = db.tableDef(SalesTables::Header);
    for (const auto &[field, label, text] :
         {std::tuple{"FrameNr", "framenummer", repair.frameNr}, std::tuple{"Kenteken", "kenteken", repair.kenteken},
          std::tuple{"Merk", "merk", repair.merk}, std::tuple{"Type", "type", repair.type}}) {
        const FieldDef *def = header ? header->field(QString::fromLatin1(field)) : nullptr;
        // A field without a definition or without a positive size has no limit. With size 20, a
        // text of 20 characters plus trailing blanks passes and one of 21 is refused.
        if (def && def->size > 0 && text.trimmed().size() > def->size)
            return QStringLiteral("Het %1 mag ten hoogste %2 tekens hebben.").arg(QString::fromLatin1(label)).arg(def->size);
    }
    return {};
}

// The text follows from what the writer had loaded, not from what the document is now. A document
// taken as found has no loaded Status and falls through to the order text.
QString finishedElsewhereMessage(int number, const Loaded &loaded)
{
    if (loaded.isNewOrder())
        return QStringLiteral("Ordernummer %1 is intussen door een ander document in gebruik genomen; "
                              "uw wijziging is niet opgeslagen.")
            .arg(number);
    if (loaded.status().value_or(0) >= 1)
        return QStringLiteral("Factuur %1 is intussen op een andere werkplek gewijzigd; "
                              "uw wijziging is niet opgeslagen.")
            .arg(number);
    return QStringLiteral("Order %1 is intussen op een andere werkplek afgerond of verwijderd; "
                          "uw wijziging is niet opgeslagen.")
        .arg(number);
}

std::optional<int> lockLoaded(Database &db, int number, const Loaded &loaded)
{
    // An empty result means there is no header, which is kept apart from a header with Status 0.
    const std::optional<QVariant> locked = DocumentLock::lockHeader(db, SalesTables::Header, QStringLiteral("Nummer"),
                                                                    number, QStringLiteral("Status"));
    const std::optional<int> status = locked ? std::optional<int>(locked->toInt()) : std::nullopt;
    // The lock has been taken by now; only the comparison is skipped.
    if (loaded.asFound())
        return status;
    // An empty optional never equals a loaded Status, so a deleted header fails the test as well.
    // Loaded 0 and now 1, loaded 0 and now no header, and a new order whose number has a header
    // all raise.
    if (loaded.isNewOrder() ? status.has_value() : status != loaded.status())
        throw FinishedElsewhere(finishedElsewhereMessage(number, loaded));
    return status;
}

QString lineTable(LineKind kind)
{
    switch (kind) {
    case LineKind::TwoWheeler:
        return SalesTables::TwoWheelerLines;
    case LineKind::Part:
        return SalesTables::PartLines;
    case LineKind::Labour:
        return SalesTables::LabourLines;
    }
    // Reached only for a value outside the enumerators. With no default case above, a compiler can
    // warn when a new kind has no table.
    return SalesTables::PartLines;
}

Totals totals(Database &db, int number)
{
    Totals t;
    // Summed in cents, row by row: a sum of floating amounts could drift.
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                                             .arg(q(QStringLiteral("Prijs")), q(QStringLiteral("Korting")),
                                                  q(QStringLiteral("VolgNr")), q(SalesTables::Bookings),
                                                  q(QStringLiteral("VerkoopNr"))),
                                         {number});
    for (const SqlRow &row : rows) {
        t.price += Money::fromDouble(row.value(0).toDouble());
        t.discount += Money::fromDouble(row.value(1).toDouble());
        // Deleted lines leave gaps, so the highest number is not the row count: VolgNr 1, 2 and 5
        // give bookingRows 3 and lastSequence 5, and the next line becomes 6. Without rows it
        // stays 0.
        t.lastSequence = qMax(t.lastSequence, row.value(2).toInt());
    }
    t.bookingRows = rows.size();
    return t;
}

bool isPosted(Database &db, int number)
{
    // The SQL below has two placeholders and takes the first two values of this list, so a further
    // posted value needs a further placeholder.
    const QStringList &posted = SalesKinds::postedBookingValues();
    return !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 IN (?, ?) LIMIT 1")
                          .arg(q(SalesTables::Bookings), q(QStringLiteral("VerkoopNr")),
                               q(QStringLiteral("Boeking"))),
                      {number, posted.value(0), posted.value(1)})
                .isEmpty();
}

bool isCreditLocked(Database &db, int number)
{
    // One column answers both questions. If credit invoice 120 credits invoice 100, row 120 stores
    // 100: asking for 120 matches its own non-zero value, asking for 100 matches the row that
    // points to it. The number must not be 0, since ordinary headers store 0 here and would match
    // the second half.
    const QString credited = q(QStringLiteral("GecrediteerdeFactuur"));
    return !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE (%2 = ? AND %3 <> 0) OR %3 = ? LIMIT 1")
                          .arg(q(SalesTables::Header), q(QStringLiteral("Nummer")), credited),
                      {number, number})
                .isEmpty();
}

// Reads without a lock, so the value may be outdated at once; a write relies on the Status that
// lockLoaded returns instead.
std::optional<int> status(Database &db, int number)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(q(QStringLiteral("Status")), q(SalesTables::Header), q(QStringLiteral("Nummer"))),
                  {number});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toInt();
}

// For a new order lockLoaded confirms that no header exists yet; the header itself appears only
// with the rewriteHeader that follows.
void insertLine(Database &db, int number, const Line &line, const Loaded &loaded)
{
    db.runTransaction([&] {
        lockLoaded(db, number, loaded);
        requireChangeableLines(db, number, loaded);
        FieldValues values = lineKey(number, line.sequence);
        values += line.fields;
        // Settled before the first insert, so a customer that is gone is refused before any row is
        // written.
        const Booking booking = withWrittenCustomer(db, number, line.booking, loaded);
        RowWriter::insert(db, lineTable(line.kind), values);
        insertBooking(db, number, line.sequence, booking);
    });
}

void changeLine(Database &db, int number, const Line &line, const Loaded &loaded)
{
    db.runTransaction([&] {
        lockLoaded(db, number, loaded);
        requireChangeableLines(db, number, loaded);
        const QString table = lineTable(line.kind);
        // Without this check the fallback below would create a booking row for a line that does
        // not exist. The kind picks the table, so a line looked up under another kind than it was
        // stored with is refused here too.
        if (!RowWriter::exists(db, table, lineKey(number, line.sequence)))
            throw DocumentRefused(NoLineMessage);
        const Booking booking = withWrittenCustomer(db, number, line.booking, loaded);
        RowWriter::update(db, table, line.fields, lineKey(number, line.sequence));
        // A line whose booking row went missing gets one again: every line has exactly one.
        if (RowWriter::update(db, SalesTables::Bookings, bookingValues(booking),
                              bookingKey(number, line.sequence)) == 0)
            insertBooking(db, number, line.sequence, booking);
    });
}

// The booking row, and so the sums in the header, do not change, which is why no rewriteHeader is
// needed after this call.
void changeLineFields(Database &db, int number, LineKind kind, int sequence, const FieldValues &fields,
                      const Loaded &loaded)
{
    db.runTransaction([&] {
        lockLoaded(db, number, loaded);
        requireChangeableLines(db, number, loaded);
        // The update's row count doubles as the existence check: 0 means no line has this VolgNr
        // in that table.
        if (RowWriter::update(db, lineTable(kind), fields, lineKey(number, sequence)) == 0)
            throw DocumentRefused(NoLineMessage);
    });
}

void deleteLine(Database &db, int number, LineKind kind, int sequence, const Loaded &loaded)
{
    db.runTransaction([&] {
        const std::optional<int> status = lockLoaded(db, number, loaded);
        requireChangeableLines(db, number, loaded);
        const QString table = lineTable(kind);
        if (!RowWriter::exists(db, table, lineKey(number, sequence)))
            throw DocumentRefused(NoLineMessage);
        // Uses the Status read under the lock, so the rule also covers documents taken as found.
        // Without a header the document counts as an open order, which may lose its last line.
        if (status.value_or(0) >= 1) {
            // Counts in the booking table because the three kinds share it. On an invoice with a
            // two-wheeler at VolgNr 1 and a part at 2, removing 2 finds one other row and passes;
            // removing 1 after that finds none and is refused.
            const int others = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 <> ?")
                                                  .arg(q(SalesTables::Bookings), q(QStringLiteral("VerkoopNr")),
                                                       q(QStringLiteral("VolgNr"))),
                                              {number, sequence})
                                   .toInt();
            if (others == 0)
                throw DocumentRefused(LastInvoiceLineMessage);
        }
        RowWriter::remove(db, table, lineKey(number, sequence));
        RowWriter::remove(db, SalesTables::Bookings, bookingKey(number, sequence));
    });
}

// Derives the header from the booking rows as they stand, so it must run after the line writes and
// not before them.
HeaderChange rewriteHeader(Database &db, int number, const HeaderContext &context, const Loaded &loaded)
{
    HeaderChange change = HeaderChange::Unchanged;
    db.runTransaction([&] {
        // A document loaded with its Status that has no header any more was finished elsewhere: it
        // gets none again here.
        lockLoaded(db, number, loaded);
        const Totals t = totals(db, number);
        const FieldValues key{{QStringLiteral("Nummer"), number}};
        const QList<SqlRow> header =
            db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                          .arg(q(QStringLiteral("Bedrag")), q(QStringLiteral("Korting_Tweewielers")),
                               q(SalesTables::Header), q(QStringLiteral("Nummer"))),
                      {number});
        change = HeaderChange::Unchanged;
        // Checked only when the header is going to be written, so a text that is too long cannot
        // stop the header from being removed along with the last line.
        if (t.bookingRows > 0 && context.repair) {
            const QString problem = repairHeaderProblem(db, *context.repair);
            if (!problem.isEmpty())
                throw DocumentRefused(problem);
        }
        if (t.bookingRows == 0) {
            if (!header.isEmpty()) {
                RowWriter::remove(db, SalesTables::Header, key);
                change = HeaderChange::Deleted;
            }
            // Leaves the lambda only; the transaction still completes and the function returns the
            // change set above.
            return;
        }

        // Bedrag is net of discount, and the whole discount goes into Korting_Tweewielers. Rows of
        // 500.00 with 50.00 discount and 20.00 with none give Bedrag 470.00 and
        // Korting_Tweewielers 50.00.
        FieldValues values{{QStringLiteral("Bedrag"), t.amount().toDouble()},
                           {QStringLiteral("Korting_Arbeid"), 0},
                           {QStringLiteral("Korting_Materiaal"), 0},
                           {QStringLiteral("Korting_Tweewielers"), t.discount.toDouble()}};
        // The values for an order that is not a repair: they clear the workshop columns and set
        // only the hourly rate.
        const FieldValues workshop{
            {QStringLiteral("Werknemer"), 0},       {QStringLiteral("UurTarief"), context.hourlyRate.toDouble()},
            {QStringLiteral("FrameNr"), QString()}, {QStringLiteral("Kenteken"), QString()},
            {QStringLiteral("Merk"), QString()},    {QStringLiteral("Type"), QString()},
            {QStringLiteral("DocumentSoort"), 0},   {QStringLiteral("ReparatieNr"), QString()}};
        // Without a customer found (a picked order whose customer has gone) the header keeps the one
        // it names rather than losing it.
        if (header.isEmpty() || context.customer != 0)
            values.append({QStringLiteral("Klant"), writtenCustomer(db, number, context.customer, loaded)});
        if (header.isEmpty()) {
            values += key;
            if (context.repair) {
                values += repairFields(*context.repair, context.hourlyRate);
                // Added for the insert alone, because repairFields omits it to protect the number
                // of an existing repair.
                values.append({QStringLiteral("ReparatieNr"), QString()});
            } else {
                values += workshop;
            }
            values += FieldValues{{QStringLiteral("Datum"), context.today},
                                  {QStringLiteral("Afleverdatum"), context.today},
                                  {QStringLiteral("Status"), 0},
                                  {QStringLiteral("Soort"), context.repair ? RepairKind : context.kind},
                                  {QStringLiteral("GecrediteerdeFactuur"), 0}};
            RowWriter::insert(db, SalesTables::Header, values);
            change = HeaderChange::Inserted;
        } else {
            // A posted document is not refused outright: when the amounts agree, the update below
            // still runs and can write the customer and the workshop fields.
            if (isPosted(db, number)) {
                const Money stored = Money::fromDouble(header.first().value(0).toDouble());
                const Money storedDiscount = Money::fromDouble(header.first().value(1).toDouble());
                // Compared as Money rather than as floating values, so a rounding remainder does
                // not count as a difference. A stored 470.00 against recomputed rows of 465.00 is
                // refused.
                if (stored != t.amount() || storedDiscount != t.discount)
                    throw DocumentRefused(PostedMessage);
            }
            // The repair fields win over keepWorkshopFields; that flag matters only for an order
            // without repair data.
            if (context.repair)
                values += repairFields(*context.repair, context.hourlyRate);
            else if (!context.keepWorkshopFields)
                values += workshop;
            // Stores context.kind even when context.repair is set, unlike the insert above, which
            // gives a repair RepairKind.
            if (context.rewritesKind)
                values.append({QStringLiteral("Soort"), context.kind});
            RowWriter::update(db, SalesTables::Header, values, key);
            change = HeaderChange::Updated;
        }
    });
    return change;
}

// Call it inside the transaction of the whole save: on its own it would commit before any row
// carries the number. Later writes must use the returned number, which can differ from the one
// passed in.
int confirmNewOrderNumber(Database &db, int orderNumber)
{
    int number = orderNumber;
    db.runTransaction([&] {
        // Locked before the check, so that two workstations do not both find the same number free.
        SalesNumbers::lockDocumentNumbers(db);
        number =
            SalesNumbers::isCarried(db, orderNumber) ? SalesNumbers::takeOrderNumber(db) : orderNumber;
    });
    return number;
}

// Changes an existing header only; for a new order without one the update matches no row and
// creates none.
void writeMemo(Database &db, int number, const QString &memo, const Loaded &loaded)
{
    db.runTransaction([&] {
        lockLoaded(db, number, loaded);
        requireUnposted(db, number);
        RowWriter::update(db, SalesTables::Header, {{QStringLiteral("Memo"), memo}},
                          {{QStringLiteral("Nummer"), number}});
    });
}

void writeDates(Database &db, int number, const QDate &datum, const QDate &afleverdatum, const Loaded &loaded)
{
    db.runTransaction([&] {
        lockLoaded(db, number, loaded);
        const FieldValues dates{{QStringLiteral("Datum"), datum}, {QStringLiteral("Afleverdatum"), afleverdatum}};
        const FieldValues key{{QStringLiteral("Nummer"), number}};
        if (isPosted(db, number)) {
            // Reprinting a posted invoice writes back the dates it shows; only a change is refused.
            FieldValues same = key;
            // Number and both dates form one lookup, so a header that differs in either date is
            // not found and the write is refused.
            same += dates;
            if (!RowWriter::exists(db, SalesTables::Header, same))
                throw DocumentRefused(PostedMessage);
            return;
        }
        RowWriter::update(db, SalesTables::Header, dates, key);
    });
}

std::optional<Dates> storedDates(Database &db, int number)
{
    const QList<SqlRow> header =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(q(QStringLiteral("Datum")), q(QStringLiteral("Afleverdatum")), q(SalesTables::Header),
                           q(QStringLiteral("Nummer"))),
                  {number});
    if (header.isEmpty())
        return std::nullopt;
    // The raw column values pass through Database::fromDb with a date field first, so that toDate
    // works on a value converted for that type.
    return Dates{Database::fromDb(FieldDef::date(QStringLiteral("Datum")), header.first().value(0)).toDate(),
                 Database::fromDb(FieldDef::date(QStringLiteral("Afleverdatum")), header.first().value(1)).toDate()};
}

// The result 0 covers both a missing header and one that stores 0; writtenCustomer treats either
// as no customer to fall back on.
int headerCustomer(Database &db, int number)
{
    return db
        .selectValue(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(q(QStringLiteral("Klant")), q(SalesTables::Header), q(QStringLiteral("Nummer"))),
            {number})
        .toInt();
}

bool needsPurchaseDeclaration(Database &db, int number, Money bikeLimit, Money mopedLimit)
{
    // Joins on number and VolgNr together; on the number alone each line would pair with the
    // booking rows of every other line and could take the wrong group.
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT l.%1, l.%2, b.%3 FROM %4 l JOIN %5 b ON b.%6 = l.%7 AND b.%8 = l.%8 "
                       "WHERE l.%7 = ?")
            .arg(q(QStringLiteral("ArtikelSoort")), q(QStringLiteral("Prys")), q(QStringLiteral("Groep")),
                 q(SalesTables::TwoWheelerLines), q(SalesTables::Bookings), q(QStringLiteral("VerkoopNr")),
                 q(QStringLiteral("FactuurNr")), q(QStringLiteral("VolgNr"))),
        {number});
    for (const SqlRow &row : rows) {
        if (!SalesKinds::isTradeIn(row.value(0).toString()))
            continue;
        const Money limit = row.value(2).toInt() == 2 ? mopedLimit : bikeLimit;
        // A trade-in price is negative, so it is negated before the comparison, and reaching the
        // limit exactly counts. With a bike limit of 500.00, a Prys of -600.00 gives 600.00 and
        // returns true. Each line is tested by itself: two trade-ins of 300.00 do not add up to
        // reach it.
        if (-Money::fromDouble(row.value(1).toDouble()) >= limit)
            return true;
    }
    return false;
}

} // namespace SalesDocuments
