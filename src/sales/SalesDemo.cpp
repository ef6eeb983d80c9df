/*
 * Fills an empty sales administration with sample orders, invoices, payments, a credit invoice and
 * service records, all in one transaction. Each sale starts with a number from newOrder; sellBike,
 * tradeIn, sellPart and labour then build a line and a booking and pass them to add, which stores
 * them and rewrites the header. The Document struct carries the number, customer and last line
 * sequence between these calls. Payments are booked under the order number, so pay comes before
 * invoice, which moves the order to its invoice number. Any exception skips the commit at the end.
 */
#include "sales/SalesModule.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/AfterSaleDocuments.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"
#include "shell/HourlyRate.h"
#include "stock/StockMutations.h"
#include "stock/Stocktaking.h"
#include "stock/TwoWheelerStock.h"

#include <QTime>
#include <cmath>

// The demo shop's documents are made the way the program makes them: numbers from the counters,
// lines with their booking rows through the repository, stock booked as the line dialogs book
// it, invoices re-keyed from their orders, and a credit invoice. They sell the bikes and parts the
// stock's demo holds; where it holds none, the few rows they need are added first.

namespace
{

using namespace SalesDocuments;

// Takes the bare table name and quotes it itself.
bool isEmpty(Database &db, const QString &table)
{
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(table))).toInt() == 0;
}

// The groups of a subgroup (main group, group); the given ones when the subgroup is unknown.
QPair<int, int> groupsOf(Database &db, int subGroup, QPair<int, int> fallback)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(q(QStringLiteral("Hoofdgroepnr")), q(QStringLiteral("Groepnr")),
                           q(QStringLiteral("SUBGROEP")), q(QStringLiteral("Subgroepnr"))),
                  {subGroup});
    // Only the first row counts. The fallback lets a part or labour line be booked even when its
    // subgroup is not in SUBGROEP.
    return rows.isEmpty() ? fallback : qMakePair(rows[0][0].toInt(), rows[0][1].toInt());
}

// The state of one order while it is being built, held in memory only. number stays the order
// number even after invoice has run, and sequence is the last line number handed out, so 0 means
// no lines yet.
struct Document {
    int number = 0;
    int customer = 0;
    int sequence = 0;
};

// The common end of every kind of line. doc is taken by reference because its sequence moves on;
// booking is a copy, so the customer can be filled in here and callers need not set it.
void add(Database &db, Document &doc, LineKind kind, const FieldValues &fields, Booking booking)
{
    Line line;
    line.kind = kind;
    // Raised before use, so the first line of an order gets 1. sellPart relies on this step being
    // exactly one.
    line.sequence = ++doc.sequence;
    line.fields = fields;
    booking.customer = doc.customer;
    line.booking = booking;
    insertLine(db, doc.number, line);
    // The header is rewritten after each line, so it is up to date when totals or invoice looks at
    // the order. It gets today's date here; invoice sets the past date later.
    HeaderContext context;
    context.customer = doc.customer;
    context.hourlyRate = Money::fromDouble(wholeHourlyRate(db));
    context.today = QDate::currentDate();
    rewriteHeader(db, doc.number, context);
}

