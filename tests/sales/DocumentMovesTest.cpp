#include "SalesFixture.h"

#include "platform/db/RowWriter.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"
#include "stock/StockMutations.h"
#include "stock/TwoWheelerStock.h"
#include "support/UncommittedChange.h"

#include <QSet>
#include <functional>
#include <thread>

using namespace DocumentMoves;

template <class Engine> class DocumentMovesTest : public SalesTest<Engine>
{
protected:
    // An order with a line in every line table and a payment row.
    void order(int number)
    {
        this->save(number, this->line(LineKind::TwoWheeler, 1, 1000, 50));
        this->save(number, this->line(LineKind::Part, 2, 20));
        this->save(number, this->line(LineKind::Labour, 3, 30));
        pay(number, 100);
    }
    void pay(int number, double amount)
    {
        RowWriter::insert(this->database(), SalesTables::Payments,
                          {{"FactuurNr", number},
                           {"Bedrag", amount},
                           {"Betaalwijze", "Pin"},
                           {"Datum", QDate(2026, 3, 2)}});
    }
    // Fails the statement that writes the table: a failure half-way through a step.
    void failWritesOf(const QString &table)
    {
        this->database().setStatementObserver([table](const QString &sql, const QVariantList &) {
            if ((sql.startsWith(QLatin1String("UPDATE")) || sql.startsWith(QLatin1String("INSERT"))) &&
                sql.contains(Database::quoteIdentifier(table)))
                throw DatabaseError(QStringLiteral("disk I/O error"));
        });
    }
};
TYPED_TEST_SUITE(DocumentMovesTest, Engines, EngineNames);

TYPED_TEST(DocumentMovesTest, ReKeyingMovesTheWholeOrderOntoItsInvoiceNumber)
{
    Database &db = this->database();
    this->order(500);
    db.exec("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Voorraad\", \"VoorraadMuteren\") VALUES "
            "('BAND', 'VDB', 5, 1)");
    StockMutations::PartLine part;
    part.artikelCode = "BAND";
    part.levKey = "VDB";
    part.documentNumber = 500;
    part.lineNumber = 2;
    part.quantity = 1;
    ASSERT_TRUE(StockMutations::bookPartLine(db, part));
    const int rows = this->documentRows(500);
    const Result moved = rekeyToInvoice(this->database(), 500, 9000);
    EXPECT_TRUE(moved.ok) << moved.message.toStdString();
    EXPECT_EQ(this->documentRows(500), 0);
    EXPECT_EQ(this->documentRows(9000), rows);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(this->header(9000, "Status").toInt(), 1);
    EXPECT_DOUBLE_EQ(this->header(9000, "Bedrag").toDouble(), 1000);
    EXPECT_EQ(db.select("SELECT \"KassaBonNr\", \"FactuurNr\" FROM \"VoMut\""),
              (QList<SqlRow>{{9000, 9000}}));
}

// An invoice number already carried moves nothing: the notice names the first table holding it.
TYPED_TEST(DocumentMovesTest, ACollisionMovesNothingAndNamesTheFirstTableHoldingTheNumber)
{
    this->order(501);
    const QStringList notices{"Keyfout bij schrijven factuur.db",  "Keyfout bij schrijven factrgl.db",
                              "Keyfout bij schrijven Rgl2Wiel.db", "Keyfout bij schrijven RglOnder.db",
                              "Keyfout bij schrijven RglWerkp.db", "Keyfout bij schrijven Betaal.db"};
    const QStringList tables = SalesNumbers::documentTables();
    // From the last table to the first, each new row makes its table the first found.
    for (int i = tables.size() - 1; i >= 0; --i) {
        FieldValues row{{SalesTables::numberField(tables[i]), 9001}};
        if (this->database().tableDef(tables[i])->field("VolgNr"))
            row.append({"VolgNr", 7});
        RowWriter::insert(this->database(), tables[i], row);
        const Result moved = rekeyToInvoice(this->database(), 501, 9001);
        EXPECT_FALSE(moved.ok);
        EXPECT_EQ(moved.message, notices[i]);
        EXPECT_EQ(this->documentRows(501), 8);
        EXPECT_EQ(this->header(501, "Status").toInt(), 0);
    }
}

