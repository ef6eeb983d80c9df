/*
 * Checks on every engine in the list which invoice lines a posting takes, what each of them
 * carries, and how they are marked afterwards. The order is that of a real run: select() reads the
 * lines up to a date, they are shown, and mark() later sets their Boeking to J inside the caller's
 * transaction. Between those two steps another workstation can write, and the later tests do so
 * through a second connection. What it adds must stay unmarked, and what it changes in a listed
 * row must raise ChangedMeanwhile with nothing marked at all.
 */
#include "PostingFixture.h"

#include "platform/db/DocumentLock.h"
#include "reports/InvoicePosting.h"

#include <chrono>
#include <thread>

namespace
{

// The base depends on the template parameter, so its members are found only through this-> here
// and in the tests.
template <class Engine> class InvoicePostingTest : public PostingFixture<Engine>
{
protected:
    // Gives each line as VerkoopNr/VolgNr in the order select() returns it. The list is not sorted
    // here, so a comparison with it also checks that order.
    QStringList taken(const QDate &upTo = QDate(2026, 3, 31))
    {
        QStringList keys;
        for (const InvoicePosting::Line &l : InvoicePosting::select(this->db(), upTo))
            keys << QStringLiteral("%1/%2").arg(l.verkoopNr).arg(l.volgNr);
        return keys;
    }
};
TYPED_TEST_SUITE(InvoicePostingTest, Engines, EngineNames);

TYPED_TEST(InvoicePostingTest, TakesTheUnpostedLinesOfInvoicesDeliveredByTheDate)
{
    if (this->IsSkipped())
        return;
    using B = typename PostingFixture<TypeParam>::Booking;
    // Status 0 keeps this line out although it has a delivery date within the period.
    this->invoice(100, QDate(2026, 3, 2), 0); // an order
    this->part(100, 1, 10);
    this->invoice(9001); // some lines posted already, by either mark
    this->part(9001, 1, 10, "1xBand", B{.boeking = QStringLiteral("J")});
    // The mark counts in lower case too.
    this->part(9001, 2, 10, "1xBand", B{.boeking = QStringLiteral("j")});
    this->part(9001, 3, 10, "1xBand", B{.boeking = QVariant()}); // no mark at all: not posted
    this->part(9001, 4, 10, "1xBand", B{.boeking = QStringLiteral("N")});
    // Only J or j makes a line posted. The lines without a mark, with N and with a string that
    // holds no text are all taken.
    this->part(9001, 5, 10, "1xBand", B{.boeking = QString()});
    this->invoice(9002, QDate(2026, 3, 31)); // delivered on the last day
    this->part(9002, 1, 10);
    this->invoice(9003, QDate(2026, 4, 1)); // delivered after it
    this->part(9003, 1, 10);
    this->invoice(9004, QDate(2026, 3, 5), 2); // any status above 0 is an invoice
    this->part(9004, 1, 10);
    this->part(9005, 1, 10); // a line without a header
    this->invoice(9006, QDate(2026, 3, 5)); // only posted lines: nothing of it
    this->part(9006, 1, 10, "1xBand", B{.boeking = QStringLiteral("J")});
    this->invoice(9007); // no delivery date: it does not lie after any date
    this->part(9007, 1, 10);
    // The header is first saved with the fixture's date and emptied afterwards. A plain comparison
    // with NULL is not true in SQL, so a selection that only asked for a date up to the limit
    // would lose this invoice.
    this->exec("UPDATE \"FACTUUR\" SET \"Afleverdatum\" = NULL WHERE \"Nummer\" = 9007");

    EXPECT_EQ(this->taken(), (QStringList{"9001/3", "9001/4", "9001/5", "9002/1", "9004/1", "9007/1"}));
    // The invoice delivered later goes with a later date.
    EXPECT_EQ(this->taken(QDate(2026, 4, 1)),
              (QStringList{"9001/3", "9001/4", "9001/5", "9002/1", "9003/1", "9004/1", "9007/1"}));
}

TYPED_TEST(InvoicePostingTest, TheKindOfABikeChoosesItsGroupsAccount)
{
    if (this->IsSkipped())
        return;
    this->invoice(9001);
    // New and used are recognised in several spellings and in either case. Whatever is not
    // recognised, the empty kind and Occasion among them, goes to the same account as a trade-in.
    const std::pair<const char *, const char *> kinds[] = {
        {"nieuw", "8000"}, {"NW", "8000"},    {"Gebruikt", "8010"}, {"Gebr", "8010"},
        {"geb", "8010"},   {"Gb", "8010"},    {"Inruil", "8020"},   {"In", "8020"},
        {"", "8020"},      {"Occasion", "8020"}};
    // Counts along with the bookings, so that lines[i] below is the line with VolgNr i + 1: the
    // ten kinds at 0 to 9, then the part at 10, the labour line at 11 and the line without a known
    // group at 12.
    int volgNr = 0;
    for (const auto &[kind, account] : kinds)
        this->bike(9001, ++volgNr, 1000, QString::fromUtf8(kind));
    this->part(9001, ++volgNr, 20); // a part posts to its group's account for new
    this->labour(9001, ++volgNr, 30, QStringLiteral("Remmen afstellen"));
    typename PostingFixture<TypeParam>::Booking noGroup;
    noGroup.groep = 99;
    this->part(9001, ++volgNr, 5, QStringLiteral("1xBel"), noGroup);

    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), QDate(2026, 3, 31));
    // Must hold before the fixed indexes below are used, since a shorter list would be read past
    // its end.
    ASSERT_EQ(lines.size(), volgNr);
    for (int i = 0; i < int(std::size(kinds)); ++i)
        EXPECT_EQ(lines[i].account, QString::fromLatin1(kinds[i].second)) << kinds[i].first;
    EXPECT_EQ(lines[10].account, "8100");
    EXPECT_EQ(lines[11].account, "8200");
    EXPECT_EQ(lines[11].omschrijving, "Remmen afstellen");
    // A group that does not exist leaves the account empty. The line itself is still taken.
    EXPECT_EQ(lines[12].account, "");
}

