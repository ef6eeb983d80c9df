/*
 * Hooks the workshop into the application and fills its demo data. declare() registers the work
 * code table, the menu forms and the openers other modules use to reach workshop dialogs.
 * fillWorkshopDemo() inserts the work codes first and then the repair orders, because each order's
 * labour line looks its code up in that table. The demo orders are written through the shared
 * sales, stock and finishing functions rather than by direct inserts, so their headers, bookings
 * and stock are handled there.
 */
#include "workshop/WorkshopModule.h"

#include "masterdata/DocumentCopies.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"
#include "platform/ui/ModalForms.h"
#include "sales/DocumentMoves.h"
#include "sales/LineDialogs.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesNumbers.h"
#include "shell/HourlyRate.h"
#include "shell/MenuForms.h"
#include "shell/ZomDatM.h"
#include "stock/StockMutations.h"
#include "workshop/DupRep.h"
#include "workshop/OndCod.h"
#include "workshop/RepCred.h"
#include "workshop/RepairFinishing.h"
#include "workshop/Repar.h"
#include "workshop/ZknWerk.h"

#include <QTime>
#include <iterator>
#include <tuple>

namespace
{

void registerTables()
{
    TableDef codes;
    codes.name = QStringLiteral("CODERING");
    codes.fields = {FieldDef::shortInt("Code"),       FieldDef::shortInt("Subgroep"),
                    FieldDef::text("Omschrijving", 75), FieldDef::shortInt("Tijd"),
                    FieldDef::number("Tarief", "0.00"), FieldDef::shortInt("BtwKode")};
    // labour() looks a job up by this key and reads just the first row it gets.
    codes.primaryKey = {QStringLiteral("Code")};
    // The look-up narrows on the beginning of the description, ignoring case.
    codes.indexes = {IndexDef{QStringLiteral("Codering_Omschrijving"), {QStringLiteral("Omschrijving")}, true, false}};
    TableDefs::add(codes);
}

// A demo repair order written as the repair form and its line dialogs write one: each line with
// its booking row and the header in one step, a part's stock booked with it.
struct DemoRepair {
    Database &db;
    int number;
    SalesDocuments::HeaderContext context;
    // Number of the last line written. line() raises it before use, so the first line gets 1.
    int sequence = 0;

    // Inserts the line and then rewrites the header from the context, so the context must be
    // complete before the first call. It opens no transaction of its own and counts on the
    // caller's.
    void line(SalesDocuments::LineKind kind, const FieldValues &fields, int mainGroup, int group, int subGroup,
              Money price, int vat)
    {
        SalesDocuments::Line l;
        l.kind = kind;
        l.sequence = ++sequence;
        l.fields = fields;
        l.booking = {context.customer, mainGroup, group, subGroup, price, Money(), vat};
        SalesDocuments::insertLine(db, number, l);
        SalesDocuments::rewriteHeader(db, number, context);
    }
    // Labour under a work code of the demo, booked in that code's subgroup at the VAT index it charges.
    void labour(int code, const QString &description, double amount, int minutes)
    {
        // The LEFT JOIN keeps a work code whose subgroup has no row in SUBGROEP; its group columns
        // then come back null, which is tested separately below.
        const QList<SqlRow> work = db.select(
            QStringLiteral("SELECT c.%1, c.%2, s.%3, s.%4 FROM %5 c LEFT JOIN %6 s ON s.%7 = c.%1 WHERE c.%8 = ?")
                .arg(q("Subgroep"), q("BtwKode"), q("Hoofdgroepnr"), q("Groepnr"), q("CODERING"), q("SUBGROEP"),
                     q("Subgroepnr"), q("Code")),
            {code});
        // An unknown code falls back to subgroup 16 and VAT index 2, and its line gets CodeNr 0.
        // Code 7 from the demo list gives subgroup 18 and VAT index 2.
        const int subGroup = work.isEmpty() ? 16 : work.first().value(0).toInt();
        const int vat = work.isEmpty() ? 2 : work.first().value(1).toInt();
        const bool grouped = !work.isEmpty() && !work.first().value(2).isNull();
        // Main group 3 and group 6 stand in when the code or its subgroup row is missing, so the
        // booking still gets a full set of groups.
        line(SalesDocuments::LineKind::Labour,
             {{QStringLiteral("CodeNr"), work.isEmpty() ? 0 : code}, {QStringLiteral("Omschrijving"), description},
              {QStringLiteral("Prys"), amount}, {QStringLiteral("Tijd"), minutes}, {QStringLiteral("Btw"), vat}},
             grouped ? work.first().value(2).toInt() : 3, grouped ? work.first().value(3).toInt() : 6, subGroup,
             Money::fromDouble(amount), vat);
    }
    // Code, LevKey, Omschryving, VerkPrys, Inkoopprijs1, Subgroep, Btw and the main group and group.
    void part(const SqlRow &article)
    {
        // The "1x" in the text has to agree with the stock quantity of 1 booked below.
        const QString text = QStringLiteral("1x%1").arg(article.value(2).toString());
        const Money price = Money::fromDouble(article.value(3).toDouble());
        line(SalesDocuments::LineKind::Part,
             {{QStringLiteral("ArtikelNr"), article.value(0)}, {QStringLiteral("LevKey"), article.value(1)},
              {QStringLiteral("Omschrijving"), text}, {QStringLiteral("Prys"), price.toDouble()},
              {QStringLiteral("InkoopPrys"), article.value(4)}, {QStringLiteral("Btw"), article.value(6)}},
             article.value(7).toInt(), article.value(8).toInt(), article.value(5).toInt(), price,
             article.value(6).toInt());
        // Filled after line() because that call raises sequence: the stock booking then carries
        // the same document and line number as the part line.
        StockMutations::PartLine stock;
        stock.artikelCode = article.value(0).toString();
        stock.levKey = article.value(1).toString();
        stock.documentNumber = number;
        stock.lineNumber = sequence;
        stock.omschrijving = text;
        stock.quantity = 1;
        // Unit price and line total are equal because the quantity is one; another quantity would
        // need them set apart.
        stock.unitPrice = stock.lineTotal = price.toDouble();
        stock.btwCode = article.value(6).toInt();
        stock.hoofdGroep = article.value(7).toInt();
        stock.groep = article.value(8).toInt();
        stock.subGroep = article.value(5).toInt();
        StockMutations::bookPartLine(db, stock);
    }
};

// day counts from today, so the demo stays current whenever it is filled. mechanic is a position
// in the list of mechanics, not a staff number. An empty memo means that none is written.
struct DemoOrder {
    int customer, day, mechanic;
    const char *merk, *type, *frameNr, *kenteken;
    int workCode;
    const char *labour;
    double amount;
    int minutes;
    const char *memo;
};
// Open orders planned for yesterday, today and tomorrow, and the one finished as a repair note.
const DemoOrder DemoOrders[] = {
    {4, -1, 0, "Gazelle", "Orange C7", "GZ2019A1187", "", 7, "Kleine onderhoudsbeurt", 39.50, 45,
     "Klant belt nog over de achterband"},
    {8, 0, 1, "Batavus", "Finez", "BA2021K5530", "", 5, "Remmen afstellen", 9.95, 15, ""},
    {12, 1, 0, "Sparta", "Amazone", "SP2017E0042", "D-123-BB", 10, "Versnellingen afstellen", 17.50, 20, ""},
    {4, -3, 1, "Gazelle", "Orange C7", "GZ2019A1187", "", 3, "Binnenband vervangen", 12.50, 20, ""}};

} // namespace