// Sells a new bike from stock as the sale line does: its specimen leaves SPECIFIC, Aantal goes
// down by one and the line carries the bike's details. The first bike in stock, or one of the
// article given.
void sellBike(Database &db, Document &doc, double discount, const QString &article = QString())
{
    // The two lists fix the column order of the query and are also how v finds a value, so a field
    // is added in one place. What belongs to the single bike comes from SPECIFIC, what belongs to
    // the model from 2WIELERS.
    const QStringList bikeFields{"ArtikelNr", "LevKey",    "SpecNr", "FrameNr",  "Slotmerk", "Slottype",
                                 "SlotNr",    "SleutelNr", "TagId",  "Kenteken", "MeldCode", "Inkoopprys"};
    const QStringList articleFields{"Merk",  "Type",        "Uitvoering", "Kleur",
                                    "Soort", "Framehoogte", "Wielmaat",   "Verkoopprys",
                                    "Btw",   "GroepNr",     "SubGroepNr", "RAIcode"};
    QStringList columns;
    for (const QString &f : bikeFields)
        columns << QStringLiteral("s.") + q(f);
    for (const QString &f : articleFields)
        columns << QStringLiteral("w.") + q(f);
    // Trade-ins are kept out twice, by their LevKey INR and by Artikelsoort, so the bike that
    // tradeIn adds is not sold by a later call. The fixed sort order makes the choice repeatable.
    // The first arg call fills %1 to %8 and the second puts the optional article condition in %9;
    // the article number itself stays a bound value.
    const QList<SqlRow> bikes =
        db.select(QStringLiteral("SELECT %1 FROM %2 s JOIN %3 w ON w.%4 = s.%4 AND w.%5 = s.%5 "
                                 "WHERE s.%6 <> '~' AND w.%5 <> 'INR' AND w.%7 = 'Nieuw' %9 "
                                 "ORDER BY s.%4, s.%5, s.%8 LIMIT 1")
                      .arg(columns.join(QStringLiteral(", ")), q(QStringLiteral("SPECIFIC")),
                           q(QStringLiteral("2WIELERS")), q(QStringLiteral("ArtikelNr")),
                           q(QStringLiteral("LevKey")), q(QStringLiteral("FrameNr")),
                           q(QStringLiteral("Artikelsoort")), q(QStringLiteral("SpecNr")))
                      .arg(article.isEmpty() ? QString() : QStringLiteral("AND s.%1 = ?").arg(q(QStringLiteral("ArtikelNr")))),
                  article.isEmpty() ? QVariantList() : QVariantList{article});
    if (bikes.isEmpty())
        throw DatabaseError(QStringLiteral("De demowinkel heeft geen nieuwe fiets op voorraad."));
    const SqlRow &bike = bikes.first();
    // Looks a value up by field name: the 12 bike fields come first in the row, the article fields
    // after them. Btw is number 8 of the second list, so it is read at 12 + 8 = 20. The name must
    // stand in one of the lists exactly as spelt there.
    auto v = [&](const QString &field) {
        const int i = bikeFields.indexOf(field);
        return i >= 0 ? bike.value(i) : bike.value(bikeFields.size() + articleFields.indexOf(field));
    };
    const FieldValues key{{QStringLiteral("ArtikelNr"), v("ArtikelNr")},
                          {QStringLiteral("LevKey"), v("LevKey")}};
    // The bike is read again in the form the stock function wants, and handed back to it as what
    // was seen.
    const std::optional<ShownBike> shown =
        readBike(db, v("LevKey").toString(), v("ArtikelNr").toString(), v("SpecNr").toInt());
    // The leading :: picks the stock's function of the same name, not this one. The stock is
    // booked before the line is made, so a bike that cannot be taken from stock leaves no sale
    // line.
    if (!shown || !::sellBike(db, v("LevKey").toString(), v("ArtikelNr").toString(), *shown))
        throw DatabaseError(QStringLiteral("De demowinkel heeft geen nieuwe fiets op voorraad."));

    const double price = v("Verkoopprys").toDouble();
    FieldValues line = key;
    // Copies the bike's details into the line, so the sale does not depend on the SPECIFIC row
    // that has just gone. Slotmerk and Slottype have the spelling of the line table here;
    // ArtikelSoort "Nieuw" is what later queries use to find sold bikes.
    line += FieldValues{{QStringLiteral("SpecificatieNr"), v("SpecNr")},
                        {QStringLiteral("Merk"), v("Merk")},
                        {QStringLiteral("Type"), v("Type")},
                        {QStringLiteral("Uitvoering"), v("Uitvoering")},
                        {QStringLiteral("Kleur"), v("Kleur")},
                        {QStringLiteral("Soort"), v("Soort")},
                        {QStringLiteral("ArtikelSoort"), QStringLiteral("Nieuw")},
                        {QStringLiteral("FrameHoogte"), v("Framehoogte")},
                        {QStringLiteral("Wielmaat"), v("Wielmaat").toInt()},
                        {QStringLiteral("Prys"), price},
                        {QStringLiteral("InkoopPrys"), v("Inkoopprys")},
                        {QStringLiteral("FrameNr"), v("FrameNr")},
                        {QStringLiteral("Slotmerk"), v("Slotmerk")},
                        {QStringLiteral("Slottype"), v("Slottype")},
                        {QStringLiteral("SlotNr"), v("SlotNr")},
                        {QStringLiteral("SleutelNr"), v("SleutelNr")},
                        {QStringLiteral("TagId"), v("TagId")},
                        {QStringLiteral("Kenteken"), v("Kenteken")},
                        {QStringLiteral("MeldCode"), v("MeldCode")},
                        {QStringLiteral("Btw"), v("Btw")},
                        {QStringLiteral("Verzekering"), QStringLiteral("N")},
                        {QStringLiteral("Service"), QStringLiteral("J")},
                        {QStringLiteral("Garantie"), QStringLiteral("J")},
                        {QStringLiteral("RaiCode"), 0},
                        {QStringLiteral("Polisnummer"), QString()},
                        {QStringLiteral("Dekkingscode"), QString()}};
    Booking booking;
    booking.mainGroup = 1;
    booking.group = v("GroepNr").toInt();
    booking.subGroup = v("SubGroepNr").toInt();
    // The booking holds the full price, as Prys on the line does. The discount goes into the
    // booking alone, so a bike of 800 with 50 off has 800 in both and 50 beside it.
    booking.price = Money::fromDouble(price);
    booking.discount = Money::fromDouble(discount);
    booking.vat = v("Btw").toInt();
    add(db, doc, LineKind::TwoWheeler, line, booking);
}

