/*
 * Tests how sales move an article's stock and leave a row in the VoMut journal, on each database
 * engine in the Engines list. Part lines and till lines are built by bel() and receipt(), booked,
 * and then compared with the stock in ARTIKEL and the rows in the journal. Stock and journal must
 * change together or not at all, which the tests check for lines that are skipped, changed,
 * reversed or rolled back. The last test covers moving a document's rows to a new number.
 */
#include "stock/StockMutations.h"

#include "platform/db/DbTestSupport.h"
#include "stock/StockModule.h"

#include <QDateTime>
#include <stdexcept>

using StockMutations::PartLine;
using StockMutations::TillLine;

namespace
{

// The 37 seconds are there on purpose: the journal must store 10:42, which a time on the whole
// minute could not show.
const QDateTime SoldAt(QDate(2026, 3, 14), QTime(10, 42, 37));

// The engine is a template parameter, so every test runs once per engine. The base class then
// depends on that parameter, which is why its members are reached through this->.
template <class Engine> class StockMutationsTest : public DbTest<Engine>
{
protected:
    void createTables() override
    {
        // Declared first, because createTable is given only a name and needs the module's
        // definition of that table.
        StockModule::declare();
        database().createTable(QStringLiteral("ARTIKEL"));
        database().createTable(QStringLiteral("VoMut"));
        addArticle("4711", "GAZ", 10, 1);
        addArticle("4711", "SPA", 10, 1); // the same number at another supplier
        addArticle("BEL-01", "HUL", 5, 0); // stock not kept
    }
    Database &database() { return *this->db; }

    // With muteren 1 a sale changes voorraad; with 0 the article exists but its bookings are
    // refused.
    void addArticle(const QString &code, const QString &levKey, int voorraad, int muteren)
    {
        database().exec(QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Voorraad\", \"VoorraadMuteren\") "
                                 "VALUES (?, ?, ?, ?)"),
                  {code, levKey, voorraad, muteren});
    }
    int stock(const QString &code, const QString &levKey)
    {
        return database().selectValue(QStringLiteral("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = ? AND \"LevKey\" = ?"),
                                {code, levKey})
            .toInt();
    }
    int journalRows() { return database().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"VoMut\"")).toInt(); }
    // The journal's rows in the order they were written.
    QList<SqlRow> journal(const QString &columns)
    {
        // Without the ordering a database may return rows in any order, and the tests compare them
        // by position. The column list goes into the SQL as it is, so callers quote the names
        // themselves.
        return database().select(QStringLiteral("SELECT %1 FROM \"VoMut\" ORDER BY \"__row\"").arg(columns));
    }

    static PartLine bel(int quantity = 2, double total = 7.5)
    {
        PartLine line;
        line.artikelCode = QStringLiteral("4711");
        line.levKey = QStringLiteral("GAZ");
        line.documentNumber = 100;
        line.lineNumber = 3;
        line.omschrijving = QStringLiteral("%1xBel").arg(quantity);
        line.quantity = quantity;
        line.unitPrice = 3.75;
        line.lineTotal = total;
        line.btwCode = 2;
        line.hoofdGroep = 2;
        line.groep = 20;
        line.subGroep = 201;
        return line;
    }
    // A till line on SPA's 4711, so a test can book it beside bel() without both touching the same
    // stock. The total stays 7.5 whatever aantal is, which fits only the default of 3 x 2.5.
    static TillLine receipt(double aantal = 3)
    {
        TillLine line;
        line.datum = QDate(2026, 3, 15);
        line.tijd = QTime(16, 5);
        line.artikelCode = QStringLiteral("4711");
        line.levKey = QStringLiteral("SPA");
        line.bonNummer = 870;
        line.bonRegel = 2;
        line.kassaNr = 1;
        line.bediende = 4;
        line.omschrijving = QStringLiteral("Fietsbel");
        line.aantal = aantal;
        line.prijs = 2.5;
        line.totaal = 7.5;
        line.btwCode = 2;
        line.btwBedr = 1.3;
        line.inkoopprijs = 1.1;
        line.hfdGroep = 2;
        line.groep = 20;
        line.subgroep = 201;
        return line;
    }
};

