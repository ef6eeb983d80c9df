#include "sales/TwoWheelerSale.h"

#include "BikeLineOwner.h"
#include "SalesFixture.h"
#include "sales/DocumentMoves.h"
#include "stock/PurchaseOrders.h"
#include "stock/TwoWheelerStock.h"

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
        TwoWheelerSale::save(this->database(), owner, line, std::nullopt);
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
    deleteBike(db, "INR", saved.tradeInArticle, saved.tradeInSpecNr);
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
             PurchaseOrders::bookDelivery(db, {0, QStringLiteral("GAZ"), a, 2, QDate(2026, 5, 1), Money()});
             return none;
         },
         3, 3},
        {"delivery after more were sold than booked in", -1, 0,
         [&](const QString &a, BikeLineOwner &) {
             PurchaseOrders::bookDelivery(db, {0, QStringLiteral("GAZ"), a, 3, QDate(2026, 5, 1), Money()});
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