TYPED_TEST(InvoicePostingTest, ThePaidAmountGoesWithTheInvoicesFirstTakenLine)
{
    if (this->IsSkipped())
        return;
    using B = typename PostingFixture<TypeParam>::Booking;
    this->invoice(9001);
    this->part(9001, 1, 10, "1xBand", B{.boeking = QStringLiteral("J")});
    this->part(9001, 2, 20);
    this->part(9001, 3, 30);
    this->pay(9001, 55.5, "Kontant");
    this->invoice(9002);
    this->part(9002, 1, 40); // no payment row: nothing paid

    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), QDate(2026, 3, 31));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].betaald, Money::fromCents(5550));
    EXPECT_EQ(lines[0].betaalwijze, "Kontant");
    EXPECT_TRUE(lines[1].betaald.isZero());
    EXPECT_EQ(lines[1].betaalwijze, "");
    // An invoice without a payment still has its first line flagged. The amount paid is then zero.
    EXPECT_TRUE(lines[2].firstOfInvoice);
    EXPECT_TRUE(lines[2].betaald.isZero());

    const QList<InvoicePosting::Invoice> invoices = InvoicePosting::invoices(lines);
    ASSERT_EQ(invoices.size(), 2);
    // 20.00 + 30.00. The 10.00 of the posted line is not counted, so with 55.50 paid the open
    // amount is 50.00 - 55.50 = -5.50.
    EXPECT_EQ(invoices[0].bedrag, Money::fromCents(5000)); // only the lines taken
    EXPECT_EQ(invoices[0].openstaand(), -Money::fromCents(550));
}