TYPED_TEST(DocumentMovesTest, AFailureHalfWayLeavesTheOrderWhereItWas)
{
    this->order(502);
    this->failWritesOf(QStringLiteral("VoMut")); // the last step: every table moved before it comes back
    EXPECT_THROW(rekeyToInvoice(this->database(), 502, 9002), DatabaseError);
    this->database().setStatementObserver({});
    EXPECT_EQ(this->documentRows(502), 8);
    EXPECT_EQ(this->documentRows(9002), 0);
    EXPECT_EQ(this->header(502, "Status").toInt(), 0);
}

// Only an open, unposted order is re-keyed; anything else is refused and nothing moves.
TYPED_TEST(DocumentMovesTest, ReKeyingRefusesWhatIsNotAnOpenUnpostedOrder)
{
    Database &db = this->database();
    this->order(503); // an invoice already
    db.exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 503");
    this->order(504); // an open order whose booking rows were posted
    this->post(504, "j");
    this->pay(505, 40); // a payment row without a document
    const QList<QPair<int, QString>> cases{
        {503, AlreadyInvoicedMessage}, {504, SalesDocuments::PostedMessage}, {505, NoHeaderMessage}};
    for (const auto &[number, message] : cases) {
        SCOPED_TRACE(number);
        const int rows = this->documentRows(number);
        try {
            rekeyToInvoice(db, number, 9003);
            ADD_FAILURE() << "re-keyed";
        } catch (const DocumentRefused &e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_EQ(this->documentRows(number), rows);
        EXPECT_EQ(this->documentRows(9003), 0);
    }
}

// The worked example of an invoice: a new bike of 1000,00 with 50,00 discount, a trade-in of
// 200,00, a part of 20,00, labour of 30,00 and 100,00 paid; Bedrag 800,00.
TYPED_TEST(DocumentMovesTest, ACreditNegatesEveryAmountAndUndoesTheStockTheSaleBooked)
{
    Database &db = this->database();
    this->addArticle("GZ-ORANGE", "GAZ", 4); // specimen 3 was sold
    this->addArticle("1", "INR", 1);         // the trade-in and its bike
    this->addSpecimen("1", "INR", 1, "FR-IN");
    this->save(600, this->bike(1, 1000, "Nieuw", "GZ-ORANGE", "GAZ", 3, "FR-SOLD", 50));
    this->save(600, this->bike(2, -200, "Inruil", "1", "INR", 1, "FR-IN"));
    this->save(600, this->line(LineKind::Part, 3, 20));
    this->save(600, this->line(LineKind::Labour, 4, 30));
    this->pay(600, 100);
    ASSERT_TRUE(rekeyToInvoice(db, 600, 610).ok);
    ASSERT_DOUBLE_EQ(this->header(610, "Bedrag").toDouble(), 800);
    takeNextNumber(db, SystemCounters::Invoice);
    ASSERT_TRUE(setCounterIfUnchanged(db, SystemCounters::Invoice, 1, 610));
    this->post(610);

    const QDate today(2026, 4, 1);
    const int credit = makeCreditInvoice(db, 610, today);
    EXPECT_EQ(credit, 611);
    EXPECT_DOUBLE_EQ(this->header(credit, "Bedrag").toDouble(), -800);
    EXPECT_DOUBLE_EQ(this->header(credit, "Korting_Tweewielers").toDouble(), -50);
    EXPECT_EQ(this->header(credit, "GecrediteerdeFactuur").toInt(), 610);
    EXPECT_EQ(this->header(credit, "Status").toInt(), 1);
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("d"), this->header(credit, "Datum")).toDate(), today);
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("d"), this->header(credit, "Afleverdatum")).toDate(), today);
    EXPECT_EQ(
        db.select(
            "SELECT \"VolgNr\", \"Prijs\", \"Korting\", \"Boeking\" FROM \"FACTRGL\" WHERE \"VerkoopNr\" = ? "
            "ORDER BY \"VolgNr\"",
            {credit}),
        (QList<SqlRow>{
            {1, -1000.0, -50.0, "N"}, {2, 200.0, 0.0, "N"}, {3, -20.0, 0.0, "N"}, {4, -30.0, 0.0, "N"}}));
    EXPECT_EQ(
        db.select("SELECT \"Prys\", \"InkoopPrys\", \"Verzekering\", \"Polisnummer\", \"Dekkingscode\" FROM "
                  "\"RGL2WIEL\" WHERE \"FactuurNr\" = ? ORDER BY \"VolgNr\"",
                  {credit}),
        (QList<SqlRow>{{-1000.0, -500.0, "N", "", ""}, {200.0, 0.0, "N", "", ""}}));
    EXPECT_DOUBLE_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", credit).toDouble(), -100);
    EXPECT_DOUBLE_EQ(this->value("RGLWERKP", "Prys", "FactuurNr", credit).toDouble(), -30);
    EXPECT_DOUBLE_EQ(totals(db, credit).amount().toDouble(), -800);
    EXPECT_EQ(this->documentRows(610), this->documentRows(credit)); // the invoice itself stays
    EXPECT_TRUE(isPosted(db, 610));

    EXPECT_EQ(this->aantal("GZ-ORANGE", "GAZ").toInt(), 5);
    EXPECT_EQ(this->specimen("GZ-ORANGE", "GAZ", 3), (QStringList{"FR-SOLD", "N"}));
    EXPECT_EQ(this->aantal("1", "INR").toInt(), 0);
    EXPECT_TRUE(this->specimen("1", "INR", 1).isEmpty());

    // Once credited, neither the invoice nor its credit is credited again, and no number is used.
    for (const auto &[number, message] : QList<QPair<int, QString>>{
             {610, AlreadyCreditedMessage}, {credit, CreditOfCreditMessage}, {600, NoInvoiceMessage}}) {
        try {
            makeCreditInvoice(db, number, today);
            ADD_FAILURE() << number;
        } catch (const DocumentRefused &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    EXPECT_EQ(currentCounter(db, SystemCounters::Invoice), credit);
}

// Stock follows the line's kind, not its price's sign, and books back also without a specimen.
TYPED_TEST(DocumentMovesTest, TheCreditsStockCasesFollowTheKindOfEachLine)
{
    Database &db = this->database();
    this->addArticle("NOSPEC", "BAT", -1); // sold without a chosen bike
    this->addArticle("TAKEN", "SPA", 1);   // its specimen number was given again meanwhile
    this->addSpecimen("TAKEN", "SPA", 2);
    this->addArticle("7", "INR", 1); // a trade-in allowed at 0,00
    this->addSpecimen("7", "INR", 1, "FR-ZERO");
    this->save(620, this->bike(1, 799, "Nieuw", "NOSPEC", "BAT", 0, ""));
    this->save(620, this->bike(2, 1500, "Gebruikt", "GONE", "CUB", 4, "FR-GONE"));
    this->save(620, this->bike(3, 650, "Nw", "TAKEN", "SPA", 2, "FR-TAKEN"));
    this->save(620, this->bike(4, 0, "Inr", "7", "INR", 1, "FR-ZERO"));
    this->save(620, this->bike(5, 50, "Nieuw", "", "", 0, "")); // typed freely: no article
    db.exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 620");

    makeCreditInvoice(db, 620);
    EXPECT_EQ(this->aantal("NOSPEC", "BAT").toInt(), 0);
    EXPECT_EQ(
        db.select("SELECT \"Aantal\", \"Verkoopprys\", \"GroepNr\", \"Artikelsoort\" FROM \"2WIELERS\" WHERE "
                  "\"ArtikelNr\" = 'GONE'"),
        (QList<SqlRow>{{1, 1500.0, 1, "Gebruikt"}}));
    EXPECT_EQ(this->specimen("GONE", "CUB", 4), (QStringList{"FR-GONE", "N"}));
    EXPECT_EQ(this->aantal("TAKEN", "SPA").toInt(), 2);
    EXPECT_EQ(this->specimen("TAKEN", "SPA", 2), (QStringList{"ANDER", "J"}));
    EXPECT_EQ(this->specimen("TAKEN", "SPA", 3), (QStringList{"FR-TAKEN", "N"}));
    EXPECT_EQ(this->aantal("7", "INR").toInt(), 0);
    EXPECT_TRUE(this->specimen("7", "INR", 1).isEmpty());
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"2WIELERS\"").toInt(), 4);
}

