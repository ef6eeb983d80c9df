#include "sales/TwoWheelerSale.h"

#include "BikeLineOwner.h"
#include "SalesFixture.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/LockTimeout.h"
#include "sales/DocumentMoves.h"
#include "stock/PurchaseOrders.h"
#include "stock/TwoWheelerStock.h"
#include "support/OrderedDelivery.h"
#include "support/UncommittedChange.h"

#include <functional>

// The table work of the two-wheeler line on both engines: the number searches and the refusals
// run inside one transaction, where a clash on PostgreSQL must not spoil the rest of it.
template <class Engine> class TwoWheelerSaleTest : public SalesTest<Engine>
{
protected:
    static TwoWheelerSale::SaleLine sale(const QString &kind, double price)
    {
        TwoWheelerSale::SaleLine l;
        l.kind = kind;
        l.brand = QStringLiteral("Gazelle");
        l.group = QStringLiteral("Fietsen");
        l.type = QStringLiteral("Orange");
        l.wielmaat = QStringLiteral("28");
        l.bike.frameNr = QStringLiteral("FR1");
        l.price = Money::fromDouble(price);
        return l;
    }
    // A sale of the article's bike specNr (0: none chosen) under the owner's document.
    void sell(BikeLineOwner &owner, const QString &artikelNr, int specNr)
    {
        TwoWheelerSale::SaleLine line = sale(QStringLiteral("Nieuw"), 999);
        line.levKey = QStringLiteral("GAZ");
        line.artikelNr = artikelNr;
        line.specNr = specNr;
        choose(this->database(), line);
        TwoWheelerSale::save(this->database(), owner, line, std::nullopt);
    }
    // The bike of the line as the dialog reads it when it is chosen.
    static void choose(Database &db, TwoWheelerSale::SaleLine &line)
    {
        if (const std::optional<ShownBike> bike = readBike(db, line.levKey, line.artikelNr, line.specNr)) {
            line.chosenFrameNr = bike->frameNr;
            line.chosenReceived = bike->received;
        }
    }
    void invoice(int number)
    {
        this->database().exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = ?"), {number});
    }
    int bikes(const QString &artikelNr, const QString &levKey)
    {
        return this->database()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
                         {artikelNr, levKey})
            .toInt();
    }
    QVariant lineValue(int number, int sequence, const QString &field)
    {
        return this->database().selectValue(
            QStringLiteral("SELECT %1 FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = ? AND \"VolgNr\" = ?")
                .arg(Database::quoteIdentifier(field)),
            {number, sequence});
    }
};
TYPED_TEST_SUITE(TwoWheelerSaleTest, Engines, EngineNames);

TYPED_TEST(TwoWheelerSaleTest, ATradeInTakesTheSmallestFreeNumber)
{
    Database &db = this->database();
    BikeLineOwner owner(db, 7001);
    for (const char *taken : {"1", "2", "4", "03"})
        this->addArticle(taken, "INR", 1);
    const TwoWheelerSale::Saved saved =
        TwoWheelerSale::save(db, owner, this->sale("Inruil", 500), std::nullopt);
    EXPECT_EQ(saved.tradeInArticle, "3");
    EXPECT_EQ(saved.tradeInSpecNr, 1);
    EXPECT_EQ(this->aantal("3", "INR").toInt(), 1);
    EXPECT_DOUBLE_EQ(this->lineValue(7001, 1, "Prys").toDouble(), -500);
    EXPECT_DOUBLE_EQ(this->header(7001, "Bedrag").toDouble(), -500);
}

