#include "BikeLineOwner.h"
#include "SalesFixture.h"

#include "sales/DocumentMoves.h"
#include "sales/LineDialogSupport.h"
#include "sales/SalesKinds.h"
#include "sales/SalesNumbers.h"
#include "sales/TwoWheelerSale.h"
#include "stock/StockMutations.h"
#include "support/PromptRecorder.h"

#include <QThread>
#include <atomic>
#include <thread>

template <class Engine> class SalesDocumentsTest : public SalesTest<Engine>
{
protected:
    // The owners' customer, as a form finds it before its lines are written.
    void SetUp() override
    {
        SalesTest<Engine>::SetUp();
        if (!this->IsSkipped())
            this->database().exec(
                QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (1001, 'Jansen')"));
    }
    // A bell in stock, 10 pieces, and a bike of article A1 (Aantal 1).
    void stockUp()
    {
        this->database().exec(
            QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"VerkPrys\", "
                           "\"VoorraadMuteren\", \"Voorraad\", \"Inkoopprijs1\", \"Groep\", \"SubGroep\", "
                           "\"Btw\") VALUES ('BEL1', 'GAZ', 'Bel', 2.5, 1, 10, 1.2, 20, 201, 2)"));
        this->addArticle(QStringLiteral("A1"), QStringLiteral("GAZ"), 1);
        this->addSpecimen(QStringLiteral("A1"), QStringLiteral("GAZ"), 1);
    }
    // The bells of a part line as the part dialog books them.
    static StockMutations::PartLine bells(int number, int sequence, int quantity)
    {
        StockMutations::PartLine line;
        line.artikelCode = QStringLiteral("BEL1");
        line.levKey = QStringLiteral("GAZ");
        line.documentNumber = number;
        line.lineNumber = sequence;
        line.omschrijving = QStringLiteral("%1xBel").arg(quantity);
        line.quantity = quantity;
        line.unitPrice = 2.5;
        line.lineTotal = 2.5 * quantity;
        return line;
    }
    static TwoWheelerSale::SaleLine bikeA1()
    {
        TwoWheelerSale::SaleLine sale;
        sale.kind = QStringLiteral("Nieuw");
        sale.levKey = QStringLiteral("GAZ");
        sale.artikelNr = QStringLiteral("A1");
        sale.specNr = 1;
        sale.chosenFrameNr = QStringLiteral("ANDER"); // as addSpecimen stores it, with no receipt date
        sale.price = Money::fromDouble(999);
        return sale;
    }
    // What stock looks like: the bells, the journal rows, the A1 bikes and their Aantal.
    QList<int> stock()
    {
        Database &db = this->database();
        return {db.selectValue(QStringLiteral("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'BEL1'")).toInt(),
                db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"VoMut\"")).toInt(),
                db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1'")).toInt(),
                this->aantal(QStringLiteral("A1"), QStringLiteral("GAZ")).toInt()};
    }
    // An open order with a labour line (1) and a line of two bells (2), saved by this workstation.
    void openOrder(int number)
    {
        this->save(number, this->line(LineKind::Labour, 1, 40));
        Line part = this->line(LineKind::Part, 2, 5);
        part.fields = {{QStringLiteral("ArtikelNr"), QStringLiteral("BEL1")},
                       {QStringLiteral("LevKey"), QStringLiteral("GAZ")},
                       {QStringLiteral("Omschrijving"), QStringLiteral("2xBel")},
                       {QStringLiteral("Prys"), 5}};
        this->save(number, part);
        StockMutations::bookPartLine(this->database(), bells(number, 2, 2));
    }
    // The message a write was refused with: the one its dialog showed, or the one it raised.
    static QString refusal(const std::function<void()> &write)
    {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        try {
            write();
        } catch (const FinishedElsewhere &refused) {
            return refused.message();
        }
        return prompts.texts().join(QLatin1Char('|'));
    }
};
TYPED_TEST_SUITE(SalesDocumentsTest, Engines, EngineNames);