TYPED_TEST(DocumentMovesTest, AFailingCreditLeavesNothingBehind)
{
    Database &db = this->database();
    this->addArticle("GZ", "GAZ", 0);
    this->save(630, this->bike(1, 1000, "Nieuw", "GZ", "GAZ", 1, "FR"));
    this->pay(630, 1000);
    db.exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 630");
    const auto counter = currentCounter(db, SystemCounters::Invoice);
    this->failWritesOf(SalesTables::Payments); // the last table copied
    EXPECT_THROW(makeCreditInvoice(db, 630), DatabaseError);
    db.setStatementObserver({});
    EXPECT_EQ(this->aantal("GZ", "GAZ").toInt(), 0);
    EXPECT_TRUE(this->specimen("GZ", "GAZ", 1).isEmpty());
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\"").toInt(), 1);
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"RGL2WIEL\"").toInt(), 1);
    EXPECT_EQ(currentCounter(db, SystemCounters::Invoice), counter);
    EXPECT_NO_THROW(makeCreditInvoice(db, 630)); // and the invoice can still be credited
}

// Deleting an order puts its bikes back (only "Inruil", "Inr" and "In" are trade-ins) and leaves
// nothing of the document; a specimen number taken meanwhile moves on to the next free one.
TYPED_TEST(DocumentMovesTest, DeletingAnOrderPutsItsBikesBackAndRemovesTheDocument)
{
    Database &db = this->database();
    this->addArticle("GZ", "GAZ", 0);
    this->addArticle("3", "INR", 1);
    this->addSpecimen("3", "INR", 1, "FR-IN");
    this->addArticle("TAKEN", "SPA", 0);
    this->addSpecimen("TAKEN", "SPA", 5);
    this->save(640, this->bike(1, 1000, "Nieuw", "GZ", "GAZ", 2, "FR-GZ"));
    this->save(640, this->bike(2, -150, "Inr", "3", "INR", 1, "FR-IN"));
    this->save(640, this->bike(3, 500, "Nieuw", "TAKEN", "SPA", 5, "FR-T"));
    this->save(640, this->line(LineKind::Part, 4, 20));
    this->pay(640, 10);
    deleteOrder(db, 640);
    EXPECT_EQ(this->documentRows(640), 0);
    EXPECT_EQ(this->aantal("GZ", "GAZ").toInt(), 1);
    EXPECT_EQ(this->specimen("GZ", "GAZ", 2), (QStringList{"FR-GZ", "N"}));
    EXPECT_EQ(this->aantal("3", "INR").toInt(), 0);
    EXPECT_TRUE(this->specimen("3", "INR", 1).isEmpty());
    EXPECT_EQ(this->aantal("TAKEN", "SPA").toInt(), 1);
    EXPECT_EQ(this->specimen("TAKEN", "SPA", 5), (QStringList{"ANDER", "J"}));
    EXPECT_EQ(this->specimen("TAKEN", "SPA", 6), (QStringList{"FR-T", "N"}));

    this->save(641, this->line(LineKind::Part, 1, 20));
    db.exec("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 641");
    EXPECT_THROW(deleteOrder(db, 641), DocumentRefused);
    db.exec("UPDATE \"FACTUUR\" SET \"Status\" = 0 WHERE \"Nummer\" = 641");
    this->post(641, "j");
    EXPECT_THROW(deleteOrder(db, 641), DocumentRefused);
    EXPECT_EQ(this->documentRows(641), 3);
}

