/*
 * Checks the primary keys of the sales document tables on the engines of the typed suite. The
 * fixture creates just those tables; the test inserts the same row twice into each and expects the
 * second insert to throw KeyViolation, then shows that rows differing in one key part are
 * accepted.
 */
#include "platform/db/DbTestSupport.h"
#include "sales/SalesTables.h"

// The six document tables stand on both engines, each keyed by the document number first.
template <class Engine> class SalesTablesTest : public DbTest<Engine>
{
protected:
    void createTables() override
    {
        // Declared first, because createTable() is given names here and needs the definitions
        // behind them.
        SalesTables::declare();
        for (const QString &t : {SalesTables::Header, SalesTables::Bookings, SalesTables::TwoWheelerLines,
                                 SalesTables::PartLines, SalesTables::LabourLines, SalesTables::Payments})
            this->db->createTable(t);
    }
};
TYPED_TEST_SUITE(SalesTablesTest, Engines, EngineNames);

TYPED_TEST(SalesTablesTest, EveryTableRefusesASecondRowUnderItsKey)
{
    Database &db = *this->db;
    // The header and the payments are keyed by document number alone, the other four by number and
    // VolgNr.
    const QList<QPair<QString, QString>> keyed = {
        {SalesTables::Header, QStringLiteral("(\"Nummer\") VALUES (7)")},
        {SalesTables::Bookings, QStringLiteral("(\"VerkoopNr\", \"VolgNr\") VALUES (7, 1)")},
        {SalesTables::TwoWheelerLines, QStringLiteral("(\"FactuurNr\", \"VolgNr\") VALUES (7, 1)")},
        {SalesTables::PartLines, QStringLiteral("(\"FactuurNr\", \"VolgNr\") VALUES (7, 1)")},
        {SalesTables::LabourLines, QStringLiteral("(\"FactuurNr\", \"VolgNr\") VALUES (7, 1)")},
        {SalesTables::Payments, QStringLiteral("(\"FactuurNr\") VALUES (7)")}};
    for (const auto &[table, values] : keyed) {
        const QString sql = QStringLiteral("INSERT INTO %1 %2").arg(Database::quoteIdentifier(table), values);
        // The first insert stands outside EXPECT_THROW: it has to succeed.
        db.exec(sql);
        EXPECT_THROW(db.exec(sql), KeyViolation) << table.toStdString();
    }
    // A line of another document, or another line of the same one, is a row of its own.
    db.exec(QStringLiteral("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"FrameNr\") VALUES (7, 2, 'F1'), "
                           "(8, 1, 'F1')"));
    // The loop left row (7, 1) without a frame number, so the filter counts 2, not 3.
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"RGL2WIEL\" WHERE \"FrameNr\" = 'F1'")).toInt(), 2);
}