// After every scripted change of lines the header exists exactly while booking rows do, and its
// amounts are the sums over them.
TYPED_TEST(SalesDocumentsTest, TheHeaderFollowsTheBookingRows)
{
    struct Step {
        bool add;
        LineKind kind;
        int sequence;
        double price, discount;
        double bedrag, korting; // expected header; bedrag NaN: no header
    };
    const double none = std::nan("");
    const QList<Step> steps{
        {true, LineKind::TwoWheeler, 1, 1299.99, 50.00, 1249.99, 50.00},
        {true, LineKind::Part, 2, 24.95, 0, 1274.94, 50.00},
        {true, LineKind::TwoWheeler, 3, -300.10, 0, 974.84, 50.00}, // a trade-in lowers the total
        {true, LineKind::Labour, 4, 0.10, 0, 974.94, 50.00},
        {false, LineKind::TwoWheeler, 1, 0, 0, -275.05, 0},
        {false, LineKind::TwoWheeler, 3, 0, 0, 25.05, 0},
        {false, LineKind::Part, 2, 0, 0, 0.10, 0}, // labour only: still a document
        {false, LineKind::Labour, 4, 0, 0, none, 0},
    };
    for (const Step &s : steps) {
        if (s.add)
            this->save(70, this->line(s.kind, s.sequence, s.price, s.discount));
        else
            this->remove(70, s.kind, s.sequence);
        SCOPED_TRACE(s.sequence);
        if (std::isnan(s.bedrag)) {
            EXPECT_EQ(this->documentRows(70), 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(this->header(70, "Bedrag").toDouble(), s.bedrag);
        EXPECT_DOUBLE_EQ(this->header(70, "Korting_Tweewielers").toDouble(), s.korting);
        EXPECT_EQ(this->header(70, "Status").toInt(), 0);
        EXPECT_EQ(totals(this->database(), 70).amount(), Money::fromDouble(s.bedrag));
    }
}

TYPED_TEST(SalesDocumentsTest, ANewHeaderIsAnOpenOrderOfTodayAndLaterRewritesKeepItsKindAndDates)
{
    HeaderContext c = this->context();
    c.kind = QStringLiteral("B");
    c.today = QDate(2026, 3, 2);
    insertLine(this->database(), 71, this->line(LineKind::Part, 1, 10));
    EXPECT_EQ(rewriteHeader(this->database(), 71, c), HeaderChange::Inserted);
    EXPECT_EQ(this->header(71, "Soort").toString(), "B");
    EXPECT_DOUBLE_EQ(this->header(71, "UurTarief").toDouble(), 45.5); // the rate keeps its cents
    EXPECT_EQ(this->header(71, "GecrediteerdeFactuur").toInt(), 0);

    c.kind = QStringLiteral("P"); // switching the kind after the first line changes nothing stored
    c.customer = 1002;
    c.today = QDate(2026, 3, 9);
    insertLine(this->database(), 71, this->line(LineKind::Part, 2, 5));
    EXPECT_EQ(rewriteHeader(this->database(), 71, c), HeaderChange::Updated);
    EXPECT_EQ(this->header(71, "Soort").toString(), "B");
    EXPECT_EQ(this->header(71, "Klant").toInt(), 1002);
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(71, "Datum")).toDate(),
              QDate(2026, 3, 2));
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(71, "Afleverdatum")).toDate(),
              QDate(2026, 3, 2));

    // The order form's own orders take the kind on every rewrite.
    c.rewritesKind = true;
    insertLine(this->database(), 71, this->line(LineKind::Part, 3, 5));
    EXPECT_EQ(rewriteHeader(this->database(), 71, c), HeaderChange::Updated);
    EXPECT_EQ(this->header(71, "Soort").toString(), "P");
}

