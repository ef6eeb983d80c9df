#include "sales/DocumentMoves.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/InvoicePayments.h"
#include "sales/PartLineStock.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesKinds.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"
#include "stock/StockMutations.h"
#include "stock/TwoWheelerStock.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace DocumentMoves
{

namespace
{

using SalesDocuments::DocumentRefused;

// Copies every row of a document table from one number to another, field by field as the table
// declares them: the number field gets the new number, the fields in negated their negative, the
// fields in fixed the value given, every other field its own value. Fails unless every source row
// was copied.
void copyRows(Database &db, const QString &table, int from, int to, const QStringList &negated,
              const FieldValues &fixed = {})
{
    const TableDef *def = db.tableDef(table);
    const QString numberField = SalesTables::numberField(table);
    QStringList columns, values;
    QVariantList params;
    for (const FieldDef &f : def->fields) {
        columns << q(f.name);
        if (f.name.compare(numberField, Qt::CaseInsensitive) == 0) {
            values << QStringLiteral("?");
            params << to;
            continue;
        }
        auto it = std::find_if(fixed.cbegin(), fixed.cend(), [&](const auto &p) {
            return p.first.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        if (it != fixed.cend()) {
            values << QStringLiteral("?");
            params << db.toDb(f, RowWriter::stored(f, it->second));
        } else if (negated.contains(f.name, Qt::CaseInsensitive)) {
            values << QStringLiteral("-") + q(f.name);
        } else {
            values << q(f.name);
        }
    }
    params << from;
    const int source =
        db.selectValue(
              QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(q(def->name), q(numberField)),
              {from})
            .toInt();
    const int copied = db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                                   .arg(q(def->name), columns.join(QStringLiteral(", ")),
                                        values.join(QStringLiteral(", ")), q(numberField)),
                               params);
    if (copied != source)
        throw DatabaseError(QStringLiteral("Kopiëren van %1 is mislukt").arg(def->name));
}

// A two-wheeler line's article in 2WIELERS, found without regard to case: its stored key.
// The fields of a two-wheeler line the stock bookings read.
const QStringList &bikeLineFields()
{
    static const QStringList fields{
        "ArtikelNr", "LevKey",  "SpecificatieNr", "ArtikelSoort", "Merk",         "Type",       "FrameHoogte",
        "Wielmaat",  "Kleur",   "InkoopPrys",     "Soort",        "Btw",          "Uitvoering", "RaiCode",
        "Prys",      "FrameNr", "Kenteken",       "MeldCode",     "DatumAfgifte", "Slotmerk",   "Slottype",
        "SlotNr",    "TagId",   "SleutelNr",      "VolgNr"};
    return fields;
}

struct BikeLine {
    QHash<QString, QVariant> values;
    QVariant operator[](const QString &field) const { return values.value(field); }
    QString text(const QString &field) const { return values.value(field).toString(); }
};

QList<BikeLine> bikeLines(Database &db, int number)
{
    QStringList columns;
    for (const QString &f : bikeLineFields())
        columns << q(f);
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                      .arg(columns.join(QStringLiteral(", ")), q(SalesTables::TwoWheelerLines),
                           q(QStringLiteral("FactuurNr")), q(QStringLiteral("VolgNr"))),
                  {number});
    QList<BikeLine> lines;
    const TableDef *def = db.tableDef(SalesTables::TwoWheelerLines);
    for (const SqlRow &row : rows) {
        BikeLine line;
        for (int i = 0; i < bikeLineFields().size(); ++i)
            line.values.insert(bikeLineFields().at(i),
                               DbValue::fromDb(*def->field(bikeLineFields().at(i)), row.value(i)));
        lines << line;
    }
    return lines;
}

// The bike of a line as it goes back into SPECIFIC (its key is bookBikeIn's).
FieldValues specimenOf(const BikeLine &line, const QDate &today, const QString &afdruk)
{
    return {{QStringLiteral("FrameNr"), line["FrameNr"]},
            {QStringLiteral("Kenteken"), line["Kenteken"]},
            {QStringLiteral("MeldCode"), line["MeldCode"]},
            {QStringLiteral("DatumAfgifte"), line["DatumAfgifte"]},
            {QStringLiteral("Slotmerk"), line["Slotmerk"]},
            {QStringLiteral("Slottype"), line["Slottype"]},
            {QStringLiteral("SlotNr"), line["SlotNr"]},
            {QStringLiteral("TagId"), line["TagId"]},
            {QStringLiteral("SleutelNr"), line["SleutelNr"]},
            {QStringLiteral("Inkoopprys"), line["InkoopPrys"]},
            {QStringLiteral("Locatie"), QString()},
            {QStringLiteral("MotorNr"), QString()},
            {QStringLiteral("Datum"), today},
            {QStringLiteral("Afdruk"), afdruk}};
}

// The traded-in bike of a line, as the line knows it: its number and frame number.
ShownBike tradeInBike(const BikeLine &line)
{
    return {line["SpecificatieNr"].toInt(), line.text("FrameNr"), {}};
}

// The traded-in bike of a line out of stock when it is still that bike, and its article's Aantal
// with it: one already gone (deleted by hand, or another bike under its number now) leaves both.
void removeTradeIn(Database &db, const BikeLine &line)
{
    if (line["SpecificatieNr"].toInt() <= 0)
        return;
    if (const std::optional<LockedBikeArticle> article =
            lockBikeArticle(db, line.text("ArtikelNr"), line.text("LevKey")))
        if (takeBikeOut(db, *article, tradeInBike(line), Received::Ignored))
            changeBikeCount(db, *article, -1);
}

// A sold bike's article made again from its line, as it was when it was sold.
LockedBikeArticle recreateArticle(Database &db, const BikeLine &line)
{
    return createBikeArticle(db,
                      {{QStringLiteral("ArtikelNr"), line["ArtikelNr"]},
                       {QStringLiteral("LevKey"), line["LevKey"]},
                       {QStringLiteral("Merk"), line["Merk"]},
                       {QStringLiteral("Type"), line["Type"]},
                       {QStringLiteral("Framehoogte"), line["FrameHoogte"]},
                       {QStringLiteral("Wielmaat"), line.text("Wielmaat")},
                       {QStringLiteral("Kleur"), line["Kleur"]},
                       {QStringLiteral("Inkoopprys"), line["InkoopPrys"]},
                       {QStringLiteral("Soort"), line["Soort"]},
                       {QStringLiteral("Btw"), line["Btw"]},
                       {QStringLiteral("Artikelsoort"), line["ArtikelSoort"]},
                       {QStringLiteral("Uitvoering"), line["Uitvoering"]},
                       {QStringLiteral("RAIcode"), line["RaiCode"]},
                       {QStringLiteral("Verkoopprys"), line["Prys"]},
                       {QStringLiteral("GroepNr"), 1},
                       {QStringLiteral("SubGroepNr"), 1},
                       {QStringLiteral("Aantal"), 1},
                       {QStringLiteral("Minimum"), 0},
                       {QStringLiteral("LeverancierNr"), 1},
                       {QStringLiteral("Barcode"), QString()},
                       {QStringLiteral("VerkoopTeller1"), 0},
                       {QStringLiteral("VerkoopTeller2"), 0},
                       {QStringLiteral("ModelJaar"), 0}});
}

// Gives back what the sale of a line took from two-wheeler stock: its article's Aantal + 1 (the
// article made again when it is gone) and its bike, under its own number or the next free one.
// The article's row is locked first, as on every road.
enum class Recreate { Always, WithBike };
void returnSoldBike(Database &db, const BikeLine &line, const QDate &today, Recreate recreate)
{
    std::optional<LockedBikeArticle> article = lockBikeArticle(db, line.text("ArtikelNr"), line.text("LevKey"));
    const int specNr = line["SpecificatieNr"].toInt();
    if (article)
        changeBikeCount(db, *article, 1);
    else if (specNr > 0 || recreate == Recreate::Always)
        article = recreateArticle(db, line);
    if (article && specNr > 0)
        bookBikeIn(db, *article, specNr, specimenOf(line, today, QStringLiteral("N")));
}

// The articles of a document's bike lines, each once and in key order, before a line takes its own:
// a step that takes several articles takes them in one order, so two such steps wait for each other
// instead of deadlocking.
void lockLineArticles(Database &db, const QList<BikeLine> &lines)
{
    QList<std::pair<QString, QString>> keys;
    for (const BikeLine &line : lines)
        if (!line.text("ArtikelNr").isEmpty())
            keys.append({line.text("ArtikelNr"), line.text("LevKey")});
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto &[artikelNr, levKey] : keys)
        lockBikeArticle(db, artikelNr, levKey);
}

// Undoes what the sale of one line did to the two-wheeler stock.
void creditStock(Database &db, const BikeLine &line, const QDate &today)
{
    if (line.text("ArtikelNr").isEmpty())
        return;
    if (SalesKinds::isTradeIn(line.text("ArtikelSoort")))
        removeTradeIn(db, line);
    else
        returnSoldBike(db, line, today, Recreate::Always);
}

// Whether a line of another document sells the bike of this trade-in line.
bool soldElsewhere(Database &db, const BikeLine &line, int orderNumber)
{
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%3) = UPPER(?) AND UPPER(%4) = UPPER(?) AND %5 = ? "
                       "AND %6 <> ?")
            .arg(q(QStringLiteral("ArtikelSoort")), q(SalesTables::TwoWheelerLines),
                 q(QStringLiteral("ArtikelNr")), q(QStringLiteral("LevKey")),
                 q(QStringLiteral("SpecificatieNr")), q(QStringLiteral("FactuurNr"))),
        {line.text("ArtikelNr"), line.text("LevKey"), line["SpecificatieNr"].toInt(), orderNumber});
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const SqlRow &row) { return !SalesKinds::isTradeIn(row.value(0).toString()); });
}

