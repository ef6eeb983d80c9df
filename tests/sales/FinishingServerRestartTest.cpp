#include "SalesFixture.h"

#include "platform/db/ConnectionLost.h"
#include "sales/InvoicePayments.h"
#include "sales/SaleFinishing.h"
#include "support/OwnPostgresServer.h"

using Moment = OwnPostgresServer::Moment;

namespace
{
const QString NotSaved = ConnectionLost::messageFor(ConnectionLost::Outcome::NotSaved);

// The sales tables on a server of the test's own, which stops at a finishing's or a payment's
// commit.
class FinishingServerRestartTest : public OnOwnServer<SalesTest<PostgresEngine>>
{
protected:
    void SetUp() override
    {
        OnOwnServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        database().exec("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\") VALUES (9000, 500)");
    }
    int invoiceCounter() { return database().selectValue("SELECT \"FactuurNr\" FROM \"SYSTEEM\"").toInt(); }
};

// The server stopped before, during and after the commit of an invoicing: the user is told in
// Dutch what the tables hold, the next step on the same connection works, and no order becomes
// two invoices.
TEST_F(FinishingServerRestartTest, AnInvoicingIsToldAsItsTablesAreAndNeverDoneTwice)
{
    const struct Case {
        Moment moment;
        QString told;
        bool invoiced; // by the step
    } cases[] = {
        {Moment::Before, NotSaved, false},
        {Moment::During, {}, true},
        {Moment::DuringStaysDown,
         "De verbinding met de databaseserver is verbroken terwijl de factuur werd gemaakt. Of ze is "
         "opgeslagen, "
         "kan pas worden nagekeken als de server weer bereikbaar is; open de order dan opnieuw: is ze een "
         "factuur "
         "geworden, dan wordt ze niet nog eens gefactureerd.",
         true},
        {Moment::After, {}, true},
    };
    int order = 500;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.moment));
        save(++order, line(LineKind::Part, 1, 20));
        const int counter = invoiceCounter();
        const int orderRows = documentRows(order);
        SaleFinishing::Finish finish;
        finish.documentNumber = order;
        finish.invoiceNow = true;
        finish.datum = QDate(2026, 12, 1);
        finish.afleverdatum = QDate(2026, 12, 3);
        finish.paid = Money::fromDouble(20);
        finish.paymentKind = QStringLiteral("Pin");
        finish.loaded = SalesDocuments::Loaded::withStatus(0);
        const auto finishing = [&] {
            try {
                return std::pair{SaleFinishing::commit(database(), finish), QString()};
            } catch (const DatabaseError &e) {
                return std::pair{0, e.message()};
            }
        };
        std::pair<int, QString> done;
        const QString told = server->stopAt(c.moment, database(), "\"FACTUUR\" SET \"Nummer\"", [&] {
            done = finishing();
            return done.second;
        });
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(done.first, c.told.isEmpty() ? counter + 1 : 0);
        EXPECT_EQ(invoiceCounter(), c.invoiced ? counter + 1 : counter);
        EXPECT_EQ(documentRows(order), c.invoiced ? 0 : orderRows);
        // The user finishes again: one invoice in all.
        const auto again = finishing();
        EXPECT_EQ(again.second, c.invoiced
                                    ? QStringLiteral("Order %1 is intussen op een andere werkplek afgerond "
                                                     "of verwijderd; uw wijziging is niet opgeslagen.")
                                          .arg(order)
                                    : QString());
        EXPECT_EQ(invoiceCounter(), counter + 1);
        EXPECT_EQ(header(counter + 1, "Status").toInt(), 1);
        EXPECT_EQ(rows("BETAAL", "FactuurNr", counter + 1), 1);
    }
}

// A payment whose commit's answer is lost is found in the tables, or told as not known yet.
TEST_F(FinishingServerRestartTest, APaymentIsToldAsItsTablesAre)
{
    save(501, line(LineKind::Part, 1, 20));
    database().exec("UPDATE \"FACTUUR\" SET \"Status\" = 1, \"Bedrag\" = 20 WHERE \"Nummer\" = 501");
    const struct Case {
        Moment moment;
        QString told;
        double paid;
    } cases[] = {
        {Moment::Before, NotSaved, 0},
        {Moment::During, {}, 5},
        {Moment::DuringStaysDown,
         "De verbinding met de databaseserver is verbroken terwijl de betaling op factuur 501 werd "
         "opgeslagen. Of "
         "ze is opgeslagen, kan pas worden nagekeken als de server weer bereikbaar is; kijk het betaalde "
         "bedrag "
         "dan na voordat u het opnieuw opslaat.",
         10},
        {Moment::After, {}, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.moment));
        const InvoicePayments::Stored shown = InvoicePayments::stored(database(), 501);
        const Money typed = shown.paid + Money::fromDouble(5);
        bool saved = false;
        const QString told = server->stopAt(c.moment, database(), "\"BETAAL\"", [&] {
            try {
                saved = InvoicePayments::replaceTotal(database(), 501, shown, typed, QStringLiteral("Pin"));
            } catch (const DatabaseError &e) {
                return e.message();
            }
            return QString();
        });
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(saved, c.told.isEmpty());
        EXPECT_EQ(InvoicePayments::stored(database(), 501).paid, Money::fromDouble(c.paid));
    }
    // Saved again on what is shown now: the next step works, on what the tables hold.
    EXPECT_TRUE(InvoicePayments::replaceTotal(database(), 501, InvoicePayments::stored(database(), 501),
                                              Money::fromDouble(20), QStringLiteral("Pin")));
    EXPECT_EQ(rows("BETAAL", "FactuurNr", 501), 1);
}

} // namespace