// Returns the new order number, or 0 when there is no article to use. The index must not be
// negative; past the end it wraps, so with four orders index 5 gives the second one.
int addDemoRepairOrder(Database &db, int index)
{
    const QList<SqlRow> mechanics =
        db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(q("Nummer"), q("PERSONL")));
    // Picks at most three articles with a price above zero. The inner join drops articles without
    // a subgroup row, since part() needs their groups.
    const QList<SqlRow> parts = db.select(
        QStringLiteral("SELECT a.%1, a.%2, a.%3, a.%4, a.%5, a.%6, a.%7, s.%8, s.%9 FROM %10 a JOIN %11 s ON s.%12 = a.%6 "
                       "WHERE a.%4 > 0 ORDER BY a.%1, a.%2 LIMIT 3")
            .arg(q("Code"), q("LevKey"), q("Omschryving"), q("VerkPrys"), q("Inkoopprijs1"), q("SubGroep"), q("Btw"),
                 q("Hoofdgroepnr"), q("Groepnr"))
            .arg(q("ARTIKEL"), q("SUBGROEP"), q("Subgroepnr")));
    // Tested before the transaction starts, so giving up here takes no order number.
    if (parts.isEmpty())
        return 0;
    const DemoOrder &o = DemoOrders[index % std::size(DemoOrders)];
    const QDate today = QDate::currentDate();
    // The order number, both lines, the stock booking and the memo share this transaction and are
    // committed together at the end.
    Transaction tx(db);
    DemoRepair repair{db, SalesNumbers::takeOrderNumber(db), {}};
    repair.context.customer = o.customer;
    repair.context.hourlyRate = Money::fromDouble(wholeHourlyRate(db));
    SalesDocuments::RepairHeader header;
    // The modulo keeps the position within the list: with a single mechanic, position 1 becomes 1
    // % 1 = 0. Without mechanics the header gets 0.
    header.mechanic = mechanics.isEmpty() ? 0 : mechanics.value(o.mechanic % mechanics.size()).value(0).toInt();
    header.merk = QString::fromLatin1(o.merk);
    header.type = QString::fromLatin1(o.type);
    header.frameNr = QString::fromLatin1(o.frameNr);
    header.kenteken = QString::fromLatin1(o.kenteken);
    header.datumGereed = today.addDays(o.day);
    // Past days are ready at 17:30, today at 10:30 and tomorrow at 11:30.
    header.tijdGereed = QTime(o.day < 0 ? 17 : 10 + o.day, 30);
    repair.context.repair = header;
    // Keeps the order's own date before its ready date: day -3 gives four days ago, day -1 two
    // days ago, and today and tomorrow both give yesterday.
    repair.context.today = today.addDays(qMin(o.day, 0) - 1);
    repair.labour(o.workCode, QString::fromLatin1(o.labour), o.amount, o.minutes);
    repair.part(parts.value(index % parts.size()));
    // Tests the first character: an empty text starts with its terminator, so no memo is written.
    if (*o.memo)
        SalesDocuments::writeMemo(db, repair.number, QString::fromLatin1(o.memo));
    tx.commit();
    return repair.number;
}

