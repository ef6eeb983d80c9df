/*
 * Checks SaleFinishing::commit, which finishes a sales document: it stores the payment and dates
 * and, if asked, moves the order onto a new invoice number. The fixture gives each test an open
 * order 500 and an invoice counter at 9000, and the tests then compare the counter, header,
 * document rows and BETAAL row after a commit. Failures are provoked by a throwing statement
 * observer, a full disk and a second connection that changes the payment. After each of them the
 * stored state must be as it was before the commit.
 */
#include "SalesFixture.h"

#include "platform/db/StorageFaults.h"
#include "support/FullDisk.h"

#include "sales/DocumentMoves.h"
#include "sales/SaleFinishing.h"

using SaleFinishing::Finish;

template <class Engine> class SaleFinishingTest : public SalesTest<Engine>
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        SalesTest<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // The counter holds the last number given out: from 9000 the next invoice is 9001.
        this->database().exec("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\") VALUES (9000, 500)");
        this->save(500, this->line(LineKind::TwoWheeler, 1, 1000, 50));
        this->save(500, this->line(LineKind::Part, 2, 20));
    }
    // The amounts are left at their defaults, so a test that cares about payment sets paid, and
    // paidShown where it matters, itself.
    static Finish invoicing()
    {
        Finish finish;
        finish.documentNumber = 500;
        finish.invoiceNow = true;
        finish.datum = QDate(2026, 12, 1);
        finish.afleverdatum = QDate(2026, 12, 3);
        finish.paymentKind = QStringLiteral("Kontant");
        return finish;
    }
    int invoiceCounter() { return this->database().selectValue("SELECT \"FactuurNr\" FROM \"SYSTEEM\"").toInt(); }
};
TYPED_TEST_SUITE(SaleFinishingTest, Engines, EngineNames);

TYPED_TEST(SaleFinishingTest, InvoicingTakesOneNumberAndMovesTheOrderWithItsPaymentAndDates)
{
    EXPECT_EQ(SaleFinishing::commit(this->database(), this->invoicing()), 9001);
    EXPECT_EQ(this->invoiceCounter(), 9001);
    EXPECT_EQ(this->documentRows(500), 0);
    EXPECT_EQ(this->header(9001, "Status").toInt(), 1);
    EXPECT_EQ(DbValue::fromDb(FieldDef::date("Datum"), this->header(9001, "Datum")).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(this->rows("BETAAL", "FactuurNr", 9001), 1);
    // No amount was set, yet a payment row is still written, holding 0.
    EXPECT_DOUBLE_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 9001).toDouble(), 0.0);

    // Finished as an order confirmation it stays an order; a second finishing rewrites its payment.
    this->save(600, this->line(LineKind::Part, 1, 10));
    Finish order = this->invoicing();
    order.documentNumber = 600;
    order.invoiceNow = false;
    // Each commit replaces the amount, so the single row ends at 7.50 and not 12.50. A return of 0
    // means no invoice number was taken. paidShown stays unset, and the second commit must still
    // pass with 5.00 already stored.
    for (double paid : {5.0, 7.5}) {
        order.paid = Money::fromDouble(paid);
        EXPECT_EQ(SaleFinishing::commit(this->database(), order), 0);
    }
    EXPECT_EQ(this->invoiceCounter(), 9001);
    EXPECT_EQ(this->header(600, "Status").toInt(), 0);
    EXPECT_EQ(this->rows("BETAAL", "FactuurNr", 600), 1);
    EXPECT_DOUBLE_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 600).toDouble(), 7.5);
}

TYPED_TEST(SaleFinishingTest, AFailureAnywhereKeepsNothing)
{
    const int rows = this->documentRows(500);
    // Each round fails at a different table. Order 500 can be reused because the round before must
    // have left everything as it was.
    for (const char *failing : {"BETAAL", "FACTUUR", "RGLONDER"}) {
        this->database().setStatementObserver([failing](const QString &sql, const QVariantList &) {
            // Only writes that name the table fail; a SELECT on it passes, so the commit gets as
            // far as its first UPDATE or INSERT there.
            if ((sql.startsWith(QLatin1String("UPDATE")) || sql.startsWith(QLatin1String("INSERT"))) &&
                sql.contains(Database::quoteIdentifier(QString::fromLatin1(failing))))
                throw DatabaseError(QStringLiteral("disk I/O error"));
        });
        EXPECT_THROW(SaleFinishing::commit(this->database(), this->invoicing()), DatabaseError) << failing;
        // The observer goes before the checks, and no later statement meets the injected error.
        this->database().setStatementObserver({});
        EXPECT_EQ(this->invoiceCounter(), 9000) << failing;
        EXPECT_EQ(this->documentRows(500), rows) << failing;
        EXPECT_EQ(this->rows("BETAAL", "FactuurNr", 500), 0) << failing;
        EXPECT_EQ(this->header(500, "Status").toInt(), 0) << failing;
    }
}

