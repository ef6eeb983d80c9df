#include "SalesFixture.h"

#include "platform/db/RowWriter.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesTables.h"

template <class Engine> class SalesNumbersTest : public SalesTest<Engine>
{
};
TYPED_TEST_SUITE(SalesNumbersTest, Engines, EngineNames);

// Whichever of the six tables carries a number, neither counter gives it out; the counter moves
// past it.
TYPED_TEST(SalesNumbersTest, BothCountersPassOverANumberAnyDocumentTableCarries)
{
    Database &db = this->database();
    takeNextNumber(db, SystemCounters::Order); // the SYSTEEM record
    int carried = 10;
    for (const QString &table : SalesNumbers::documentTables()) {
        SCOPED_TRACE(table.toStdString());
        for (const QString &counter : {SystemCounters::Order, SystemCounters::Invoice}) {
            ++carried;
            FieldValues row{{SalesTables::numberField(table), carried}};
            if (db.tableDef(table)->field(QStringLiteral("VolgNr")))
                row.append({QStringLiteral("VolgNr"), 1});
            RowWriter::insert(db, table, row);
            ASSERT_TRUE(setCounterIfUnchanged(db, counter, currentCounter(db, counter), carried - 1));
            EXPECT_EQ(SalesNumbers::takeDocumentNumber(db, counter), carried + 1);
            EXPECT_EQ(currentCounter(db, counter), carried + 1);
            EXPECT_EQ(SalesNumbers::carrierTable(db, carried), table);
        }
    }
    EXPECT_EQ(SalesNumbers::carrierTable(db, 5000), QString());
}

// An order number is taken before its header exists; when an invoice landed on it meanwhile, the
// first line goes under the next free order number.
TYPED_TEST(SalesNumbersTest, ANewOrderWhoseNumberWasTakenMeanwhileSavesItsFirstLineUnderTheNext)
{
    Database &db = this->database();
    const int order = SalesNumbers::takeOrderNumber(db);
    EXPECT_EQ(order, 1);
    db.exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Status\", \"Bedrag\") VALUES (?, 1, 99)"),
            {order});
    db.exec(QStringLiteral("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Status\") VALUES (2, 1)"));

    Transaction tx(db);
    const int number = confirmNewOrderNumber(db, order);
    this->save(number, this->line(LineKind::Part, 1, 12.5));
    tx.commit();
    EXPECT_EQ(number, 3);
    EXPECT_DOUBLE_EQ(this->header(order, "Bedrag").toDouble(), 99); // the invoice stays whole
    EXPECT_EQ(this->header(3, "Status").toInt(), 0);
    EXPECT_EQ(this->rows("RGLONDER", "FactuurNr", 3), 1);
    // A free number stays the owner's.
    Transaction second(db);
    EXPECT_EQ(confirmNewOrderNumber(db, 40), 40);
}