// "j" locks as "J" does; the refusal comes inside the write's transaction and takes the caller's
// other writes with it.
TYPED_TEST(SalesDocumentsTest, APostedDocumentRefusesEveryChangeOfItsLinesAndDates)
{
    for (const QString &boeking : {QStringLiteral("J"), QStringLiteral("j")}) {
        SCOPED_TRACE(boeking.toStdString());
        this->database().exec(QStringLiteral("DELETE FROM \"FACTUUR\""));
        this->database().exec(QStringLiteral("DELETE FROM \"FACTRGL\""));
        this->database().exec(QStringLiteral("DELETE FROM \"RGLONDER\""));
        this->save(80, this->line(LineKind::Part, 1, 10));
        this->save(80, this->line(LineKind::Part, 2, 20));
        this->post(80, boeking);
        EXPECT_TRUE(SalesKinds::isPostedBooking(boeking));

        const QList<std::function<void()>> writes{
            [&] { insertLine(this->database(), 80, this->line(LineKind::Part, 3, 5)); },
            [&] { changeLine(this->database(), 80, this->line(LineKind::Part, 1, 99)); },
            [&] {
                changeLineFields(this->database(), 80, LineKind::Part, 1, {{"Prys", 99}});
            },
            [&] { deleteLine(this->database(), 80, LineKind::Part, 2); },
            [&] { writeDates(this->database(), 80, QDate(2020, 1, 1), QDate(2020, 1, 1)); },
            [&] { writeMemo(this->database(), 80, QStringLiteral("Nagekeken")); },
        };
        for (const auto &write : writes) {
            Transaction tx(this->database());
            this->database().exec(
                QStringLiteral("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Bedrag\") VALUES (80, 30)"));
            try {
                write();
                ADD_FAILURE() << "a posted document took a write";
            } catch (const DocumentRefused &e) {
                EXPECT_EQ(e.message(), PostedMessage);
            }
        }
        EXPECT_EQ(this->rows("BETAAL", "FactuurNr", 80), 0);
        EXPECT_EQ(this->rows("RGLONDER", "FactuurNr", 80), 2);
        EXPECT_DOUBLE_EQ(this->value("RGLONDER", "Prys", "VolgNr", 1).toDouble(), 10);
        EXPECT_DOUBLE_EQ(this->header(80, "Bedrag").toDouble(), 30);
        EXPECT_TRUE(this->header(80, "Memo").toString().isEmpty());
        // Rewriting the header of a posted document is harmless while its amounts agree.
        EXPECT_EQ(rewriteHeader(this->database(), 80, this->context()), HeaderChange::Updated);
        // A reprint writes back the dates the invoice has: that is no change.
        const QDate dated = DbValue::fromDb(FieldDef::date("Datum"), this->header(80, "Datum")).toDate();
        ASSERT_TRUE(dated.isValid());
        EXPECT_NO_THROW(writeDates(this->database(), 80, dated, dated));
        EXPECT_THROW(writeDates(this->database(), 80, dated, dated.addDays(1)), DocumentRefused);
        EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(80, "Afleverdatum")).toDate(), dated);
        this->database().exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Bedrag\" = 1 WHERE \"Nummer\" = 80"));
        EXPECT_THROW(rewriteHeader(this->database(), 80, this->context()), DocumentRefused);
    }
    EXPECT_FALSE(SalesKinds::isPostedBooking(QStringLiteral("N")));
}

// The credit settled the stock of both documents: a line written to either would move it again.
TYPED_TEST(SalesDocumentsTest, ACreditInvoiceAndTheInvoiceItCreditsRefuseEveryLineWrite)
{
    Database &db = this->database();
    this->save(85, this->line(LineKind::Part, 1, 10));
    this->save(85, this->line(LineKind::Part, 2, 20));
    db.exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 85"));
    EXPECT_FALSE(isCreditLocked(db, 85));
    const int credit = DocumentMoves::makeCreditInvoice(db, 85);
    for (const int number : {credit, 85}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(isCreditLocked(db, number));
        const int rows = this->documentRows(number);
        const QList<std::function<void()>> writes{
            [&] { insertLine(db, number, this->line(LineKind::Part, 3, 5)); },
            [&] { changeLine(db, number, this->line(LineKind::Part, 1, 99)); },
            [&] { changeLineFields(db, number, LineKind::Part, 1, {{"Prys", 99}}); },
            [&] { deleteLine(db, number, LineKind::Part, 2); },
        };
        for (const auto &write : writes) {
            try {
                write();
                ADD_FAILURE() << "a credited document took a line write";
            } catch (const DocumentRefused &e) {
                EXPECT_EQ(e.message(), CreditLockedMessage);
            }
        }
        EXPECT_EQ(this->documentRows(number), rows);
        EXPECT_DOUBLE_EQ(this->header(number, "Bedrag").toDouble(), number == credit ? -30 : 30);
    }
    // Its finishing still writes the dates it prints with.
    EXPECT_NO_THROW(writeDates(db, credit, QDate(2026, 4, 2), QDate(2026, 4, 2)));
}