TYPED_TEST(TwoWheelerSaleTest, ABikeThatIsGoneRefusesTheSaleWithNothingWritten)
{
    Database &db = this->database();
    BikeLineOwner owner(db, 7002);
    this->addArticle("A1", "GAZ", 1);
    this->addSpecimen("A1", "GAZ", 1);
    TwoWheelerSale::SaleLine line = this->sale("Nieuw", 999);
    line.levKey = QStringLiteral("GAZ");
    line.artikelNr = QStringLiteral("A1");
    line.specNr = 2;
    try {
        TwoWheelerSale::save(db, owner, line, std::nullopt);
        ADD_FAILURE() << "the sale was not refused";
    } catch (const SalesDocuments::DocumentRefused &refused) {
        EXPECT_EQ(refused.message(), TwoWheelerSale::SoldMessage);
    }
    EXPECT_EQ(owner.volgNummer, 0);
    EXPECT_EQ(this->documentRows(7002), 0);
    EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 1);
}

TYPED_TEST(TwoWheelerSaleTest, DeletingPutsTheBikeBackUnderTheNextFreeNumber)
{
    Database &db = this->database();
    BikeLineOwner owner(db, 7003);
    this->addArticle("A1", "GAZ", 2);
    this->addSpecimen("A1", "GAZ", 1);
    TwoWheelerSale::SaleLine line = this->sale("Nieuw", 999);
    line.levKey = QStringLiteral("gaz"); // found without regard to case
    line.artikelNr = QStringLiteral("a1");
    TwoWheelerSale::save(db, owner, line, std::nullopt); // no bike chosen: Aantal alone
    EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 1);

    TwoWheelerSale::remove(db, owner, 1);
    EXPECT_EQ(this->specimen("A1", "GAZ", 2), QStringList({"FR1", "N"})); // 1 is taken
    EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 2);
    EXPECT_EQ(this->documentRows(7003), 0);
}

TYPED_TEST(TwoWheelerSaleTest, ATradeInWhoseBikeWasSoldKeepsItsLine)
{
    Database &db = this->database();
    BikeLineOwner owner(db, 7004);
    const TwoWheelerSale::Saved saved =
        TwoWheelerSale::save(db, owner, this->sale("Inruil", 300), std::nullopt);
    deleteBike(db, "INR", saved.tradeInArticle, *readBike(db, "INR", saved.tradeInArticle, saved.tradeInSpecNr));
    try {
        TwoWheelerSale::remove(db, owner, 1);
        ADD_FAILURE() << "the delete was not refused";
    } catch (const SalesDocuments::DocumentRefused &refused) {
        EXPECT_EQ(refused.message(), TwoWheelerSale::TradeInSoldMessage);
    }
    EXPECT_TRUE(this->lineValue(7004, 1, "VolgNr").isValid());
    EXPECT_EQ(this->aantal(saved.tradeInArticle, "INR").toInt(), 0);
}

// A bike that cannot go back keeps the line: the delete is all or nothing.
TYPED_TEST(TwoWheelerSaleTest, AFailingRestoreRollsTheDeleteBack)
{
    Database &db = this->database();
    BikeLineOwner owner(db, 7005);
    this->addArticle("A1", "GAZ", 1);
    this->addSpecimen("A1", "GAZ", 1);
    TwoWheelerSale::SaleLine line = this->sale("Nieuw", 999);
    line.levKey = QStringLiteral("GAZ");
    line.artikelNr = QStringLiteral("A1");
    line.specNr = 1;
    this->choose(db, line);
    TwoWheelerSale::save(db, owner, line, std::nullopt);
    const int rows = this->documentRows(7005);

    db.setStatementObserver([](const QString &sql, const QVariantList &) {
        if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("\"SPECIFIC\"")))
            throw DatabaseError(QStringLiteral("disk I/O error"));
    });
    EXPECT_THROW(TwoWheelerSale::remove(db, owner, 1), DatabaseError);
    db.setStatementObserver({});
    EXPECT_EQ(this->documentRows(7005), rows);
    EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 0);
    EXPECT_TRUE(this->specimen("A1", "GAZ", 1).isEmpty());
}