// Takes a customer's bike in as the trade-in line does: a used article under "INR" with the first
// free number and one bike, and a line at minus the value allowed.
void tradeIn(Database &db, Document &doc, double value, const QString &type, const QString &frameNr)
{
    // Tries 1, 2, 3 and so on until no article with that number exists under INR: with 1 and 2
    // taken, the bike becomes 3.
    int number = 1;
    while (RowWriter::exists(db, QStringLiteral("2WIELERS"),
                             {{QStringLiteral("ArtikelNr"), QString::number(number)},
                              {QStringLiteral("LevKey"), QStringLiteral("INR")}}))
        ++number;
    const QString artikelNr = QString::number(number);
    RowWriter::insert(db, QStringLiteral("2WIELERS"),
                      {{QStringLiteral("ArtikelNr"), artikelNr},
                       {QStringLiteral("LevKey"), QStringLiteral("INR")},
                       {QStringLiteral("GroepNr"), 1},
                       {QStringLiteral("SubGroepNr"), 1},
                       {QStringLiteral("Merk"), 2},
                       {QStringLiteral("Type"), type},
                       {QStringLiteral("Inkoopprys"), value},
                       {QStringLiteral("Verkoopprys"), 0.0},
                       {QStringLiteral("Aantal"), 1},
                       {QStringLiteral("Minimum"), 0},
                       {QStringLiteral("LeverancierNr"), 1},
                       {QStringLiteral("Btw"), 0},
                       {QStringLiteral("Artikelsoort"), QStringLiteral("Gebruikt")},
                       {QStringLiteral("VerkoopTeller1"), 0},
                       {QStringLiteral("VerkoopTeller2"), 0},
                       {QStringLiteral("ModelJaar"), 0}});
    // The one specimen that goes with Aantal 1 of the article. SpecNr 1 is free because the
    // article number is new, and the sale line below refers to it by the same number.
    RowWriter::insert(db, QStringLiteral("SPECIFIC"),
                      {{QStringLiteral("ArtikelNr"), artikelNr},
                       {QStringLiteral("LevKey"), QStringLiteral("INR")},
                       {QStringLiteral("SpecNr"), 1},
                       {QStringLiteral("FrameNr"), frameNr},
                       {QStringLiteral("Datum"), QDate::currentDate()},
                       {QStringLiteral("Afdruk"), QStringLiteral("N")},
                       {QStringLiteral("Inkoopprys"), value}});
    Booking booking;
    booking.mainGroup = 1;
    booking.group = 1;
    booking.subGroup = 0;
    // Negative in the booking as well as in Prys, so 175 allowed lowers the order's total by 175.
    booking.price = -Money::fromDouble(value);
    // The article is stored as "Gebruikt" but the line says "Inruil". Queries for sold bikes ask
    // for "Nieuw" and so pass over this line.
    add(db, doc, LineKind::TwoWheeler,
        {{QStringLiteral("ArtikelNr"), artikelNr},
         {QStringLiteral("LevKey"), QStringLiteral("INR")},
         {QStringLiteral("SpecificatieNr"), 1},
         {QStringLiteral("Merk"), 2},
         {QStringLiteral("Type"), type},
         {QStringLiteral("ArtikelSoort"), QStringLiteral("Inruil")},
         {QStringLiteral("Prys"), -value},
         {QStringLiteral("InkoopPrys"), 0.0},
         {QStringLiteral("FrameNr"), frameNr},
         {QStringLiteral("Btw"), 0},
         {QStringLiteral("Verzekering"), QStringLiteral("N")},
         {QStringLiteral("Service"), QStringLiteral("N")},
         {QStringLiteral("Garantie"), QStringLiteral("N")},
         {QStringLiteral("RaiCode"), 0}},
        booking);
}