// A trade-in line of this document whose bike is no longer in stock because another document sold it.
bool tradeInSoldOn(Database &db, const BikeLine &line, int number)
{
    const ShownBike bike = tradeInBike(line);
    if (bike.specNr == 0)
        return false;
    const std::optional<LockedBikeArticle> article = lockBikeArticle(db, line.text("ArtikelNr"), line.text("LevKey"));
    return !(article && bikeIsAsShown(db, *article, bike, Received::Ignored)) && soldElsewhere(db, line, number);
}

} // namespace

QString collisionNotice(const QString &table)
{
    static const QHash<QString, QString> files{{SalesTables::Header, QStringLiteral("factuur.db")},
                                               {SalesTables::Bookings, QStringLiteral("factrgl.db")},
                                               {SalesTables::TwoWheelerLines, QStringLiteral("Rgl2Wiel.db")},
                                               {SalesTables::PartLines, QStringLiteral("RglOnder.db")},
                                               {SalesTables::LabourLines, QStringLiteral("RglWerkp.db")},
                                               {SalesTables::Payments, QStringLiteral("Betaal.db")}};
    return QStringLiteral("Keyfout bij schrijven ") + files.value(table.toUpper(), table);
}

Result rekeyToInvoice(Database &db, int orderNumber, int invoiceNumber)
{
    // A collision is told once everything this step wrote is undone.
    struct Collision {
        QString table;
    };
    try {
        db.runTransaction([&] {
            // The order's header first, then the document numbers: a line save on the order holds the
            // header's lock and waits for no number, so the two cannot wait for each other.
            const std::optional<int> status = SalesDocuments::lockLoaded(db, orderNumber, {});
            SalesNumbers::lockDocumentNumbers(db);
            // Only an open order becomes an invoice: moving an invoice would take its number away, and a
            // posted document's booking rows are the bookkeeping's under the number they carry.
            if (!status)
                throw DocumentRefused(NoHeaderMessage);
            if (*status != 0)
                throw DocumentRefused(AlreadyInvoicedMessage);
            if (SalesDocuments::isPosted(db, orderNumber))
                throw DocumentRefused(SalesDocuments::PostedMessage);
            const QString carrier = SalesNumbers::carrierTable(db, invoiceNumber);
            if (!carrier.isEmpty())
                throw Collision{carrier};
            for (const QString &table : SalesNumbers::documentTables()) {
                FieldValues values{{SalesTables::numberField(table), invoiceNumber}};
                if (table == SalesTables::Header)
                    values.append({QStringLiteral("Status"), 1});
                try {
                    RowWriter::update(db, table, values, {{SalesTables::numberField(table), orderNumber}});
                } catch (const KeyViolation &) {
                    throw Collision{table};
                }
            }
            // Left on the order number, the document's stock mutations would name no document, or a later one.
            StockMutations::rekeyDocument(db, orderNumber, invoiceNumber);
        });
    } catch (const Collision &collision) {
        return Result::failure(collisionNotice(collision.table));
    }
    return Result::success();
}