TYPED_TEST_SUITE(StockMutationsTest, Engines, EngineNames);

} // namespace

TYPED_TEST(StockMutationsTest, APartLineLowersTheStockAndWritesTheSaleNegated)
{
    PartLine line = TestFixture::bel(2, 7.5);
    line.artikelCode = QStringLiteral(" 4711 "); // as typed: found trimmed and ignoring case
    line.levKey = QStringLiteral("gaz");
    EXPECT_TRUE(StockMutations::bookPartLine(this->database(), line, SoldAt));
    // 10 - 2 = 8 at GAZ, while the article with the same number at SPA keeps its 10.
    EXPECT_EQ(this->stock("4711", "GAZ"), 8);
    EXPECT_EQ(this->stock("4711", "SPA"), 10);

    const QList<SqlRow> rows = this->journal(
        "\"Datum\", \"Tijd\", \"ArtikelCode\", \"LevKey\", \"Soort\", \"KassaBonNr\", \"KassaBonRegel\", \"KassaNr\", "
        "\"Bediende\", \"Omschrijving\", \"Aantal\", \"Prijs\", \"Totaal\", \"BtwCode\", \"BtwBedr\", \"InkoopPrijs\", "
        "\"HfdGroep\", \"Groep\", \"SubGroep\", \"FactuurNr\", \"FactuurVolgNr\"");
    ASSERT_EQ(rows.size(), 1);
    const SqlRow &r = rows.first();
    // The raw column value is converted by its field type before comparing, so the same check
    // holds on each engine.
    EXPECT_EQ(Database::fromDb(FieldDef::date("Datum"), r[0]).toDate(), QDate(2026, 3, 14));
    EXPECT_EQ(Database::fromDb(FieldDef::time("Tijd"), r[1]).toTime(), QTime(10, 42)); // to the minute
    EXPECT_EQ(r[2].toString(), "4711");
    EXPECT_EQ(r[3].toString(), "GAZ"); // the key as stored
    EXPECT_EQ(r[4].toString(), "Rep.nota ");
    // A part line comes from no till, so the till number and the operator are stored as 0.
    const QList<int> numbers = {r[5].toInt(), r[6].toInt(), r[7].toInt(), r[8].toInt()};
    EXPECT_EQ(numbers, (QList<int>{100, 3, 0, 0}));
    EXPECT_EQ(r[9].toString(), "2xBel");
    const QList<double> amounts = {r[10].toDouble(), r[11].toDouble(), r[12].toDouble(), r[13].toDouble(),
                                   r[14].toDouble(), r[15].toDouble()};
    // Quantity and total change sign, from 2 and 7.5 to -2 and -7.5. The unit price and VAT code
    // are stored as given, and the VAT amount and purchase price stay 0 for a part line.
    EXPECT_EQ(amounts, (QList<double>{-2, 3.75, -7.5, 2, 0, 0}));
    const QList<int> groups = {r[16].toInt(), r[17].toInt(), r[18].toInt(), r[19].toInt(), r[20].toInt()};
    // The last two values repeat the document and line number, 100 and 3, so a part line's row
    // carries them in both pairs of columns.
    EXPECT_EQ(groups, (QList<int>{2, 20, 201, 100, 3}));
}