// The parts the demo sells: the first two articles of the parts stock.
QList<SqlRow> demoParts(Database &db)
{
    // Callers read the row by position: 0 Code, 1 LevKey, 2 Omschryving, 3 VerkPrys, 4
    // Inkoopprijs1, 5 SubGroep, 6 Btw. Sorting by the first two gives the same two parts on each
    // call over the same stock.
    return db.select(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 ORDER BY %1, %2 LIMIT 2")
            .arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey")), q(QStringLiteral("Omschryving")),
                 q(QStringLiteral("VerkPrys")), q(QStringLiteral("Inkoopprijs1")),
                 q(QStringLiteral("SubGroep")), q(QStringLiteral("Btw")), q(QStringLiteral("ARTIKEL"))));
}

// Adds the sale line first and then books the same quantity out through the stock mutations, with
// the same line number, text and groups in both.
void sellPart(Database &db, Document &doc, const SqlRow &part, int quantity)
{
    // Prices on the line are for the whole quantity: 2 pieces at 4.95 give 9.90. The
    // multiplication is done in Money rather than in double.
    const Money total = Money::fromDouble(part.value(3).toDouble()) * quantity;
    const QPair<int, int> groups = groupsOf(db, part.value(5).toInt(), {2, 3});
    // The number that add is about to hand out. It is worked out beforehand because the stock
    // booking needs it too, so no other line may be added in between.
    const int sequence = doc.sequence + 1;
    Booking booking;
    booking.mainGroup = groups.first;
    booking.group = groups.second;
    booking.subGroup = part.value(5).toInt();
    booking.price = total;
    booking.vat = part.value(6).toInt();
    add(db, doc, LineKind::Part,
        {{QStringLiteral("ArtikelNr"), part.value(0)},
         {QStringLiteral("Omschrijving"),
          QStringLiteral("%1x%2").arg(quantity).arg(part.value(2).toString())},
         {QStringLiteral("Prys"), total.toDouble()},
         {QStringLiteral("InkoopPrys"), (Money::fromDouble(part.value(4).toDouble()) * quantity).toDouble()},
         {QStringLiteral("Btw"), part.value(6)},
         {QStringLiteral("LevKey"), part.value(1)}},
        booking);
    StockMutations::PartLine stock;
    stock.artikelCode = part.value(0).toString();
    stock.levKey = part.value(1).toString();
    stock.documentNumber = doc.number;
    stock.lineNumber = sequence;
    stock.omschrijving = QStringLiteral("%1x%2").arg(quantity).arg(part.value(2).toString());
    stock.quantity = quantity;
    // The stock booking takes the price of one piece and the line total separately, while the sale
    // line has only the total.
    stock.unitPrice = part.value(3).toDouble();
    stock.lineTotal = total.toDouble();
    stock.btwCode = part.value(6).toInt();
    stock.hoofdGroep = groups.first;
    stock.groep = groups.second;
    stock.subGroep = booking.subGroup;
    StockMutations::bookPartLine(db, stock);
}