// Aantal moves by exactly the bikes a path moves, also when it was off before (a sale without a
// chosen bike), and a bike put back gets a new label.
TYPED_TEST(TwoWheelerSaleTest, EveryPathMovesAantalByTheBikesItMoves)
{
    Database &db = this->database();
    using Key = QPair<QString, QString>;
    struct Case {
        const char *path;
        int aantal, bikes; // the article of the case under GAZ, before
        // Runs the path on the case's article and document; returns the article to look at.
        std::function<Key(const QString &artikelNr, BikeLineOwner &owner)> run;
        int aantalAfter, bikesAfter;
    };
    const Key none;
    const QList<Case> cases{
        {"sale line, chosen bike", 5, 1,
         [&](const QString &a, BikeLineOwner &o) { this->sell(o, a, 1); return none; }, 4, 0},
        {"sale line without a bike, then bike 1", 3, 3,
         [&](const QString &a, BikeLineOwner &o) {
             this->sell(o, a, 0);
             this->sell(o, a, 1);
             return none;
         },
         1, 2},
        {"line delete", 5, 1,
         [&](const QString &a, BikeLineOwner &o) {
             this->sell(o, a, 1);
             TwoWheelerSale::remove(db, o, 1);
             return none;
         },
         5, 1},
        {"order delete", 2, 2,
         [&](const QString &a, BikeLineOwner &o) {
             this->sell(o, a, 1);
             this->sell(o, a, 2);
             DocumentMoves::deleteOrder(db, o.number);
             return none;
         },
         2, 2},
        {"order delete after the article was removed", 1, 1,
         [&](const QString &a, BikeLineOwner &o) {
             this->sell(o, a, 1);
             db.exec(QStringLiteral("DELETE FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ?"), {a});
             DocumentMoves::deleteOrder(db, o.number);
             return none;
         },
         1, 1},
        {"credit", 2, 2,
         [&](const QString &a, BikeLineOwner &o) {
             this->sell(o, a, 1);
             this->invoice(o.number);
             DocumentMoves::makeCreditInvoice(db, o.number);
             return none;
         },
         2, 2},
        {"trade-in line", 0, 0,
         [&](const QString &, BikeLineOwner &o) {
             const auto saved = TwoWheelerSale::save(db, o, this->sale("Inruil", 300), std::nullopt);
             return Key(saved.tradeInArticle, TwoWheelerSale::TradeInKey);
         },
         1, 1},
        {"trade-in line delete", 0, 0,
         [&](const QString &, BikeLineOwner &o) {
             const auto saved = TwoWheelerSale::save(db, o, this->sale("Inruil", 300), std::nullopt);
             TwoWheelerSale::remove(db, o, 1);
             return Key(saved.tradeInArticle, TwoWheelerSale::TradeInKey);
         },
         0, 0},
        {"trade-in order delete", 0, 0,
         [&](const QString &, BikeLineOwner &o) {
             const auto saved = TwoWheelerSale::save(db, o, this->sale("Inruil", 300), std::nullopt);
             DocumentMoves::deleteOrder(db, o.number);
             return Key(saved.tradeInArticle, TwoWheelerSale::TradeInKey);
         },
         0, 0},
        {"trade-in credit", 0, 0,
         [&](const QString &, BikeLineOwner &o) {
             const auto saved = TwoWheelerSale::save(db, o, this->sale("Inruil", 300), std::nullopt);
             this->invoice(o.number);
             DocumentMoves::makeCreditInvoice(db, o.number);
             return Key(saved.tradeInArticle, TwoWheelerSale::TradeInKey);
         },
         0, 0},
        {"delivery", 1, 1,
         [&](const QString &a, BikeLineOwner &) {
             bookOrderedDelivery(db, {0, QStringLiteral("GAZ"), a, 2, QDate(2026, 5, 1), Money()});
             return none;
         },
         3, 3},
        {"delivery after more were sold than booked in", -1, 0,
         [&](const QString &a, BikeLineOwner &) {
             bookOrderedDelivery(db, {0, QStringLiteral("GAZ"), a, 3, QDate(2026, 5, 1), Money()});
             return none;
         },
         2, 2},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString artikelNr = QStringLiteral("A%1").arg(++n);
        BikeLineOwner owner(db, 7100 + n);
        if (c.aantal != 0 || c.bikes != 0)
            this->addArticle(artikelNr, "GAZ", c.aantal);
        for (int specNr = 1; specNr <= c.bikes; ++specNr)
            this->addSpecimen(artikelNr, "GAZ", specNr);
        Key key = c.run(artikelNr, owner);
        if (key == none)
            key = Key(artikelNr, QStringLiteral("GAZ"));
        EXPECT_EQ(this->aantal(key.first, key.second).toInt(), c.aantalAfter);
        EXPECT_EQ(this->bikes(key.first, key.second), c.bikesAfter);
        const QList<SqlRow> labels = db.select(
            QStringLiteral("SELECT \"Afdruk\" FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"FrameNr\" = 'FR1'"),
            {key.first});
        for (const SqlRow &label : labels)
            EXPECT_EQ(label.value(0).toString(), "N");
    }
}