TYPED_TEST(SalesDocumentsTest, TheLastLineOfAnInvoiceStaysButAnOrderLosesItsHeaderWithIt)
{
    this->save(90, this->line(LineKind::Part, 1, 10));
    this->save(90, this->line(LineKind::Labour, 2, 20));
    this->database().exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 90"));
    this->remove(90, LineKind::Part, 1);
    try {
        this->remove(90, LineKind::Labour, 2);
        ADD_FAILURE() << "the last line of an invoice went";
    } catch (const DocumentRefused &e) {
        EXPECT_EQ(e.message(), LastInvoiceLineMessage);
    }
    EXPECT_EQ(this->documentRows(90), 3); // header, booking row, labour line
    EXPECT_DOUBLE_EQ(this->header(90, "Bedrag").toDouble(), 20);

    this->save(91, this->line(LineKind::Labour, 1, 20));
    this->remove(91, LineKind::Labour, 1);
    EXPECT_EQ(this->documentRows(91), 0);
    EXPECT_THROW(deleteLine(this->database(), 91, LineKind::Labour, 1), DocumentRefused);
}

TYPED_TEST(SalesDocumentsTest, EveryKindOfTradeInCountsForThePurchaseDeclaration)
{
    const Money bike = Money::fromDouble(450), moped = Money::fromDouble(1000);
    struct Case {
        QString kind;
        double price;
        int group;
        bool needed;
    };
    const QList<Case> cases{{"Inruil", -450, 1, true},    {"Inr", -450, 1, true},
                            {"In", -450, 1, true},        {"Inruil", -449.99, 1, false},
                            {"Inruil", -999, 2, false},   {"Inruil", -1000, 2, true},
                            {"Gebruikt", -5000, 1, false}};
    int number = 100;
    for (const Case &c : cases) {
        Line l = this->line(LineKind::TwoWheeler, 1, c.price, 0, c.kind);
        l.booking.group = c.group;
        insertLine(this->database(), ++number, l);
        EXPECT_EQ(needsPurchaseDeclaration(this->database(), number, bike, moped), c.needed)
            << c.kind.toStdString() << " " << c.price;
    }
    EXPECT_TRUE(SalesKinds::isUsed(QStringLiteral("Gb")));
    EXPECT_FALSE(SalesKinds::isTradeIn(QStringLiteral("Gebruikt")));
}