// Labour under one of the demo's work codes, booked in that code's subgroup at the VAT index it
// charges: the low rate (index 2) of bicycle repairs, for the codes the demo's documents use.
struct WorkCode {
    // A work code with the subgroup its labour is booked in, given together by the caller; nothing
    // here checks that they match.
    int code;
    int subGroup;
};
// The amount is a fixed price for the job. The minutes are recorded in Tijd and do not enter into
// the amount.
void labour(Database &db, Document &doc, WorkCode work, const QString &description, double amount, int minutes)
{
    constexpr int RepairVat = 2;
    const QPair<int, int> groups = groupsOf(db, work.subGroup, {3, 6});
    Booking booking;
    booking.mainGroup = groups.first;
    booking.group = groups.second;
    booking.subGroup = work.subGroup;
    booking.price = Money::fromDouble(amount);
    booking.vat = RepairVat;
    add(db, doc, LineKind::Labour,
        {{QStringLiteral("CodeNr"), work.code},
         {QStringLiteral("Omschrijving"), description},
         {QStringLiteral("Prys"), amount},
         {QStringLiteral("Tijd"), minutes},
         {QStringLiteral("Btw"), RepairVat}},
        booking);
}

Document newOrder(Database &db, int customerNumber)
{
    // Starts at sequence 0. Nothing is written for the order's lines or header here; that begins
    // with the first call of add.
    return Document{SalesNumbers::takeOrderNumber(db), customerNumber, 0};
}

// Books the payment under doc.number, the order number. It has to run before invoice, because
// afterwards the struct still holds the old number.
void pay(Database &db, const Document &doc, const QDate &date, double amount, const QString &kind)
{
    RowWriter::insert(db, SalesTables::Payments,
                      {{QStringLiteral("FactuurNr"), doc.number},
                       {QStringLiteral("Datum"), date},
                       {QStringLiteral("Bedrag"), amount},
                       {QStringLiteral("Betaalwijze"), kind}});
}

// Turns a finished order into an invoice of the given day and returns the new number. doc is not
// changed, so a caller that goes on with the invoice must keep the return value.
int invoice(Database &db, const Document &doc, const QDate &date)
{
    // The dates are set while the document can still be found under its order number.
    writeDates(db, doc.number, date, date);
    const int number = SalesNumbers::takeInvoiceNumber(db);
    const Result moved = DocumentMoves::rekeyToInvoice(db, doc.number, number);
    // A refused move comes back as a result, not as an exception. It is thrown here so that
    // fillSalesDemo stops before its commit.
    if (!moved)
        throw DatabaseError(moved.message);
    // The demo's sales are dated in the past; the stock journal tells the same day as the invoice.
    RowWriter::update(db, QStringLiteral("VoMut"), {{QStringLiteral("Datum"), date}},
                      {{QStringLiteral("FactuurNr"), number}});
    return number;
}

} // namespace