TYPED_TEST(InvoicePostingTest, MarkingSetsExactlyTheRowsShown)
{
    if (this->IsSkipped())
        return;
    this->invoice(9001);
    this->part(9001, 1, 10);
    this->invoice(150, QDate(2026, 3, 2), 0);
    this->part(150, 1, 10);
    const QDate upTo(2026, 3, 31);
    // This list is the reference for mark(): what is marked is decided by it and not by a new
    // selection, which would now find three lines.
    const QVector<InvoicePosting::Line> shown = InvoicePosting::select(this->db(), upTo);
    // Another workstation invoices the order and adds a line to the invoice meanwhile: neither is
    // among the rows shown.
    auto other = this->otherWorkstation();
    other->exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 150"));
    other->exec(QStringLiteral("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", "
                               "\"Groep\", \"SubGroep\", \"Prijs\", \"Korting\", \"BTW\", \"Boeking\") "
                               "VALUES (9001, 2, 1001, 2, 20, 21, 5, 0, 1, 'N')"));
    {
        Transaction tx(this->db());
        InvoicePosting::mark(this->db(), shown, upTo);
        tx.commit();
    }
    // If mark() simply updated all rows that meet the conditions at this moment, 150/1 and 9001/2
    // would be posted without having been in the list.
    EXPECT_EQ(this->marks(), (QStringList{"150/1:N", "9001/1:J", "9001/2:N"}));
}

