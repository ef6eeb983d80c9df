#include "sales/TwoWheelerSale.h"

#include "BikeLineOwner.h"
#include "SalesFixture.h"
#include "stock/TwoWheelerStock.h"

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
    EXPECT_EQ(this->specimen("A1", "GAZ", 2), QStringList({"FR1", "J"})); // 1 is taken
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