QString creditRefusal(Database &db, int invoiceNumber)
{
    const QString credited = q(QStringLiteral("GecrediteerdeFactuur"));
    if (db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(credited, q(SalesTables::Header), q(QStringLiteral("Nummer"))),
                       {invoiceNumber})
            .toInt() != 0)
        return CreditOfCreditMessage;
    if (RowWriter::exists(db, SalesTables::Header, {{QStringLiteral("GecrediteerdeFactuur"), invoiceNumber}}))
        return AlreadyCreditedMessage;
    if (const auto receipt = InvoicePayments::openTillReceipt(db, invoiceNumber))
        return InvoicePayments::onTillReceiptMessage(invoiceNumber, *receipt, InvoicePayments::CreditRefused);
    return {};
}

int makeCreditInvoice(Database &db, int invoiceNumber, const QDate &today, Payment payment)
{
    int credit = 0;
    db.runTransaction([&] {
        // Locked before its rows are read: a line write on the invoice (mode "Duplicaat") has either
        // committed, and is credited too, or waits and then finds the invoice credited.
        SalesDocuments::lockLoaded(db, invoiceNumber, {});
        SalesNumbers::lockDocumentNumbers(db);
        const QList<SqlRow> header =
            db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                          .arg(q(QStringLiteral("Status")), q(QStringLiteral("GecrediteerdeFactuur")),
                               q(SalesTables::Header), q(QStringLiteral("Nummer"))),
                      {invoiceNumber});
        if (header.isEmpty() || header.first().value(0).toInt() < 1)
            throw DocumentRefused(NoInvoiceMessage);
        if (header.first().value(1).toInt() != 0)
            throw DocumentRefused(CreditOfCreditMessage);
        if (RowWriter::exists(db, SalesTables::Header, {{QStringLiteral("GecrediteerdeFactuur"), invoiceNumber}}))
            throw DocumentRefused(AlreadyCreditedMessage);
        // The till is paying it: a credit now would leave the receipt paying a credited invoice. The
        // till takes an invoice onto a receipt under this header's lock, so that receipt is seen here.
        InvoicePayments::refuseOnTillReceipt(db, invoiceNumber, InvoicePayments::CreditRefused);

        // A trade-in sold on cannot leave stock a second time: its resale rests on it.
        lockLineArticles(db, bikeLines(db, invoiceNumber));
        for (const BikeLine &line : bikeLines(db, invoiceNumber))
            if (SalesKinds::isTradeIn(line.text("ArtikelSoort")) && tradeInSoldOn(db, line, invoiceNumber))
                throw DocumentRefused(SoldTradeInCreditMessage);

        credit = SalesNumbers::takeInvoiceNumber(db);
        copyRows(db, SalesTables::TwoWheelerLines, invoiceNumber, credit, {"Prys", "InkoopPrys"},
                 {{"Verzekering", "N"},
                  {"Service", "N"},
                  {"Garantie", "N"},
                  {"Polisnummer", QString()},
                  {"Dekkingscode", QString()}});
        for (const BikeLine &line : bikeLines(db, invoiceNumber))
            creditStock(db, line, today);
        copyRows(db, SalesTables::PartLines, invoiceNumber, credit, {"Prys", "InkoopPrys"});
        copyRows(db, SalesTables::LabourLines, invoiceNumber, credit, {"Prys"});
        copyRows(db, SalesTables::Header, invoiceNumber, credit,
                 {"Bedrag", "Korting_Materiaal", "Korting_Tweewielers"},
                 {{"Datum", today}, {"Afleverdatum", today}, {"GecrediteerdeFactuur", invoiceNumber}});
        copyRows(db, SalesTables::Bookings, invoiceNumber, credit, {"Prijs", "InkoopPrijs", "Korting"},
                 {{"Boeking", "N"}});
        if (payment == Payment::Copied)
            copyRows(db, SalesTables::Payments, invoiceNumber, credit, {"Bedrag"});
    });
    return credit;
}