// Workstation B still shows open order N when workstation A invoices it (re-keyed onto an invoice
// number) or deletes it. Every write B then makes on N, through the line dialogs' own saves and
// deletes and directly, is refused with one message: no header comes back under N, the invoice
// keeps its rows and amount, and no stock moves.
TYPED_TEST(SalesDocumentsTest, AnOrderFinishedOnAnotherWorkstationTakesNoLineChangeOrDelete)
{
    Database &a = this->database();
    Database b(this->settings);
    this->stockUp();
    using Write = std::function<void(BikeLineOwner &)>;
    const auto bellsBooked = [](int quantity) {
        return [quantity](Database &db, int number, int sequence) {
            StockMutations::bookPartLine(db, TestFixture::bells(number, sequence, quantity));
        };
    };
    const QList<std::pair<const char *, Write>> writes{
        {"a labour line",
         [&](BikeLineOwner &o) { LineDialogSupport::saveLine(b, o, this->line(LineKind::Labour, 0, 30), true); }},
        {"a part line",
         [&](BikeLineOwner &o) {
             LineDialogSupport::saveLine(b, o, this->line(LineKind::Part, 0, 2.5), true, bellsBooked(1));
         }},
        {"a two-wheeler line", [&](BikeLineOwner &o) { TwoWheelerSale::save(b, o, this->bikeA1(), std::nullopt); }},
        {"a change of the part line",
         [&](BikeLineOwner &o) {
             LineDialogSupport::saveLine(b, o, this->line(LineKind::Part, 2, 7.5), false, bellsBooked(1));
         }},
        {"a delete of the part line",
         [&](BikeLineOwner &o) { LineDialogSupport::deleteLine(b, o, LineKind::Part, 2, bellsBooked(-2)); }},
        {"a delete of the labour line",
         [&](BikeLineOwner &o) { LineDialogSupport::deleteLine(b, o, LineKind::Labour, 1); }},
        {"the fields of a line",
         [&](BikeLineOwner &o) {
             changeLineFields(b, o.number, LineKind::Part, 2, {{"Omschrijving", "3xBel"}}, o.shownAs);
         }},
        {"the header", [&](BikeLineOwner &o) { rewriteHeader(b, o.number, this->context(), o.shownAs); }},
        {"the memo", [&](BikeLineOwner &o) { writeMemo(b, o.number, QStringLiteral("Bellen"), o.shownAs); }},
        {"the dates",
         [&](BikeLineOwner &o) { writeDates(b, o.number, QDate(2026, 5, 1), QDate(2026, 5, 1), o.shownAs); }},
    };
    int number = 5000, invoice = 2026000;
    for (const bool deleted : {false, true}) {
        for (const auto &[what, write] : writes) {
            ++number;
            ++invoice;
            SCOPED_TRACE(QStringLiteral("%1 after the order was %2").arg(what, deleted ? "deleted" : "invoiced").toStdString());
            this->openOrder(number);
            BikeLineOwner shown(b, number);
            shown.volgNummer = 2;
            shown.shownAs = Loaded::withStatus(0);
            if (deleted)
                DocumentMoves::deleteOrder(a, number);
            else
                ASSERT_TRUE(DocumentMoves::rekeyToInvoice(a, number, invoice).ok);
            const QList<int> stockBefore = this->stock();
            const int invoiceRows = this->documentRows(invoice);

            const QString message = this->refusal([&] { write(shown); });
            EXPECT_EQ(message, QStringLiteral("Order %1 is intussen op een andere werkplek afgerond of verwijderd; "
                                              "uw wijziging is niet opgeslagen.")
                                   .arg(number));
            EXPECT_EQ(this->documentRows(number), 0);
            EXPECT_EQ(this->documentRows(invoice), invoiceRows);
            if (!deleted) {
                EXPECT_DOUBLE_EQ(this->header(invoice, "Bedrag").toDouble(), 45);
            }
            EXPECT_EQ(this->stock(), stockBefore);
            EXPECT_EQ(shown.volgNummer, 2); // a line number taken went back
        }
    }
}

// B shows invoice N in mode "Duplicaat" when A credits it: B's line is refused, and the credit
// stays the copy of the invoice as A credited it.
TYPED_TEST(SalesDocumentsTest, AnInvoiceCreditedOnAnotherWorkstationTakesNoMoreLines)
{
    Database &a = this->database();
    Database b(this->settings);
    this->save(95, this->line(LineKind::Labour, 1, 20));
    ASSERT_TRUE(DocumentMoves::rekeyToInvoice(a, 95, 96).ok);
    BikeLineOwner shown(b, 96);
    shown.volgNummer = 1;
    shown.shownAs = Loaded::withStatus(1);
    const int credit = DocumentMoves::makeCreditInvoice(a, 96);
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, CreditLockedMessage);
    EXPECT_EQ(LineDialogSupport::saveLine(b, shown, this->line(LineKind::Labour, 0, 30), true),
              LineDialogSupport::Outcome::FinishedElsewhere);
    EXPECT_EQ(shown.toldFinishedElsewhere, 1);
    EXPECT_EQ(this->rows("RGLWERKP", "FactuurNr", 96), 1);
    EXPECT_DOUBLE_EQ(this->header(96, "Bedrag").toDouble(), 20);
    EXPECT_DOUBLE_EQ(this->header(credit, "Bedrag").toDouble(), -20);
}