TYPED_TEST(StockMutationsTest, ATillSaleNegatesQuantityTotalAndVatAsKassa)
{
    EXPECT_TRUE(StockMutations::bookTillLine(this->database(), TestFixture::receipt(3)));
    EXPECT_EQ(this->stock("4711", "SPA"), 7);
    const QList<SqlRow> rows = this->journal(
        "\"Datum\", \"Tijd\", \"LevKey\", \"Soort\", \"KassaBonNr\", \"KassaBonRegel\", \"KassaNr\", \"Bediende\", "
        "\"Omschrijving\", \"Aantal\", \"Prijs\", \"Totaal\", \"BtwBedr\", \"InkoopPrijs\", \"SubGroep\", \"FactuurNr\"");
    ASSERT_EQ(rows.size(), 1);
    const SqlRow &r = rows.first();
    EXPECT_EQ(Database::fromDb(FieldDef::date("Datum"), r[0]).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(Database::fromDb(FieldDef::time("Tijd"), r[1]).toTime(), QTime(16, 5));
    EXPECT_EQ(r[2].toString(), "SPA");
    EXPECT_EQ(r[3].toString(), "Kassa");
    EXPECT_EQ((QList<int>{r[4].toInt(), r[5].toInt(), r[6].toInt(), r[7].toInt()}), (QList<int>{870, 2, 1, 4}));
    EXPECT_EQ(r[8].toString(), "Fietsbel");
    // The VAT amount 1.3 is negated along with quantity and total, while the selling and purchase
    // prices stay positive.
    EXPECT_EQ((QList<double>{r[9].toDouble(), r[10].toDouble(), r[11].toDouble(), r[12].toDouble(), r[13].toDouble()}),
              (QList<double>{-3, 2.5, -7.5, -1.3, 1.1}));
    EXPECT_EQ(r[14].toInt(), 201);
    EXPECT_EQ(r[15].toInt(), 0);
}

TYPED_TEST(StockMutationsTest, LinesThatMoveNoStockChangeAndWriteNothing)
{
    // Three different reasons to refuse a line: the article keeps no stock, the article does not
    // exist, or the line names no article. Booking and reversing must both return false for each.
    PartLine notKept = TestFixture::bel();
    notKept.artikelCode = QStringLiteral("BEL-01");
    notKept.levKey = QStringLiteral("HUL");
    PartLine unknown = TestFixture::bel();
    unknown.artikelCode = QStringLiteral("9999");
    PartLine freeText = TestFixture::bel();
    freeText.artikelCode.clear();
    for (const PartLine &line : {notKept, unknown, freeText}) {
        SCOPED_TRACE(line.artikelCode.toStdString());
        EXPECT_FALSE(StockMutations::bookPartLine(this->database(), line, SoldAt));
        EXPECT_FALSE(StockMutations::reversePartLine(this->database(), line, SoldAt));
    }

    TillLine tillNotKept = TestFixture::receipt();
    tillNotKept.artikelCode = QStringLiteral("BEL-01");
    tillNotKept.levKey = QStringLiteral("HUL");
    TillLine payingAnInvoice = TestFixture::receipt();
    // An invoice number alone is enough to refuse the line, although its article does keep stock.
    payingAnInvoice.factuurNr = 5001;
    TillLine otherCase = TestFixture::receipt(); // the till finds its article exactly
    otherCase.levKey = QStringLiteral("spa");
    for (const TillLine &line : {tillNotKept, payingAnInvoice, otherCase})
        EXPECT_FALSE(StockMutations::bookTillLine(this->database(), line));

    // A false result is not enough: these checks show that the refused calls left neither a
    // journal row nor a changed stock.
    EXPECT_EQ(this->journalRows(), 0);
    EXPECT_EQ(this->stock("BEL-01", "HUL"), 5);
    EXPECT_EQ(this->stock("4711", "GAZ"), 10);
    EXPECT_EQ(this->stock("4711", "SPA"), 10);
}

TYPED_TEST(StockMutationsTest, AReverseRestoresTheStockAndAChangeBooksTheDifference)
{
    Database &db = this->database();
    const PartLine sold = TestFixture::bel(2, 7.5);
    StockMutations::bookPartLine(db, sold, SoldAt);

    PartLine more = sold; // 2 becomes 5
    more.quantity = 5;
    more.lineTotal = 18.75;
    more.omschrijving = QStringLiteral("5xBel");
    // The result is the number of journal rows written. Going from 2 to 5 books only the
    // difference, one row of -3 with total -(18.75 - 7.5) = -11.25, and the stock goes from 8 to
    // 5.
    EXPECT_EQ(StockMutations::bookPartLineChange(db, sold, more, SoldAt), 1);
    EXPECT_EQ(this->stock("4711", "GAZ"), 5);
    EXPECT_EQ(StockMutations::bookPartLineChange(db, more, more, SoldAt), 0); // nothing changed

    PartLine otherSupplier = more; // the line now names the article of the other supplier
    otherSupplier.levKey = QStringLiteral("SPA");
    // A different article cannot be booked as a difference. The old line is reversed and the new
    // one booked, two rows in all: GAZ gets its 5 back and returns to 10, SPA drops from 10 to 5.
    EXPECT_EQ(StockMutations::bookPartLineChange(db, more, otherSupplier, SoldAt), 2);
    EXPECT_EQ(this->stock("4711", "GAZ"), 10);
    EXPECT_EQ(this->stock("4711", "SPA"), 5);

    EXPECT_TRUE(StockMutations::reversePartLine(db, otherSupplier, SoldAt)); // the line deleted
    EXPECT_EQ(this->stock("4711", "SPA"), 10);

    const QList<SqlRow> rows = this->journal("\"LevKey\", \"Soort\", \"Aantal\", \"Totaal\", \"Omschrijving\"");
    QStringList shown;
    // The stored kind "Rep.nota " ends in a space, which is trimmed here to keep the expected text
    // readable.
    for (const SqlRow &r : rows)
        shown << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r[0].toString(), r[1].toString().trimmed(), r[2].toString(), r[3].toString(), r[4].toString());
    EXPECT_EQ(shown, (QStringList{"GAZ Rep.nota -2 -7.5 2xBel", "GAZ Rep.nota -3 -11.25 5xBel",
                                  "GAZ Rep.nota 5 18.75 5xBel", "SPA Rep.nota -5 -18.75 5xBel",
                                  "SPA Rep.nota 5 18.75 5xBel"}));
}

