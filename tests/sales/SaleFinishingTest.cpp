#include "SalesFixture.h"

#include "sales/SaleFinishing.h"

using SaleFinishing::Finish;

template <class Engine> class SaleFinishingTest : public SalesTest<Engine>
{
protected:
    void SetUp() override
    {
        SalesTest<Engine>::SetUp();
        this->database().exec("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\") VALUES (9000, 500)");
        this->save(500, this->line(LineKind::TwoWheeler, 1, 1000, 50));
        this->save(500, this->line(LineKind::Part, 2, 20));
    }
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
    EXPECT_DOUBLE_EQ(this->value("BETAAL", "Bedrag", "FactuurNr", 9001).toDouble(), 0.0);

    // Finished as an order confirmation it stays an order; a second finishing rewrites its payment.
    this->save(600, this->line(LineKind::Part, 1, 10));
    Finish order = this->invoicing();
    order.documentNumber = 600;
    order.invoiceNow = false;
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
    for (const char *failing : {"BETAAL", "FACTUUR", "RGLONDER"}) {
        this->database().setStatementObserver([failing](const QString &sql, const QVariantList &) {
            if ((sql.startsWith(QLatin1String("UPDATE")) || sql.startsWith(QLatin1String("INSERT"))) &&
                sql.contains(Database::quoteIdentifier(QString::fromLatin1(failing))))
                throw DatabaseError(QStringLiteral("disk I/O error"));
        });
        EXPECT_THROW(SaleFinishing::commit(this->database(), this->invoicing()), DatabaseError) << failing;
        this->database().setStatementObserver({});
        EXPECT_EQ(this->invoiceCounter(), 9000) << failing;
        EXPECT_EQ(this->documentRows(500), rows) << failing;
        EXPECT_EQ(this->rows("BETAAL", "FactuurNr", 500), 0) << failing;
        EXPECT_EQ(this->header(500, "Status").toInt(), 0) << failing;
    }
}