// A bike that cannot go back, and a trade-in sold meanwhile, leave every row and count as it was.
TYPED_TEST(DocumentMovesTest, AnOrderDeleteThatCannotUndoItsStockDeletesNothing)
{
    Database &db = this->database();
    this->addArticle("GZ", "GAZ", 0);
    this->addArticle("7", "INR", 1);
    this->addSpecimen("7", "INR", 1);
    this->save(650, this->bike(1, 1000, "Nieuw", "GZ", "GAZ", 2, "FR-GZ"));
    this->save(650, this->bike(2, -150, "Inruil", "7", "INR", 1, "FR-IN"));
    this->failWritesOf(QStringLiteral("SPECIFIC"));
    try {
        deleteOrder(db, 650);
        ADD_FAILURE() << "the delete went through";
    } catch (const DocumentRefused &refused) {
        EXPECT_EQ(refused.message(), RestoreFailedMessage);
    }
    db.setStatementObserver({});
    EXPECT_EQ(this->documentRows(650), 5);
    EXPECT_EQ(this->aantal("GZ", "GAZ").toInt(), 0);
    EXPECT_EQ(this->aantal("7", "INR").toInt(), 1);

    // The trade-in bike sold on another order: the delete is refused.
    db.exec("DELETE FROM \"SPECIFIC\"");
    db.exec("UPDATE \"2WIELERS\" SET \"Aantal\" = 0 WHERE \"LevKey\" = 'INR'");
    this->save(651, this->bike(1, 300, "Gebruikt", "7", "inr", 1, "FR-IN"));
    try {
        deleteOrder(db, 650);
        ADD_FAILURE() << "the delete went through";
    } catch (const DocumentRefused &refused) {
        EXPECT_EQ(refused.message(), SoldTradeInMessage);
    }
    EXPECT_EQ(this->documentRows(650), 5);
    EXPECT_EQ(this->aantal("7", "INR").toInt(), 0);
    EXPECT_TRUE(this->specimen("GZ", "GAZ", 2).isEmpty());
}