// A trade-in sold on another document cannot leave stock again through a credit of its invoice.
TYPED_TEST(TwoWheelerSaleTest, CreditingAnInvoiceWhoseTradeInWasSoldOnIsRefused)
{
    Database &db = this->database();
    BikeLineOwner first(db, 7201), second(db, 7202);
    const TwoWheelerSale::Saved tradeIn = TwoWheelerSale::save(db, first, this->sale("Inruil", 300), std::nullopt);
    this->invoice(first.number);
    TwoWheelerSale::SaleLine resale = this->sale("Gebruikt", 450);
    resale.levKey = TwoWheelerSale::TradeInKey;
    resale.artikelNr = tradeIn.tradeInArticle;
    resale.specNr = tradeIn.tradeInSpecNr;
    this->choose(db, resale);
    TwoWheelerSale::save(db, second, resale, std::nullopt);
    ASSERT_EQ(this->aantal(tradeIn.tradeInArticle, "INR").toInt(), 0);
    const int documents = db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\"").toInt();
    try {
        DocumentMoves::makeCreditInvoice(db, first.number);
        ADD_FAILURE() << "the credit was made";
    } catch (const SalesDocuments::DocumentRefused &refused) {
        EXPECT_EQ(refused.message(), DocumentMoves::SoldTradeInCreditMessage);
    }
    EXPECT_EQ(this->aantal(tradeIn.tradeInArticle, "INR").toInt(), 0);
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"FACTUUR\"").toInt(), documents);
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"RGL2WIEL\"").toInt(), 2);
}

// Workstation 1 shows bike 3 (frame GZ3); workstation 2 sells it; workstation 3 books a delivery,
// whose bike gets number 3 again. Every road that takes the bike shown by its number finds another
// bike there now: nothing is written, and the delivered bike stays counted.
TYPED_TEST(TwoWheelerSaleTest, ABikeSoldAndBookedInAgainUnderItsNumberIsNotTheBikeShown)
{
    Database &db = this->database();
    struct Case {
        const char *road;
        std::function<void(const ShownBike &)> step; // refuses, or writes nothing
    };
    const QList<Case> cases = {
        {"the sale line",
         [&](const ShownBike &shown) {
             BikeLineOwner owner(db, 7301);
             TwoWheelerSale::SaleLine line = this->sale("Nieuw", 999);
             line.levKey = QStringLiteral("GAZ");
             line.artikelNr = QStringLiteral("A1");
             line.specNr = shown.specNr;
             line.chosenFrameNr = shown.frameNr;
             line.chosenReceived = shown.received;
             try {
                 TwoWheelerSale::save(db, owner, line, std::nullopt);
                 ADD_FAILURE() << "the sale was not refused";
             } catch (const SalesDocuments::DocumentRefused &refused) {
                 EXPECT_EQ(refused.message(), TwoWheelerSale::SoldMessage);
             }
             EXPECT_EQ(owner.volgNummer, 0);
             EXPECT_EQ(this->documentRows(7301), 0);
         }},
        {"the article form's delete", [&](const ShownBike &shown) {
             EXPECT_FALSE(deleteBike(db, "GAZ", "A1", shown));
         }}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        db.exec("DELETE FROM \"SPECIFIC\"");
        db.exec("DELETE FROM \"2WIELERS\"");
        this->addArticle("A1", "GAZ", 3);
        for (int specNr : {1, 2, 3})
            db.exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Datum\", "
                    "\"Afdruk\") VALUES ('A1', 'GAZ', ?, ?, ?, 'N')",
                    {specNr, QStringLiteral("GZ%1").arg(specNr), QDate(2026, 3, specNr)});
        const std::optional<ShownBike> shown = readBike(db, "GAZ", "A1", 3);
        ASSERT_TRUE(shown);
        {
            const std::unique_ptr<Database> second = this->connect();
            ASSERT_TRUE(sellBike(*second, "GAZ", "A1", *readBike(*second, "GAZ", "A1", 3)));
        }
        {
            const std::unique_ptr<Database> third = this->connect();
            bookOrderedDelivery(*third, {0, "GAZ", "A1", 1, QDate(2026, 3, 20), Money::fromDouble(600)});
        }
        c.step(*shown);
        EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 3);
        EXPECT_EQ(this->specimen("A1", "GAZ", 3), QStringList({"~", "N"}));
        EXPECT_EQ(this->bikes("A1", "GAZ"), 3);
    }
}