TYPED_TEST(StockMutationsTest, TheCallersRollbackTakesStockAndRowAlike)
{
    Database &db = this->database();
    try {
        // The exception leaves the block without a commit, so the transaction's destructor rolls
        // back. Both bookings must have joined this transaction; had either committed by itself,
        // its stock and row would survive.
        Transaction sale(db);
        StockMutations::bookPartLine(db, TestFixture::bel(), SoldAt);
        StockMutations::bookTillLine(db, TestFixture::receipt());
        throw std::runtime_error("the invoice row could not be written");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(this->stock("4711", "GAZ"), 10);
    EXPECT_EQ(this->stock("4711", "SPA"), 10);
    EXPECT_EQ(this->journalRows(), 0);

    // A journal that cannot take the row leaves the stock as it was, also without a caller's transaction.
    db.dropTable(QStringLiteral("VoMut"));
    // With the journal table gone the insert fails, and the lowered stock must be undone with it.
    // There is no outer transaction here, so bookPartLine has to provide that unity itself.
    EXPECT_THROW(StockMutations::bookPartLine(db, TestFixture::bel(), SoldAt), DatabaseError);
    EXPECT_EQ(this->stock("4711", "GAZ"), 10);
}

TYPED_TEST(StockMutationsTest, ReKeyingMovesOnlyThatDocumentsPartLineRows)
{
    Database &db = this->database();
    PartLine order = TestFixture::bel();
    StockMutations::bookPartLine(db, order, SoldAt);
    order.lineNumber = 4;
    StockMutations::bookPartLine(db, order, SoldAt);
    PartLine otherOrder = TestFixture::bel();
    otherOrder.documentNumber = 101;
    StockMutations::bookPartLine(db, otherOrder, SoldAt);
    TillLine till = TestFixture::receipt();
    till.bonNummer = 100; // a receipt that happens to carry the order's number
    StockMutations::bookTillLine(db, till);

    {
        Transaction invoicing(db);
        // Both number pairs of the matching part lines become 5001, and the line numbers 3 and 4
        // stay. The receipt keeps 100/2 because its kind is "Kassa", so matching on the number
        // alone would wrongly take it along.
        StockMutations::rekeyDocument(db, 100, 5001);
        invoicing.commit();
    }
    const QList<SqlRow> rows = this->journal("\"Soort\", \"KassaBonNr\", \"KassaBonRegel\", \"FactuurNr\", \"FactuurVolgNr\"");
    QStringList shown;
    for (const SqlRow &r : rows)
        shown << QStringLiteral("%1 %2/%3 %4/%5")
                     .arg(r[0].toString().trimmed(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString());
    EXPECT_EQ(shown, (QStringList{"Rep.nota 5001/3 5001/3", "Rep.nota 5001/4 5001/4", "Rep.nota 101/3 101/3",
                                  "Kassa 100/2 0/0"}));
}