// A row between the listed invoices that the selection did not take, taken by the time of the
// marking: the listed rows are marked, that one is not.
TYPED_TEST(InvoicePostingTest, ARowBetweenTheListedTakenMeanwhileIsNotMarked)
{
    if (this->IsSkipped())
        return;
    const QDate upTo(2026, 3, 31);
    // One way in which invoice 9002 can be outside the selection at first and inside it later:
    // status, afgeleverd and boeking are the values it starts with, and change is the statement
    // that brings it in.
    struct Case {
        const char *what;
        int status;
        QDate afgeleverd;
        const char *boeking;
        const char *change;
    };
    // In each case just one condition keeps the line out: the status, the delivery date after 31
    // March, or the mark J. The change lifts that one.
    const Case cases[] = {{"invoiced", 0, QDate(2026, 3, 2), "N",
                           "UPDATE \"FACTUUR\" SET \"Status\" = 1 WHERE \"Nummer\" = 9002"},
                          {"delivered earlier", 1, QDate(2026, 4, 1), "N",
                           "UPDATE \"FACTUUR\" SET \"Afleverdatum\" = '2026-03-02' WHERE \"Nummer\" = 9002"},
                          {"unposted", 1, QDate(2026, 3, 2), "J",
                           "UPDATE \"FACTRGL\" SET \"Boeking\" = 'N' WHERE \"VerkoopNr\" = 9002"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use the same invoice numbers, so the rows of the case before have to go first.
        this->exec("DELETE FROM \"FACTRGL\"");
        this->exec("DELETE FROM \"FACTUUR\"");
        this->exec("DELETE FROM \"RGLONDER\"");
        this->invoice(9001);
        this->part(9001, 1, 10);
        this->invoice(9002, c.afgeleverd, c.status);
        this->db().exec(
            QStringLiteral("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", "
                           "\"Groep\", \"SubGroep\", \"Prijs\", \"Korting\", \"BTW\", \"Boeking\") "
                           "VALUES (9002, 1, 1001, 2, 20, 21, 5, 0, 1, ?)"),
            {QString::fromLatin1(c.boeking)});
        this->invoice(9003);
        this->part(9003, 1, 10);
        const QVector<InvoicePosting::Line> shown = InvoicePosting::select(this->db(), upTo);
        // Only 9001 and 9003 are listed. This makes sure that 9002 really is outside the selection
        // before the change.
        ASSERT_EQ(shown.size(), 2);
        this->otherWorkstation()->exec(QString::fromLatin1(c.change));
        {
            Transaction tx(this->db());
            InvoicePosting::mark(this->db(), shown, upTo);
            tx.commit();
        }
        // The listed invoices enclose 9002. An update over the range 9001 to 9003 that relied on
        // the conditions alone would mark it as well.
        EXPECT_EQ(this->marks(), (QStringList{"9001/1:J", "9002/1:N", "9003/1:J"}));
    }
}

TYPED_TEST(InvoicePostingTest, ARowChangedOrPostedMeanwhileStopsTheMarking)
{
    if (this->IsSkipped())
        return;
    const QDate upTo(2026, 3, 31);
    // Each entry changes one thing about a line, a payment or a header that was shown, after which
    // the amounts or accounts already worked out no longer match the tables. The statements of an
    // entry run in the order given.
    const std::pair<const char *, QStringList> changes[] = {
        {"price", {"UPDATE \"FACTRGL\" SET \"Prijs\" = 11 WHERE \"VerkoopNr\" = 9002"}},
        {"discount", {"UPDATE \"FACTRGL\" SET \"Korting\" = 1 WHERE \"VerkoopNr\" = 9002"}},
        {"purchase price", {"UPDATE \"FACTRGL\" SET \"InkoopPrijs\" = 40 WHERE \"VerkoopNr\" = 9002"}},
        {"VAT index", {"UPDATE \"FACTRGL\" SET \"BTW\" = 2 WHERE \"VerkoopNr\" = 9002"}},
        {"VAT index emptied", {"UPDATE \"FACTRGL\" SET \"BTW\" = NULL WHERE \"VerkoopNr\" = 9002"}},
        {"group", {"UPDATE \"FACTRGL\" SET \"Groep\" = 30 WHERE \"VerkoopNr\" = 9002"}},
        {"customer", {"UPDATE \"FACTRGL\" SET \"Klant\" = 1002 WHERE \"VerkoopNr\" = 9002"}},
        {"posted", {"UPDATE \"FACTRGL\" SET \"Boeking\" = 'j' WHERE \"VerkoopNr\" = 9002"}},
        {"row removed", {"DELETE FROM \"FACTRGL\" WHERE \"VerkoopNr\" = 9002"}},
        // As many rows as shown, but not the same ones.
        {"row replaced",
         {"DELETE FROM \"FACTRGL\" WHERE \"VerkoopNr\" = 9002",
          "INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", "
          "\"SubGroep\", \"Prijs\", \"InkoopPrijs\", \"Korting\", \"BTW\", \"Boeking\") "
          "VALUES (9002, 2, 1001, 2, 20, 21, 10, 50, 0, 1, 'N')"}},
        {"paid", {"INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Bedrag\") VALUES (9002, 5)"}},
        {"paid more", {"UPDATE \"BETAAL\" SET \"Bedrag\" = 6 WHERE \"FactuurNr\" = 9001"}},
        {"paid otherwise", {"UPDATE \"BETAAL\" SET \"Betaalwijze\" = 'Contant' WHERE \"FactuurNr\" = 9001"}},
        {"payment removed", {"DELETE FROM \"BETAAL\" WHERE \"FactuurNr\" = 9001"}},
        {"reopened", {"UPDATE \"FACTUUR\" SET \"Status\" = 0 WHERE \"Nummer\" = 9002"}},
        {"delivered later", {"UPDATE \"FACTUUR\" SET \"Afleverdatum\" = '2026-04-01' WHERE \"Nummer\" = 9002"}},
        {"dated otherwise", {"UPDATE \"FACTUUR\" SET \"Datum\" = '2026-03-04' WHERE \"Nummer\" = 9002"}},
        {"header removed", {"DELETE FROM \"FACTUUR\" WHERE \"Nummer\" = 9002"}}};
    for (const auto &[what, sqls] : changes) {
        this->exec("DELETE FROM \"FACTRGL\"");
        this->exec("DELETE FROM \"FACTUUR\"");
        this->exec("DELETE FROM \"BETAAL\"");
        this->exec("DELETE FROM \"RGLONDER\"");
        this->invoice(9001);
        this->part(9001, 1, 10);
        this->pay(9001, 5);
        // Most changes hit this invoice, the second of the two. Marks set on 9001 before the
        // difference is found would have to be undone, and the check at the end of the loop sees
        // to that.
        this->invoice(9002);
        this->part(9002, 1, 10);
        const QVector<InvoicePosting::Line> shown = InvoicePosting::select(this->db(), upTo);
        auto other = this->otherWorkstation();
        for (const QString &sql : sqls)
            other->exec(sql);
        {
            Transaction tx(this->db());
            EXPECT_THROW(InvoicePosting::mark(this->db(), shown, upTo), InvoicePosting::ChangedMeanwhile) << what;
            // Nothing of the marking is kept, even by a caller that would commit.
            tx.commit();
        }
        // The search is case-sensitive. That matters for the posted case, where the other
        // workstation itself sets a small j, which must not be counted as a mark of this run.
        EXPECT_FALSE(this->marks().join(' ').contains(":J")) << what;
    }
}

// A long list, with rows that hold no customer, group, VAT index or price, a header without a date
// and payment kinds with the characters a list of values quotes: marked whole when nothing
// changed, not at all when its last row did.
TYPED_TEST(InvoicePostingTest, ALongListIsMarkedWholeOrNotAtAll)
{
    if (this->IsSkipped())
        return;
    const QDate upTo(2026, 3, 31);
    // These texts look like syntax once they are put in a quoted list of values: quotes, a
    // backslash, commas and braces, the word NULL as plain text, nothing at all, and only blanks.
    // Each must compare equal to what is stored.
    const char *const kinds[] = {"Pin \"extra\"", "a\\b,{c}", "NULL", "", "  "};
    for (const bool lastChanged : {false, true}) {
        SCOPED_TRACE(lastChanged ? "the last row changed" : "nothing changed");
        this->exec("DELETE FROM \"FACTRGL\"");
        this->exec("DELETE FROM \"FACTUUR\"");
        this->exec("DELETE FROM \"BETAAL\"");
        // Postgres gets a typed date literal, as in DATE '2026-03-01'. The other form is the plain
        // quoted text.
        const QString date = this->db().isPostgres() ? QStringLiteral("DATE '%1'") : QStringLiteral("'%1'");
        this->db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                                  "INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", "
                                  "\"Status\") SELECT 10000 + i, 1001, %1, %2, 1 FROM n")
                       .arg(date.arg("2026-03-01"), date.arg("2026-03-02")));
        // Two lines for each of the 1300 invoices: i = 1 and 2 both give 10001, with VolgNr 2 and
        // 1, and i = 2599 and 2600 give 11300. Empty values come at different steps (price at 11,
        // customer at 7, group at 5, VAT index at 3, mark at 2), so they turn up in many
        // combinations.
        this->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2600) "
                   "INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", "
                   "\"SubGroep\", \"Prijs\", \"InkoopPrijs\", \"Korting\", \"BTW\", \"Boeking\") "
                   "SELECT 10000 + (i + 1) / 2, 1 + i % 2, CASE WHEN i % 7 = 0 THEN NULL ELSE 1001 END, 2, "
                   "CASE WHEN i % 5 = 0 THEN NULL ELSE 20 END, 21, CASE WHEN i % 11 = 0 THEN NULL ELSE i * 0.25 END, "
                   "NULL, 0.5, CASE WHEN i % 3 = 0 THEN NULL ELSE 1 END, CASE WHEN i % 2 = 0 THEN NULL ELSE 'N' END FROM n");
        // Only the invoice date is emptied. The delivery date stays, so the invoice is selected as
        // before and its empty date has to compare equal.
        this->exec("UPDATE \"FACTUUR\" SET \"Datum\" = NULL WHERE \"Nummer\" = 10005");
        for (int i = 0; i < 5; ++i)
            this->pay(10001 + i, 1.5 + i, kinds[i]);
        const QVector<InvoicePosting::Line> shown = InvoicePosting::select(this->db(), upTo);
        ASSERT_EQ(shown.size(), 2600);
        // 11300/2 is the last line in the order of the list, so the difference is found only after
        // all other rows have been compared. Its discount goes from 0.5 to 1.
        if (lastChanged)
            this->otherWorkstation()->exec(QStringLiteral(
                "UPDATE \"FACTRGL\" SET \"Korting\" = 1 WHERE \"VerkoopNr\" = 11300 AND \"VolgNr\" = 2"));
        // Collects the numbers that mark() reports as it goes, which shows in how many steps the
        // rows were marked.
        QList<int> done;
        bool changed = false;
        {
            Transaction tx(this->db());
            try {
                InvoicePosting::mark(this->db(), shown, upTo, [&done](int n) { done << n; });
            } catch (const InvoicePosting::ChangedMeanwhile &) {
                changed = true;
            }
            // Commits after a failed marking too, so the count of 0 below comes from mark() itself
            // and not from a rollback by the caller.
            tx.commit();
        }
        EXPECT_EQ(changed, lastChanged);
        const QString marked = QString::number(this->db().selectValue(
                                                 QStringLiteral("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"Boeking\" = 'J'"))
                                                 .toInt());
        EXPECT_EQ(marked, lastChanged ? "0" : "2600");
        // Unchanged, the rows are marked by their range in one step, not through the list.
        if (!lastChanged)
            EXPECT_EQ(done, QList<int>{2600});
    }
}