// A trade-in sold on another document, whose number another bike has since taken (booked in under
// the trade-in's article at another workstation): the line delete, the order delete and the credit
// all refuse, and that other bike stays in stock, counted.
TYPED_TEST(TwoWheelerSaleTest, ATradeInWhoseNumberNowHoldsAnotherBikeLeavesThatBike)
{
    Database &db = this->database();
    struct Case {
        const char *road;
        bool invoiced;
        std::function<void(BikeLineOwner &)> step;
        QString refusal;
    };
    const QList<Case> cases = {
        {"the line delete", false, [&](BikeLineOwner &o) { TwoWheelerSale::remove(db, o, 1); },
         TwoWheelerSale::TradeInSoldMessage},
        {"the order delete", false, [&](BikeLineOwner &o) { DocumentMoves::deleteOrder(db, o.number); },
         DocumentMoves::SoldTradeInMessage},
        {"the credit", true, [&](BikeLineOwner &o) { DocumentMoves::makeCreditInvoice(db, o.number); },
         DocumentMoves::SoldTradeInCreditMessage},
    };
    int number = 7400;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        BikeLineOwner first(db, ++number), second(db, ++number);
        const TwoWheelerSale::Saved tradeIn = TwoWheelerSale::save(db, first, this->sale("Inruil", 300), std::nullopt);
        if (c.invoiced)
            this->invoice(first.number);
        {
            const std::unique_ptr<Database> other = this->connect();
            BikeLineOwner resold(*other, second.number);
            TwoWheelerSale::SaleLine resale = this->sale("Gebruikt", 450);
            resale.levKey = TwoWheelerSale::TradeInKey;
            resale.artikelNr = tradeIn.tradeInArticle;
            resale.specNr = tradeIn.tradeInSpecNr;
            this->choose(*other, resale);
            TwoWheelerSale::save(*other, resold, resale, std::nullopt);
            bookOrderedDelivery(*other, {0, TwoWheelerSale::TradeInKey, tradeIn.tradeInArticle, 1,
                                         QDate(2026, 3, 20), Money::fromDouble(200)});
        }
        ASSERT_EQ(this->specimen(tradeIn.tradeInArticle, "INR", tradeIn.tradeInSpecNr), QStringList({"~", "N"}));
        const int rows = this->documentRows(first.number);
        try {
            c.step(first);
            ADD_FAILURE() << "not refused";
        } catch (const SalesDocuments::DocumentRefused &refused) {
            EXPECT_EQ(refused.message(), c.refusal);
        }
        EXPECT_EQ(this->documentRows(first.number), rows);
        EXPECT_EQ(this->specimen(tradeIn.tradeInArticle, "INR", tradeIn.tradeInSpecNr), QStringList({"~", "N"}));
        EXPECT_EQ(this->aantal(tradeIn.tradeInArticle, "INR").toInt(), 1);
    }
}