namespace
{

void fillRepairDemo(Database &db)
{
    for (int index = 0; index < int(std::size(DemoOrders)); ++index) {
        const int number = addDemoRepairOrder(db, index);
        const DemoOrder &o = DemoOrders[index];
        // Orders with day -1 or later stay open, and 0 means that no order was made. From the
        // present list just the order with day -3 goes on.
        if (number == 0 || o.day >= -1)
            continue;
        RepairFinishing::Finish finish;
        finish.orderNumber = number;
        finish.invoiceNow = true;
        finish.datum = finish.afleverdatum = QDate::currentDate().addDays(o.day);
        finish.reparatieNr = QStringLiteral("R00002");
        // Runs after addDemoRepairOrder() has committed. The credit needs the invoice number
        // returned here, not the order number. With day -3 the note is dated three days ago and
        // its credit two days ago.
        const int note = RepairFinishing::commit(db, finish);
        // The customer came back the next day: the note was credited.
        DocumentMoves::makeCreditInvoice(db, note, QDate::currentDate().addDays(o.day + 1),
                                         DocumentMoves::Payment::Left);
    }
}

} // namespace

void WorkshopModule::declare()
{
    registerTables();
    // Two menu items open the same form, so it is registered under both names.
    registerMenuForm<TOnderhoudCoderingForm>(QStringLiteral("Coderinggegevens1"));
    registerMenuForm<TOnderhoudCoderingForm>(QStringLiteral("CoderenWerkzaamheden1"));
    // The mode is set before the form opens. The spelling must stay the same as in
    // TWerkplaatsFactuurForm, which treats an order as new when the form's mode equals this text.
    registerMenuForm<TReparatiesForm>(QStringLiteral("Reparaties1"), &ReparatiesForm,
                                      {.prepare = [] { InvoerModus = QStringLiteral("NormaalRep"); }});
    registerMenuForm<TDuplicaatReparatieForm>(QStringLiteral("DuplicaatWijzigenreparatienota1"));
    registerMenuForm<TReparatienotaCrediterenForm>(QStringLiteral("Reparatienotacrediteren1"));
    DocumentCopies::setOpener(DocumentCopies::Kind::RepairNote, openRepairNoteCopy);
    // The editor belongs to this function and is gone when it returns, so the form has to be
    // finished with by the time show() comes back.
    LineDialogs::setOpener(SalesDocuments::LineKind::Labour, [](QWidget *, LineDialogOwner &owner) {
        auto editor = ModalForms::create<TZoekenWerkzaamhedenForm>(owner);
        ModalForms::show(editor.get());
    });
}

// Inserts codes 1 to 12 as plain rows into a table keyed on Code, so it expects a table that does
// not hold them yet.
void fillWorkshopDemo(Database &db)
{
    // Fixed-price and timed jobs on the demo's workshop subgroups (16 repairs, 17 tyre service,
    // 18 service turns).
    const std::initializer_list<std::tuple<int, int, const char *, int, double, int>> codes{
        {1, 16, "Band plakken", 15, 0, 2},
        {2, 17, "Buitenband vervangen achter", 30, 0, 2},
        {3, 17, "Binnenband vervangen", 20, 12.5, 2},
        {4, 16, "Ketting vervangen", 20, 0, 2},
        {5, 16, "Remmen afstellen", 15, 9.95, 2},
        {6, 16, "Remblokken vervangen", 20, 0, 2},
        {7, 18, "Kleine onderhoudsbeurt", 45, 39.5, 2},
        {8, 18, "Grote onderhoudsbeurt", 90, 79, 2},
        {9, 16, "Verlichting repareren", 30, 0, 2},
        {10, 16, "Versnellingen afstellen", 20, 0, 2},
        {11, 18, "Winterbeurt", 60, 49.95, 2},
        {12, 16, "Spaken vervangen en wiel richten", 40, 0, 1}};
    // A price of 0 in the list means no fixed price and is stored as NULL: code 1 gets no Tarief,
    // code 3 gets 12.50.
    for (const auto &[code, subgroup, description, minutes, price, vat] : codes)
        db.exec(QStringLiteral("INSERT INTO \"CODERING\" (\"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\", "
                               "\"Tarief\", \"BtwKode\") VALUES (?, ?, ?, ?, ?, ?)"),
                {code, subgroup, QString::fromUtf8(description), minutes, price == 0 ? QVariant() : QVariant(price),
                 vat});
    // Must follow the inserts: without the codes, labour() would use its fallback groups and
    // CodeNr 0.
    fillRepairDemo(db);
}