// A line save and a delete of its order at the same moment, each way round: the save that has to
// wait for the delete (for the header's lock on PostgreSQL, the write lock on SQLite) finds the
// order gone, and a delete that waits for the save takes the new line back with the rest. Either
// way no header is left and no bike stays out of stock.
TYPED_TEST(SalesDocumentsTest, ALineSaveAndADeleteOfItsOrderNeverLeaveAGhost)
{
    if (this->IsSkipped())
        return;
    this->stockUp();
    // Until the other workstation waits for a lock this one holds (seen on PostgreSQL; on SQLite
    // a short while), or it has finished.
    const auto untilWaiting = [this](Database &holder, const std::atomic<qint64> &pid, const std::atomic<bool> &done) {
        for (int i = 0; i < 500 && !done; ++i) {
            if (this->database().isPostgres() && pid != 0 &&
                holder.selectValue(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"),
                                   {static_cast<qint64>(pid)})
                        .toString() == QLatin1String("Lock"))
                return;
            if (!this->database().isPostgres() && i == 20)
                return;
            QThread::msleep(10);
        }
    };
    const auto backendPid = [this](Database &db) {
        return this->database().isPostgres() ? db.selectValue(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 1;
    };

    // The delete first: the save waits, then finds the order gone.
    this->openOrder(5013);
    QString refused;
    {
        Database &a = this->database();
        std::atomic<qint64> pid = 0;
        std::atomic<bool> done = false;
        Transaction tx(a);
        DocumentMoves::deleteOrder(a, 5013, Loaded::withStatus(0));
        std::thread b([&] {
            Database other(this->settings);
            pid = backendPid(other);
            BikeLineOwner shown(other, 5013);
            shown.volgNummer = 2;
            shown.shownAs = Loaded::withStatus(0);
            try {
                TwoWheelerSale::save(other, shown, TestFixture::bikeA1(), std::nullopt);
            } catch (const FinishedElsewhere &gone) {
                refused = gone.message();
            }
            done = true;
        });
        untilWaiting(a, pid, done);
        tx.commit();
        b.join();
    }
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Order 5013 is intussen"))) << refused.toStdString();
    EXPECT_EQ(this->documentRows(5013), 0);
    EXPECT_EQ(this->stock(), (QList<int>{10, 2, 1, 1})); // the bells back, the bike still in stock

    // The save first: the delete waits, then takes the bike back with the order.
    this->openOrder(5014);
    {
        Database b(this->settings);
        std::atomic<qint64> pid = 0;
        std::atomic<bool> done = false;
        Transaction tx(b);
        BikeLineOwner shown(b, 5014);
        shown.volgNummer = 2;
        shown.shownAs = Loaded::withStatus(0);
        TwoWheelerSale::save(b, shown, this->bikeA1(), std::nullopt);
        std::thread a([&] {
            Database other(this->settings);
            pid = backendPid(other);
            DocumentMoves::deleteOrder(other, 5014, Loaded::withStatus(0));
            done = true;
        });
        untilWaiting(b, pid, done);
        tx.commit();
        a.join();
    }
    EXPECT_EQ(this->documentRows(5014), 0);
    EXPECT_EQ(this->stock(), (QList<int>{10, 4, 1, 1}));
}

// Two workstations add lines to one open order: the second one's line takes the number after the
// first one's, not the one its own counter still holds, and the header sums both.
TYPED_TEST(SalesDocumentsTest, ALineAddedOnAnotherWorkstationMovesTheNextLineNumberOn)
{
    Database b(this->settings);
    this->openOrder(5013);
    BikeLineOwner shown(b, 5013);
    shown.volgNummer = 2;
    shown.shownAs = Loaded::withStatus(0);
    this->save(5013, this->line(LineKind::Labour, 3, 10)); // the other workstation's line
    PromptRecorder prompts;
    EXPECT_EQ(LineDialogSupport::saveLine(b, shown, this->line(LineKind::Labour, 0, 20), true),
              LineDialogSupport::Outcome::Written);
    EXPECT_EQ(shown.volgNummer, 4);
    EXPECT_EQ(this->value("RGLWERKP", "Prys", "VolgNr", 4).toDouble(), 20);
    EXPECT_DOUBLE_EQ(this->header(5013, "Bedrag").toDouble(), 75);
}