// Another workstation takes an article's 2WIELERS row and then one of its bikes, as a delivery and
// the article form's delete do; meanwhile this workstation runs a step on the same article. Every
// step takes the article's row before its bikes too, so it waits for the other and then counts what
// the other did, instead of the server breaking one of the two off as a deadlock (PostgreSQL).
TYPED_TEST(TwoWheelerSaleTest, EveryRoadLocksTheArticleBeforeItsBikes)
{
    Database &db = this->database();
    const QString lockArticle =
        QStringLiteral("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'") + db.forUpdate();
    struct Case {
        const char *name;
        std::function<void(Database &)> other, thenOther;
        std::function<void(BikeLineOwner &)> step;
        int aantal; // afterwards: as many as the bikes in stock
    };
    const QList<Case> cases = {
        // The delivery raises Aantal, then books its bike in under the highest number + 1 (3), the
        // number the deleted line's bike goes back under.
        {"a sale line deleted while a bike is delivered",
         [](Database &o) { o.exec("UPDATE \"2WIELERS\" SET \"Aantal\" = \"Aantal\" + 1 WHERE \"ArtikelNr\" = 'A1'"); },
         [](Database &o) {
             o.exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Afdruk\") "
                    "VALUES ('A1', 'GAZ', 3, '~', 'N')");
         },
         [&](BikeLineOwner &o) { TwoWheelerSale::remove(db, o, 1); }, 4},
        // The article form's delete locks the article, then deletes bike 1; the sale sells that bike.
        {"a bike sold while the article form deletes it",
         [&](Database &o) { o.select(lockArticle); },
         [](Database &o) {
             o.exec("DELETE FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = 'A1' AND \"SpecNr\" = 1");
             o.exec("UPDATE \"2WIELERS\" SET \"Aantal\" = \"Aantal\" - 1 WHERE \"ArtikelNr\" = 'A1'");
         },
         [&](BikeLineOwner &) {
             EXPECT_FALSE(sellBike(db, "GAZ", "A1", ShownBike{1, QStringLiteral("GZ1"), {}}));
         },
         1},
    };
    int number = 7500;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE FROM \"SPECIFIC\"");
        db.exec("DELETE FROM \"2WIELERS\"");
        this->addArticle("A1", "GAZ", 3);
        for (int specNr : {1, 2, 3})
            db.exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\", \"Afdruk\") "
                    "VALUES ('A1', 'GAZ', ?, ?, 'N')",
                    {specNr, QStringLiteral("GZ%1").arg(specNr)});
        BikeLineOwner owner(db, ++number);
        this->sell(owner, "A1", 3); // the line the first case deletes: bikes 1 and 2 left
        whileAnotherWorkstationHoldsItsChange(this->settings, c.other, [&] { c.step(owner); }, c.thenOther);
        EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), c.aantal);
        EXPECT_EQ(this->bikes("A1", "GAZ"), c.aantal);
    }
}