// A change to an invoice that another workstation is saving (its header locked) is there before the
// rows are compared: the marking waits for it and then finds the rows changed.
TYPED_TEST(InvoicePostingTest, TheMarkingWaitsForAWriteOnTheInvoiceAndSeesIt)
{
    if (this->IsSkipped())
        return;
    this->invoice(9001);
    this->part(9001, 1, 10);
    const QDate upTo(2026, 3, 31);
    const QVector<InvoicePosting::Line> shown = InvoicePosting::select(this->db(), upTo);

    auto saving = this->otherWorkstation();
    Transaction save(*saving);
    // The lock is taken before the thread starts, so the marking cannot get in first. A failed
    // assertion returns from the test here, while there is no thread yet that would have to be
    // joined.
    ASSERT_TRUE(DocumentLock::lockHeader(*saving, QStringLiteral("FACTUUR"), QStringLiteral("Nummer"), 9001,
                                         QStringLiteral("Status")));
    QString outcome;
    // The thread opens its own connection, so its transaction is separate from the one that holds
    // the lock. Exceptions are turned into a text inside it, because one that leaves a thread's
    // function ends the whole program.
    std::thread posting([&] {
        try {
            auto station = this->otherWorkstation();
            Transaction tx(*station);
            InvoicePosting::mark(*station, shown, upTo);
            tx.commit();
            outcome = QStringLiteral("marked");
        } catch (const InvoicePosting::ChangedMeanwhile &) {
            outcome = QStringLiteral("changed meanwhile");
        } catch (const std::exception &e) {
            outcome = QString::fromUtf8(e.what());
        }
    });
    // Gives the thread time to reach the locked header. A marking that did not wait would finish
    // now and report marked. If the thread is slow to start, it only meets the change after the
    // commit, and the outcome is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    saving->exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Prijs\" = 11 WHERE \"VerkoopNr\" = 9001"));
    save.commit();
    // The outcome is written by the other thread, so it may be read only after the join.
    posting.join();
    EXPECT_EQ(outcome, "changed meanwhile");
    EXPECT_EQ(this->marks(), QStringList{"9001/1:N"});
}

} // namespace