void fillSalesDemo(Database &db)
{
    // A single existing document is enough to skip everything, including the after-sale and
    // stocktaking demos at the end, so calling this again adds nothing.
    if (!isEmpty(db, SalesTables::Header))
        return;
    Transaction tx(db);
    const QDate today = QDate::currentDate();
    const QList<SqlRow> parts = demoParts(db);
    // Both rows are used below through value(0) and value(1). value gives an empty row for a
    // missing index, so a shortage is caught here, before any order number is taken.
    if (parts.size() < 2)
        throw DatabaseError(QStringLiteral("De demowinkel heeft te weinig onderdelen op voorraad."));

    // A new bike with a trade-in, a part and the fitting of it, partly paid by card.
    Document first = newOrder(db, 1 /* Jansen */);
    // This order gets four lines, numbered 1 to 4 in call order: the bike, the trade-in, the part
    // and the labour.
    sellBike(db, first, 50);
    tradeIn(db, first, 175, QStringLiteral("Sport 3"), QStringLiteral("BT1998X4471"));
    sellPart(db, first, parts.value(1), 1);
    labour(db, first, {9, 16}, QStringLiteral("Koplamp monteren en afstellen"), 12.50, 15);
    pay(db, first, today.addDays(-21), 500, QStringLiteral("Pin"));
    invoice(db, first, today.addDays(-21));

    // Parts and labour only, paid in cash.
    Document second = newOrder(db, 4 /* Bakker */);
    sellPart(db, second, parts.value(0), 2);
    labour(db, second, {2, 17}, QStringLiteral("Banden wisselen voor en achter"), 25.00, 30);
    // Read after the last line and before invoice, while the total is still found under the order
    // number. Paying exactly this amount leaves nothing open.
    const Money secondTotal = totals(db, second.number).amount();
    pay(db, second, today.addDays(-14), secondTotal.toDouble(), QStringLiteral("Kontant"));
    invoice(db, second, today.addDays(-14));

    // A new bike paid by bank, returned and credited a week later.
    Document third = newOrder(db, 8 /* de Boer */);
    sellBike(db, third, 0);
    pay(db, third, today.addDays(-10), totals(db, third.number).amount().toDouble(), QStringLiteral("Bank"));
    // The credit invoice is made from the invoice number, which only this return value gives;
    // third.number is still that of the order. Ten days back for the sale and three for the credit
    // make the week between them.
    const int returned = invoice(db, third, today.addDays(-10));
    DocumentMoves::makeCreditInvoice(db, returned, today.addDays(-3));

    // An order still open: a part and the labour, not yet paid.
    Document open = newOrder(db, 12 /* Vos */);
    // There is no call of invoice for this document, so it keeps its order number.
    sellPart(db, open, parts.value(0), 1);
    labour(db, open, {1, 16}, QStringLiteral("Binnenband plakken"), 9.50, 10);

    // Jansen's history has every kind of document: a second invoice, an order still open and a
    // finished repair note of the workshop on the bike he bought.
    Document again = newOrder(db, 1 /* Jansen */);
    sellPart(db, again, parts.value(0), 1);
    pay(db, again, today.addDays(-7), totals(db, again.number).amount().toDouble(), QStringLiteral("Pin"));
    invoice(db, again, today.addDays(-7));
    Document pending = newOrder(db, 1 /* Jansen */);
    sellPart(db, pending, parts.value(1), 2);
    Document repair = newOrder(db, 1 /* Jansen */);
    labour(db, repair, {7, 18}, QStringLiteral("Kleine beurt en remmen afstellen"), 35.00, 45);
    // Finds the new bike sold to customer 1. At this point only the first sale fits: its trade-in
    // line has another ArtikelSoort, and the other bike sold so far went to customer 8. The left
    // join keeps the bike even when its brand is not in MERKEN.
    const QList<SqlRow> bike = db.select(QStringLiteral(
        "SELECT l.\"FrameNr\", l.\"Type\", l.\"Kenteken\", m.\"Merk\" FROM \"RGL2WIEL\" l "
        "JOIN \"FACTUUR\" f ON f.\"Nummer\" = l.\"FactuurNr\" LEFT JOIN \"MERKEN\" m ON m.\"Nummer\" = l.\"Merk\" "
        "WHERE f.\"Klant\" = 1 AND l.\"ArtikelSoort\" = 'Nieuw'"));
    // Gives null values when no bike was found, so the repair header is still written, just
    // without bike details.
    const auto bikeValue = [&bike](int i) { return bike.isEmpty() ? QVariant() : bike[0][i]; };
    // Must come after labour, which had the header written, and before invoice, which moves the
    // document away from the number used to find it here.
    RowWriter::update(db, SalesTables::Header,
                      {{QStringLiteral("Soort"), QStringLiteral("Particulier")},
                       {QStringLiteral("ReparatieNr"), QStringLiteral("R00001")},
                       {QStringLiteral("FrameNr"), bikeValue(0)},
                       {QStringLiteral("Type"), bikeValue(1)},
                       {QStringLiteral("Kenteken"), bikeValue(2)},
                       {QStringLiteral("Merk"), bikeValue(3)},
                       {QStringLiteral("DatumGereed"), today.addDays(-2)},
                       {QStringLiteral("TijdGereed"), QTime(16, 0)},
                       {QStringLiteral("Gereed"), QStringLiteral("J")}},
                      {{QStringLiteral("Nummer"), repair.number}});
    invoice(db, repair, today.addDays(-2));

    // Bikes of other brands sold earlier, paid at once: the sales overview and graph show a spread.
    const struct {
        // One sale per entry: the customer's number, the article to sell, the discount on it and
        // how many days back the invoice is dated. The article must be in stock as a new bike,
        // otherwise sellBike throws and the whole fill is abandoned.
        int customer;
        const char *article;
        double discount;
        int daysAgo;
    } otherSales[] = {{4 /* Bakker */, "GZ-ULTIMATE", 100, 40}, {8 /* de Boer */, "SP-A-SHINE", 0, 32},
                      {12 /* Vos */, "UN-KIDS-20", 25, 25}};
    for (const auto &other : otherSales) {
        Document sale = newOrder(db, other.customer);
        sellBike(db, sale, other.discount, QString::fromLatin1(other.article));
        const QDate day = today.addDays(-other.daysAgo);
        // As with the sales above, the total is read and paid under the order number first, and
        // the invoice comes last.
        pay(db, sale, day, totals(db, sale.number).amount().toDouble(), QStringLiteral("Pin"));
        invoice(db, sale, day);
    }

    // The bikes sold got their delivery service on the day of the invoice; Jansen's had its first
    // service at the repair.
    const QVariant mechanic = db.selectValue(QStringLiteral("SELECT MIN(\"Nummer\") FROM \"PERSONL\""));
    // One row per frame number. Should a frame stand on more than one document, as a credited bike
    // may, MIN takes the earliest date, that of the sale. Lines without a frame number are left
    // out, since the service records are kept by it.
    const QList<SqlRow> sold = db.select(QStringLiteral(
        "SELECT l.\"FrameNr\", MIN(f.\"Datum\"), MIN(f.\"Klant\") FROM \"RGL2WIEL\" l "
        "JOIN \"FACTUUR\" f ON f.\"Nummer\" = l.\"FactuurNr\" "
        "WHERE l.\"ArtikelSoort\" = 'Nieuw' AND l.\"FrameNr\" <> '' AND f.\"Status\" > 0 GROUP BY l.\"FrameNr\""));
    const TableDef *turnsDef = db.tableDef(QStringLiteral("Beurten"));
    const FieldDef *turnDate = turnsDef ? turnsDef->field(QStringLiteral("Datum")) : nullptr;
    // Without a definition, its date field or the table itself, the loop runs over an empty list
    // and no service records are made. turnDate is set only when turnsDef is, so turnsDef can be
    // used after the test.
    for (const SqlRow &bike : turnDate && db.tableExists(turnsDef->name) ? sold : QList<SqlRow>()) {
        // An aggregate comes back as the bare stored value. The definition of the Datum field in
        // Beurten tells fromDb how to make a date of it.
        const QDate delivered = Database::fromDb(*turnDate, bike[1]).toDate();
        QList<QPair<QDate, QString>> turns{{delivered, QStringLiteral("afleverbeurt")}};
        // The bike of customer 1 gets two records, one 21 days back for the delivery and one 2
        // days back, the day of the repair note above. The other bikes get only the first.
        if (bike[2].toInt() == 1)
            turns.append({today.addDays(-2), QStringLiteral("1e servicebeurt")});
        for (const auto &[date, kind] : turns)
            RowWriter::insert(db, QStringLiteral("Beurten"),
                              {{QStringLiteral("FrameNr"), bike[0]},
                               {QStringLiteral("Datum"), date},
                               {QStringLiteral("SoortBeurt"), kind},
                               {QStringLiteral("Werknemer"), mechanic},
                               {QStringLiteral("Opmerkingen"), QString()}});
    }

    // Both run after the sales are complete and before the commit, so an exception from either
    // also leaves the sales uncommitted.
    fillAfterSaleDemo(db);
    fillStocktakingDemo(db);
    tx.commit();
}