// A conflict the server still reports (rows outside the bike tables' order, here another
// workstation holding the order line, then the article) breaks one step off; that step is run once
// more and books its delivery, as the till's steps are.
TYPED_TEST(TwoWheelerSaleTest, AStepBrokenOffForADeadlockRunsOnceMore)
{
    if (!TypeParam::postgres)
        return; // SQLite's write transactions never wait for each other in a circle
    Database &db = this->database();
    this->addArticle("A1", "GAZ", 0);
    db.exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"ArtikelNr\", \"LevKey\", \"Aantal\", \"Geleverd\", \"Open\") "
            "VALUES (1, 'A1', 'GAZ', 2, 0, 'Ja')");
    PurchaseOrders::Booked booked = PurchaseOrders::Booked::ArticleMissing;
    whileAnotherWorkstationHoldsItsChange(
        this->settings, [](Database &o) { o.exec("UPDATE \"BESTEL\" SET \"Datum\" = NULL WHERE \"Nummer\" = 1"); },
        [&] {
            booked = PurchaseOrders::bookDelivery(db, {1, "GAZ", "A1", 2, QDate(2026, 3, 20), Money::fromDouble(600)});
        },
        [](Database &o) { o.exec("UPDATE \"2WIELERS\" SET \"Minimum\" = 1 WHERE \"ArtikelNr\" = 'A1'"); });
    EXPECT_EQ(booked, PurchaseOrders::Booked::Done);
    EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 2);
    EXPECT_EQ(this->bikes("A1", "GAZ"), 2);
    EXPECT_EQ(db.selectValue("SELECT \"Geleverd\" FROM \"BESTEL\" WHERE \"Nummer\" = 1").toInt(), 2);
}

// A workstation hangs holding a sold bike's article (in the middle of a delivery): the order delete,
// which would put the bike back, waits for it in vain and says so in Dutch, not as a key fault, and
// nothing of the order or the stock has gone.
TYPED_TEST(TwoWheelerSaleTest, AnOrderDeleteThatWaitsInVainForTheBikesArticleSaysSo)
{
    Database &db = this->database();
    this->addArticle("A1", "GAZ", 1);
    this->addSpecimen("A1", "GAZ", 1, "GZ1");
    BikeLineOwner owner(db, 7601);
    this->sell(owner, "A1", 1);
    const int rows = this->documentRows(7601);
    ASSERT_GT(rows, 0);
    ConnectionSettings impatient = this->settings;
    impatient.busyTimeoutMs = 200;
    Database waiting(impatient);
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &o) {
            o.select("SELECT \"Aantal\" FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'A1'" + o.forUpdate());
        },
        [&] {
            try {
                DocumentMoves::deleteOrder(waiting, 7601);
                ADD_FAILURE() << "no wait";
            } catch (const LockTimeout &e) {
                EXPECT_EQ(e.message(), LockTimeout::Message);
            }
        },
        [](Database &) { std::this_thread::sleep_for(std::chrono::milliseconds(1000)); });
    EXPECT_EQ(this->documentRows(7601), rows);
    EXPECT_EQ(this->aantal("A1", "GAZ").toInt(), 0);
    EXPECT_EQ(this->bikes("A1", "GAZ"), 0);
}

// A conflict the server reports while a trade-in's article is being made (another workstation books
// a trade-in under the same number, then waits for this order's header, against the order every road
// keeps) breaks the save off; it runs once more and books its trade-in under the next number.
TYPED_TEST(TwoWheelerSaleTest, ATradeInBrokenOffForADeadlockRunsOnceMore)
{
    if (!TypeParam::postgres)
        return; // SQLite's write transactions never wait for each other in a circle
    Database &db = this->database();
    BikeLineOwner owner(db, 7602);
    ASSERT_EQ(TwoWheelerSale::save(db, owner, this->sale("Inruil", 100), std::nullopt).tradeInArticle, "1");
    TwoWheelerSale::Saved saved;
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &o) {
            o.exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Aantal\", \"Type\") "
                   "VALUES ('2', 'INR', 0, 'Oud')");
        },
        [&] { saved = TwoWheelerSale::save(db, owner, this->sale("Inruil", 300), std::nullopt); },
        [](Database &o) { DocumentLock::lockHeader(o, "FACTUUR", "Nummer", 7602, "Status"); });
    EXPECT_EQ(saved.tradeInArticle, "3");
    EXPECT_EQ(this->aantal("3", "INR").toInt(), 1);
    EXPECT_EQ(this->bikes("3", "INR"), 1);
    EXPECT_EQ(owner.volgNummer, 2);
    EXPECT_EQ(this->rows("RGL2WIEL", "FactuurNr", 7602), 2);
}