void deleteOrder(Database &db, int orderNumber, const SalesDocuments::Loaded &loaded, const QDate &today)
{
    db.runTransaction([&] {
        // Locked before its lines are read: a line save racing the delete has either committed, and
        // its line and stock go back with the rest, or waits and then finds the order gone.
        const std::optional<int> status = SalesDocuments::lockLoaded(db, orderNumber, loaded);
        if (SalesDocuments::isPosted(db, orderNumber))
            throw DocumentRefused(SalesDocuments::PostedMessage);
        if (status.value_or(0) != 0)
            throw DocumentRefused(InvoiceDeleteMessage);
        const QList<BikeLine> lines = bikeLines(db, orderNumber);
        lockLineArticles(db, lines);
        for (const BikeLine &line : lines) {
            if (SalesKinds::isTradeIn(line.text("ArtikelSoort"))) {
                if (tradeInSoldOn(db, line, orderNumber))
                    throw DocumentRefused(SoldTradeInMessage);
                removeTradeIn(db, line);
                continue;
            }
            // A bike coming back needs its article: made again, as the line delete does, when it is
            // gone; otherwise the bike would stand under no article.
            try {
                returnSoldBike(db, line, today, Recreate::WithBike);
            } catch (const TransactionConflict &) {
                throw;
            } catch (const LockTimeout &) {
                throw; // another workstation holds the bikes: not a key fault, and nothing is deleted
            } catch (const DatabaseError &) {
                throw DocumentRefused(RestoreFailedMessage);
            }
        }
        PartLineStock::returnDocumentParts(db, orderNumber);
        for (const QString &table : SalesNumbers::documentTables())
            RowWriter::remove(db, table, {{SalesTables::numberField(table), orderNumber}});
    });
}

} // namespace DocumentMoves