// A sold bike goes back while another workstation books a bike in under its article and has not
// committed: the delete waits for the article and gives the bike the next free number, instead of
// failing on the number the other one took.
TYPED_TEST(DocumentMovesTest, AnOrderDeleteGivesItsBikeANumberAnotherWorkstationIsNotTaking)
{
    Database &db = this->database();
    this->addArticle("GZ", "GAZ", 1);
    this->addSpecimen("GZ", "GAZ", 1);
    this->save(660, this->bike(1, 1000, "Nieuw", "GZ", "GAZ", 2, "FR-GZ"));
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &other) {
            // A delivery: the article's Aantal (its row lock), then the bike under the next number.
            other.exec("UPDATE \"2WIELERS\" SET \"Aantal\" = \"Aantal\" + 1 WHERE \"ArtikelNr\" = 'GZ'");
            const int specNr = nextSpecimenNumber(other, "GZ", "GAZ");
            other.exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Afdruk\") "
                       "VALUES ('GZ', 'GAZ', ?, 'NIEUW', 'N')",
                       {specNr});
        },
        [&] { deleteOrder(db, 660); });
    EXPECT_EQ(this->documentRows(660), 0);
    EXPECT_EQ(this->aantal("GZ", "GAZ").toInt(), 3);
    EXPECT_EQ(this->specimen("GZ", "GAZ", 2), (QStringList{"NIEUW", "N"}));
    EXPECT_EQ(this->specimen("GZ", "GAZ", 3), (QStringList{"FR-GZ", "N"}));
}

// Stock of two articles given back while a settlement books both, in key order: each step takes
// the articles in that order too, so the two wait for each other and neither is broken off as a
// deadlock (PostgreSQL; SQLite holds the whole database).
TYPED_TEST(DocumentMovesTest, StepsThatMoveTwoArticlesTakeThemInKeyOrder)
{
    Database &db = this->database();
    for (const char *code : {"A1", "A2"})
        db.exec("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Voorraad\", \"VoorraadMuteren\") "
                "VALUES (?, 'GAZ', 10, 1)",
                {code});
    const auto part = [&](int sequence, const char *code) {
        Line l = this->line(LineKind::Part, sequence, 20);
        l.fields += FieldValues{{"ArtikelNr", code}, {"LevKey", "GAZ"}};
        return l;
    };
    // The order's lines and the changed line name the higher key first.
    this->save(670, part(1, "A2"));
    this->save(670, part(2, "A1"));
    StockMutations::PartLine before, after;
    before.artikelCode = "A2";
    after.artikelCode = "A1";
    before.levKey = after.levKey = "GAZ";
    before.documentNumber = after.documentNumber = 671;
    before.quantity = after.quantity = 1;
    const struct {
        const char *name;
        std::function<void()> step;
    } steps[] = {{"order delete", [&] { deleteOrder(db, 670); }},
                 {"line to another article", [&] { StockMutations::bookPartLineChange(db, before, after); }}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const auto sell = [](const char *code) {
            return [code](Database &till) {
                till.exec("UPDATE \"ARTIKEL\" SET \"Voorraad\" = \"Voorraad\" - 1 WHERE \"Code\" = ?", {code});
            };
        };
        EXPECT_NO_THROW(whileAnotherWorkstationHoldsItsChange(this->settings, sell("A1"), step.step, sell("A2")));
    }
    EXPECT_EQ(this->documentRows(670), 0);
    // Each given back once by the delete and sold twice; the change gave A2 back and took A1.
    EXPECT_EQ(db.selectValue("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'A1'").toInt(), 10 + 1 - 2 - 1);
    EXPECT_EQ(db.selectValue("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'A2'").toInt(), 10 + 1 - 2 + 1);
}

