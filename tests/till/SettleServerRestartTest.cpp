/*
 * Settles a receipt while a PostgreSQL server stops around the commit, and compares the message
 * for the cashier with the rows left behind. Each case writes a fresh invoice and a receipt that
 * pays it, settles through TillCheckout inside the server's stopAt(), and reads the receipt's
 * status and the invoice's payment over the same connection. A second settlement without a stop
 * follows, so that each case must end with a settled receipt and 60,00 paid.
 */
#include "TillFixture.h"
#include "platform/db/ConnectionLost.h"
#include "sales/SalesTables.h"
#include "support/OwnPostgresServer.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"
#include "till/TillTables.h"

using Moment = OwnPostgresServer::Moment;

namespace
{
// The till on a server of the test's own, which stops at the settlement's commit.
class SettleServerRestartTest : public OnOwnServer<TillFixture<PostgresEngine>>
{
protected:
    // A receipt that pays invoice `factuur` (60,00) and sells a bell (12,50).
    int receipt(int factuur)
    {
        RowWriter::insert(db(), SalesTables::Header,
                          {{"Nummer", factuur}, {"Klant", 8}, {"Status", 1}, {"Bedrag", 60.0}});
        const ReceiptMoment moment{QDate::currentDate(), QTime(10, 0)};
        ReceiptLine invoice;
        invoice.omschrijving = QStringLiteral("Factuur %1").arg(factuur);
        invoice.prijs = invoice.totaal = Money::fromDouble(60);
        invoice.factuurNr = factuur;
        ReceiptLine bel;
        bel.omschrijving = QStringLiteral("Fietsbel");
        bel.prijs = bel.totaal = Money::fromDouble(12.5);
        // The receipt number is read from the result, because settle() and status() find the
        // receipt by it.
        return ReceiptStore::addLines(db(), 0, moment, {1, 3}, QList<ReceiptLine>{invoice, bel}, {21, 9})
            .bonnummer;
    }
    // Pays the whole receipt and turns a DatabaseError into its text; an empty string means that
    // the checkout returned without one.
    QString settle(int bon)
    {
        TillContext payment;
        payment.GekozenBetaalwijze1 = QStringLiteral("Kontant");
        // 60,00 + 12,50 = 72,50: the amount paid equals the total, so no change is due.
        payment.GekozenBedrag1 = payment.TotaalBetaald = Money::fromDouble(72.5);
        try {
            TillCheckout::settle(db(), bon, payment, Money::fromDouble(72.5));
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return {};
    }
    QString status(int bon)
    {
        return db()
            .selectValue("SELECT \"Status\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {bon})
            .toString();
    }
    // An unpaid invoice has to come out as 0.0 here; the case stopped before the commit relies on
    // that.
    double paid(int factuur)
    {
        return db()
            .selectValue("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {factuur})
            .toDouble();
    }
};

// The server stopped before, during and after the settlement's commit: the cashier is told in
// Dutch what the tables hold, the next step on the same connection works, and no receipt or
// invoice is settled twice.
TEST_F(SettleServerRestartTest, ASettlementIsToldAsItsTablesAreAndNeverDoneTwice)
{
    const QString notOpen = QStringLiteral("Bon %1 is niet meer open en wordt niet afgerekend.");
    const struct Case {
        Moment moment;
        // In DuringStaysDown this is true although the message leaves the outcome open: the commit
        // went through, only the answer was lost.
        bool settled; // by the step
    } cases[] = {
        {Moment::Before, false},
        {Moment::During, true},
        {Moment::DuringStaysDown, true},
        {Moment::After, true},
    };
    int factuur = 700;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.moment));
        // Numbers 701 to 704, one per case, so a payment from an earlier case can't satisfy the
        // checks of a later one.
        const int bon = receipt(++factuur);
        const QString told =
            server->stopAt(c.moment, db(), "SET \"Betaalwijze1\"", [&] { return settle(bon); });
        if (c.moment == Moment::Before)
            EXPECT_EQ(told, ConnectionLost::messageFor(ConnectionLost::Outcome::NotSaved));
        else if (c.moment == Moment::DuringStaysDown)
            EXPECT_EQ(told,
                      QStringLiteral("De verbinding met de databaseserver is verbroken terwijl bon %1 werd "
                                     "afgerekend. Of de bon is afgerekend, kan pas worden nagekeken als de "
                                     "server weer bereikbaar is; reken dan opnieuw af: een bon die al is "
                                     "afgerekend, wordt niet nog eens afgerekend.")
                          .arg(bon));
        else
            EXPECT_EQ(told, QString());
        EXPECT_EQ(status(bon), c.settled ? ReceiptStatus::Afgerekend : ReceiptStatus::Open);
        EXPECT_DOUBLE_EQ(paid(factuur), c.settled ? 60.0 : 0.0);
        // The cashier settles again: once in all.
        EXPECT_EQ(settle(bon), c.settled ? notOpen.arg(bon) : QString());
        // Here the cases meet: the first is settled only by the second attempt, the other three
        // were refused with notOpen and keep what the first attempt wrote.
        EXPECT_EQ(status(bon), ReceiptStatus::Afgerekend);
        EXPECT_DOUBLE_EQ(paid(factuur), 60.0);
    }
}

} // namespace