// A full disk under the data folder: the finishing is told in Dutch and keeps nothing; once there is
// room it takes the number it would have taken.
TYPED_TEST(SaleFinishingTest, AFullDiskUnderTheDataFolderKeepsNothingUntilThereIsRoom)
{
    if (this->database().isPostgres())
        GTEST_SKIP() << "the server's disk is the server's own";
    FullDataDisk disk(this->database());
    // This connection works on the small disk, while the fixture's helpers read this->database();
    // that is why the checks below query db directly. Declared after disk, it is also destroyed
    // before it.
    Database db(disk.settings());
    const auto counter = [&] { return db.selectValue("SELECT \"FactuurNr\" FROM \"SYSTEEM\"").toInt(); };
    disk.fill();
    try {
        SaleFinishing::commit(db, this->invoicing());
        ADD_FAILURE() << "finished on a full disk";
    } catch (const DiskFull &e) {
        EXPECT_EQ(e.message(), DiskFull::messageFor(disk.settings().dataFolder));
    }
    // A transaction left open would enclose the checks and the second attempt below.
    EXPECT_EQ(db.transactionDepth(), 0);
    disk.makeRoom();
    EXPECT_EQ(counter(), 9000);
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"BETAAL\"").toInt(), 0);
    EXPECT_EQ(db.selectValue("SELECT \"Status\" FROM \"FACTUUR\" WHERE \"Nummer\" = 500").toInt(), 0);
    // The same connection and the same input succeed now, and 9001 shows that the failed attempt
    // used up no number.
    EXPECT_EQ(SaleFinishing::commit(db, this->invoicing()), 9001);
    EXPECT_EQ(counter(), 9001);
}

// The finishing dialog showed 5,00 paid on an invoice; the till pays 10,00 more on it before the
// dialog commits. The finishing is refused and says what is paid now; the till's payment stays.
TYPED_TEST(SaleFinishingTest, APaymentStoredMeanwhileIsNotOverwritten)
{
    // The order becomes an invoice without being finished, so there is no payment from a commit
    // and the next statement stores one by hand.
    ASSERT_TRUE(DocumentMoves::rekeyToInvoice(this->database(), 500, 9001).ok);
    this->database().exec("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Bedrag\", \"Betaalwijze\") VALUES (9001, 5, 'Pin')");
    Finish reprint = this->invoicing();
    reprint.documentNumber = 9001;
    reprint.invoiceNow = false;
    // These three describe what the dialog knew: an invoice (status 1) with 5.00 paid. The new
    // amount, 8.00, is a total and not an addition.
    reprint.loaded = SalesDocuments::Loaded::withStatus(1);
    reprint.paidShown = Money::fromDouble(5);
    reprint.paid = Money::fromDouble(8);
    // A second connection plays the till, raising the stored amount from 5.00 to 15.00 behind the
    // dialog's back.
    Database till(this->settings);
    till.exec("UPDATE \"BETAAL\" SET \"Bedrag\" = \"Bedrag\" + 10 WHERE \"FactuurNr\" = 9001");
    try {
        SaleFinishing::commit(this->database(), reprint);
        ADD_FAILURE() << "the payment was overwritten";
    } catch (const SalesDocuments::DocumentRefused &refused) {
        EXPECT_EQ(refused.message(), SaleFinishing::PaymentChangedMessage.arg("15,00"));
    }
    EXPECT_DOUBLE_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 9001).toDouble(), 15);
    EXPECT_EQ(SaleFinishing::storedPayment(this->database(), 9001), Money::fromDouble(15));
    // The refusal covers the whole finishing: the dates given with it are not stored either.
    EXPECT_NE(DbValue::fromDb(FieldDef::date("Datum"), this->header(9001, "Datum")).toDate(), QDate(2026, 12, 1));

    // Once paidShown equals the stored 15.00 the same finishing is accepted, and 18.00 replaces
    // the amount instead of being added to it.
    reprint.paidShown = Money::fromDouble(15);
    reprint.paid = Money::fromDouble(18);
    EXPECT_EQ(SaleFinishing::commit(this->database(), reprint), 0);
    EXPECT_DOUBLE_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 9001).toDouble(), 18);
}