// A document sells a bike of B1 and then one of A1; another workstation takes A1 and then B1, the
// key order every step that locks several articles keeps. The credit and the order delete wait for it
// with nothing held, so the other's second lock is not left waiting on them (until its lock wait, or
// the server's deadlock check, breaks one off), and both bikes come back.
TYPED_TEST(DocumentMovesTest, ACreditAndAnOrderDeleteTakeTheirBikeArticlesInKeyOrder)
{
    if (!TypeParam::postgres) // SQLite's write transactions never wait for each other in a circle
        return;
    Database &db = this->database();
    const auto lockArticle = [](const char *artikelNr) {
        return [artikelNr](Database &other) {
            other.select("SELECT 1 FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ? FOR UPDATE", {artikelNr});
        };
    };
    struct Case {
        const char *step;
        int number, status;
        std::function<void(int)> run;
    };
    const QList<Case> cases{
        {"credit", 61, 1, [&](int number) { makeCreditInvoice(db, number); }},
        {"order delete", 62, 0, [&](int number) { deleteOrder(db, number); }},
    };
    this->addArticle(QStringLiteral("A1"), QStringLiteral("GAZ"), 0);
    this->addArticle(QStringLiteral("B1"), QStringLiteral("GAZ"), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        this->save(c.number, this->bike(1, 500, "Nieuw", "B1", "GAZ", 0, "FB"));
        this->save(c.number, this->bike(2, 500, "Nieuw", "A1", "GAZ", 0, "FA"));
        db.exec("UPDATE \"FACTUUR\" SET \"Status\" = ? WHERE \"Nummer\" = ?", {c.status, c.number});
        const int before = this->aantal("A1", "GAZ").toInt();
        whileAnotherWorkstationHoldsItsChange(
            this->settings,
            [&](Database &other) {
                other.exec("SET LOCAL lock_timeout = '300ms'");
                lockArticle("A1")(other);
            },
            [&] { c.run(c.number); }, lockArticle("B1"));
        EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), before + 1);
        EXPECT_EQ(this->aantal("B1", "GAZ").toInt(), before + 1);
    }
}

// Two workstations open orders, invoice them and credit them, both counters starting together so
// that every number is wanted by both: no two documents ever share a number.
TYPED_TEST(DocumentMovesTest, TwoWorkstationsNeverShareADocumentNumber)
{
    constexpr int perWorkstation = 12;
    auto work = [this](QList<int> *invoices) {
        Database own(this->settings);
        for (int i = 0; i < perWorkstation; ++i) {
            int number = SalesNumbers::takeOrderNumber(own);
            {
                Transaction tx(own);
                number = confirmNewOrderNumber(own, number);
                insertLine(own, number, this->line(LineKind::Part, 1, 10 + i));
                rewriteHeader(own, number, this->context());
                tx.commit();
            }
            const int invoice = SalesNumbers::takeInvoiceNumber(own);
            if (rekeyToInvoice(own, number, invoice).ok) {
                invoices->append(invoice);
                if (i % 3 == 0)
                    invoices->append(makeCreditInvoice(own, invoice));
            }
        }
    };
    QList<int> first, second;
    std::thread a(work, &first);
    std::thread b(work, &second);
    a.join();
    b.join();

    Database &db = this->database();
    // Every document is whole: one header, one booking row and one line each.
    EXPECT_EQ(
        db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\"").toInt(),
        2 * perWorkstation +
            db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\" WHERE \"GecrediteerdeFactuur\" <> 0").toInt());
    EXPECT_EQ(
        db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\" f WHERE (SELECT COUNT(*) FROM \"FACTRGL\" b WHERE "
                       "b.\"VerkoopNr\" = f.\"Nummer\") <> 1 OR (SELECT COUNT(*) FROM \"RGLONDER\" l WHERE "
                       "l.\"FactuurNr\" = f.\"Nummer\") <> 1")
            .toInt(),
        0);
    QSet<int> all;
    for (int n : first + second)
        all.insert(n);
    EXPECT_EQ(all.size(), first.size() + second.size());
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"FACTRGL\"").toInt(),
              db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\"").toInt());
}
