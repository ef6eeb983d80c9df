/*
 * Exercises what the tills write to the shop's database: invoices put on a receipt, cash moved in
 * or out, and settlements that run at the same moment. The sequential tests use two engines on the
 * fixture's own connection and read the result back with SQL. The concurrent ones need
 * transactions that can really meet, so their threads open workstations of their own and either
 * settle through ReceiptStore and TillCheckout or enter an invoice through an engine. A
 * PromptRecorder has to be told which message to expect before the action that raises it.
 */
#include "till/InUitKas.h"
#include "till/TillCheckout.h"
#include "till/TillEngine.h"
#include "till/TillTables.h"

#include "TillFixture.h"
#include "platform/sys/EngineSettings.h"
#include "sales/SalesTables.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// The same pair SetUp gives the two engines, so receipts written directly through the store are
// taxed like those of an engine.
const VatRates Rates{21, 9};

// A line that pays an amount on an invoice. It names no article, so settling it concerns the
// invoice and leaves the stock out of it.
ReceiptLine paying(int factuurNr, double amount)
{
    ReceiptLine line;
    line.omschrijving = "Factuur";
    line.prijs = line.totaal = Money::fromDouble(amount);
    line.factuurNr = factuurNr;
    line.hfdGroep = 3;
    return line;
}

// A stock line at a price of 1 apiece, so its total equals the number sold: two of A2 cost 2.
ReceiptLine article(const char *code, int aantal)
{
    ReceiptLine line;
    line.artikelCode = code;
    line.levKey = "GAZ";
    line.omschrijving = code;
    line.aantal = aantal;
    line.prijs = Money::fromDouble(1);
    line.totaal = line.prijs * aantal;
    line.hfdGroep = 2;
    return line;
}

// Rings each receipt up on till kassaNr of the station and settles it in cash, the way the till does.
void ringAndSettle(Database &station, int kassaNr, const QList<QList<ReceiptLine>> &receipts)
{
    // One moment serves the whole series, so the receipts of one call all carry the same date and
    // time.
    const ReceiptMoment moment = VastleggenDatumTijd(QDateTime::currentDateTime());
    for (const QList<ReceiptLine> &lines : receipts) {
        // Receipt number 0 starts a new receipt; the number it was given comes back in added and
        // is what settle needs. Passing 0 in each round is what makes the counts of settled
        // receipts equal the number of rounds.
        const ReceiptStore::AddedLine added = ReceiptStore::addLines(station, 0, moment, {kassaNr, 1}, lines, Rates);
        // Paid in cash to the cent: the chosen amount, the amount paid and the amount due are all
        // the total the store returned, so there is no change to give.
        TillContext paid;
        paid.GekozenBetaalwijze1 = "Kontant";
        paid.GekozenBedrag1 = paid.TotaalBetaald = added.totals.total;
        TillCheckout::settle(station, added.bonnummer, paid, added.totals.total);
    }
}

// The till's writes on either engine: invoices paid at the till and cash in or out.
template <class Engine> class TillWritesTest : public TillFixture<Engine>
{
protected:
    void SetUp() override
    {
        TillFixture<Engine>::SetUp();
        // A skip or a fatal failure in the base SetUp only ends that function, not this one.
        // Without this check the engines would be built on a shop that was not set up.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // The printer name the tills use below is mapped to the null device, so a printed receipt
        // leaves nothing behind.
        EngineSettings::setValue("RawPrinters", "Niets", "file:/dev/null");
        for (int i = 0; i < 2; ++i)
            tills.push_back(std::make_unique<TillEngine>(this->db()));
        // Index 0 is till 1 and index 1 is till 2, both with cashier 1. Tests that need another
        // cashier change the context themselves.
        for (int i = 0; i < 2; ++i) {
            tills[i]->settings.rates = {21, 9};
            tills[i]->printerName = "Niets";
            tills[i]->context.KassaNummer = i + 1;
            tills[i]->context.BediendeNummer = 1;
        }
    }
    // An invoice (status 1) or order (0) of 500,00 for customer 8 with one booking row per line.
    void addInvoice(int nummer, int status, double paid = 0)
    {
        Database &db = this->db();
        RowWriter::insert(db, SalesTables::Header,
                          {{"Nummer", nummer}, {"Klant", 8}, {"Status", status}, {"Bedrag", 500.0}});
        // An unpaid invoice gets no payment row at all rather than one of zero. The test with two
        // tills paying counts on this when it expects exactly one row afterwards.
        if (paid != 0)
            RowWriter::insert(db, SalesTables::Payments, {{"FactuurNr", nummer}, {"Bedrag", paid}});
    }
    // The groups follow from the main group: 3 gives group 13 and subgroup 23. That is how a test
    // can tell from group 13 on a receipt line that it came from a booking in main group 3.
    void addBooking(int nummer, int volgNr, int hoofdgroep, double korting = 0)
    {
        RowWriter::insert(this->db(), SalesTables::Bookings,
                          {{"VerkoopNr", nummer},
                           {"VolgNr", volgNr},
                           {"Klant", 8},
                           {"Hoofdgroep", hoofdgroep},
                           {"Groep", 10 + hoofdgroep},
                           {"SubGroep", 20 + hoofdgroep},
                           {"Korting", korting}});
    }
    // The tests read these columns by position, from 0 for the description to 10 for the group, so
    // a new column belongs at the end. The order by receipt and line number lets them rely on
    // which line comes first.
    QList<SqlRow> receiptLines()
    {
        return this->db().select("SELECT \"Omschrijving\", \"Aantal\", \"Prijs\", \"Totaal\", \"HfdGroep\", "
                                 "\"Korting\", \"FactuurNr\", \"FactuurVolgNr\", \"Klant\", \"BtwCode\", \"Groep\" "
                                 "FROM \"Kassargl\" ORDER BY \"Bonnummer\", \"Bonregel\"");
    }
    // Runs each job on a workstation of its own, all at once; the failures, empty when none.
    QStringList atOnce(const std::vector<std::function<void(Database &)>> &jobs)
    {
        QStringList failures;
        std::mutex guard;
        std::atomic<int> ready = 0;
        std::vector<std::thread> threads;
        // The job is copied into its thread, the rest is captured by reference. Those references
        // stay valid because the threads are joined before this method returns.
        for (const auto &job : jobs)
            threads.emplace_back([&, job] {
                try {
                    auto station = this->otherWorkstation();
                    // Counted only once the connection is open, so the time it takes to connect
                    // does not give one job a head start over the other.
                    ++ready;
                    while (ready < int(jobs.size()))
                        std::this_thread::yield();
                    job(*station);
                } catch (const std::exception &failed) {
                    // A thread that could not connect still has to be counted, or the others would
                    // wait for it forever. When the job itself failed this is a second count,
                    // which changes nothing: the wait asks for at least the number of jobs.
                    ++ready;
                    // Several threads may fail together, and a QStringList cannot be appended to
                    // from two threads at once.
                    const std::lock_guard lock(guard);
                    failures << QString::fromUtf8(failed.what());
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        return failures;
    }
    // Both engines share the fixture's connection, so they take turns within one thread and never
    // compete for locks with each other.
    std::vector<std::unique_ptr<TillEngine>> tills;
};
TYPED_TEST_SUITE(TillWritesTest, Engines, EngineNames);

} // namespace

// Three kinds of invoice line become receipt lines: a part of 30, a bike of 450 less 20 and labour
// of 40, together the 500 of the invoice.
TYPED_TEST(TillWritesTest, AnInvoicePaidAtTheTillBringsItsLinesAndOnlyWhatIsOpen)
{
    Database &db = this->db();
    this->addInvoice(100, 1);
    this->addBooking(100, 1, 2);
    RowWriter::insert(db, SalesTables::PartLines,
                      {{"FactuurNr", 100},
                       {"VolgNr", 1},
                       {"ArtikelNr", "BP1"},
                       {"Omschrijving", "2xBrake pads"},
                       {"Prys", 30.0},
                       {"InkoopPrys", 11.0},
                       {"Btw", 1}});
    this->addBooking(100, 2, 1, 20);
    RowWriter::insert(
        db, SalesTables::TwoWheelerLines,
        {{"FactuurNr", 100}, {"VolgNr", 2}, {"Type", "Stadsfiets"}, {"Prys", 450.0}, {"Btw", 1}});
    this->addBooking(100, 3, 3);
    RowWriter::insert(db, SalesTables::LabourLines,
                      {{"FactuurNr", 100},
                       {"VolgNr", 3},
                       {"CodeNr", 4},
                       {"Omschrijving", "Afstellen"},
                       {"Prys", 40.0},
                       {"Btw", 1}});
    this->addBooking(100, 4, 5); // no line table: nothing
    TillEngine &till = *this->tills[0];
    PromptRecorder prompts;
    till.FactuurToevoegen("100");
    const QList<SqlRow> lines = this->receiptLines();
    ASSERT_EQ(lines.size(), 3);
    // The "2x" in front of the description is taken off and becomes the quantity, and the line
    // amount is divided by it: 30,00 for two makes 15,00 each.
    EXPECT_EQ(lines[0][0].toString(), "Brake pads");
    EXPECT_EQ(lines[0][1].toInt(), 2);
    EXPECT_DOUBLE_EQ(lines[0][2].toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(lines[0][3].toDouble(), 30.0);
    EXPECT_EQ(lines[1][0].toString(), "Stadsfiets");
    // The discount comes from the booking row, not from the bike's line: 450 - 20 = 430, with the
    // 20 kept in a column of its own.
    EXPECT_DOUBLE_EQ(lines[1][2].toDouble(), 430.0);
    EXPECT_DOUBLE_EQ(lines[1][5].toDouble(), 20.0);
    EXPECT_EQ(lines[2][0].toString(), "Afstellen");
    for (const SqlRow &line : lines) {
        EXPECT_EQ(line[6].toInt(), 100);
        EXPECT_EQ(line[8].toInt(), 8);
    }
    // The line remembers which invoice line it came from, here the third, and takes its group from
    // the booking: 10 + 3 = 13.
    EXPECT_EQ(lines[2][7].toInt(), 3);
    EXPECT_EQ(lines[2][10].toInt(), 13);
    EXPECT_EQ(till.totals.total, Money::fromDouble(500));
    EXPECT_EQ(prompts.shown().size(), 0u);

    // Refused: an order, a paid invoice, one already on an open receipt (of this till or another).
    this->addInvoice(101, 0);
    this->addInvoice(102, 1, 500);
    for (const auto &[number, message] : {std::pair{"101", "Factuur niet gevonden!"}, std::pair{"999", "Factuur niet gevonden!"},
                                          std::pair{"102", "Factuur is al betaald!"},
                                          std::pair{"100", "Deze factuur staat al op een open kassabon!"}}) {
        SCOPED_TRACE(number);
        PromptRecorder refused;
        refused.expect(Kind::Information, message);
        // Till 2 does the entering, while invoice 100 stands on the receipt of till 1, so the last
        // refusal shows that the check looks beyond the till's own receipt.
        this->tills[1]->FactuurToevoegen(number);
        EXPECT_EQ(refused.shown().size(), 1u);
    }
    // Still the three lines of invoice 100: a refusal writes none.
    EXPECT_EQ(this->count("Kassargl"), 3);
}

// What was paid on an invoice already is taken off in the groups and VAT codes of the lines it
// paid for, in proportion to them, so the receipt asks only what is still open and the day report
// counts in each group only what the till took, and no article for it. A trade-in is no line a
// payment paid for.
TYPED_TEST(TillWritesTest, APartlyPaidInvoiceAsksWhatIsStillOpenInTheGroupsOfItsLines)
{
    // An invoice line as the case gives it; a negative prys is a trade-in.
    struct Line {
        int hoofdgroep, btw;
        double prys;
    };
    // A line expected for the part already paid, so its totaal is negative.
    struct Taken {
        int hoofdgroep, groep, btw;
        double totaal;
    };
    // In the second case the 200 paid is shared over 150 and 450 without the trade-in: 200 * 150 /
    // 600 = 50 and 200 * 450 / 600 = 150. In the third, 100 over three equal lines gives 33,33
    // twice and 33,34 for the last. In the fourth, 0,02 over four lines is half a cent each,
    // rounded up to 0,01; the first two use it all up and the other two get no line.
    const struct {
        const char *name;
        QList<Line> lines;
        double paid;
        QList<Taken> taken;
    } cases[] = {
        {"one labour line", {{3, 1, 500}}, 200, {{3, 13, 1, -200}}},
        {"a part, a bike and a trade-in",
         {{2, 1, 150}, {1, 2, 450}, {1, 0, -100}},
         200,
         {{2, 12, 1, -50}, {1, 11, 2, -150}}},
        {"the cents the shares leave go to the last",
         {{3, 1, 100}, {3, 2, 100}, {3, 0, 100}},
         100,
         {{3, 13, 1, -33.33}, {3, 13, 2, -33.33}, {3, 13, 0, -33.34}}},
        {"shares rounded up leave none that pays back",
         {{3, 1, 100}, {3, 2, 100}, {3, 0, 100}, {2, 1, 100}},
         0.02,
         {{3, 13, 1, -0.01}, {3, 13, 2, -0.01}}},
    };
    int nummer = 103;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++nummer;
        double bedrag = 0;
        for (const Line &l : c.lines)
            bedrag += l.prys;
        this->addInvoice(nummer, 1, c.paid);
        // addInvoice writes a fixed 500, so the amount is set to the sum of the case's lines,
        // trade-in included: 150 + 450 - 100 = 500, but 300 and 400 in the last two cases.
        this->db().exec("UPDATE \"FACTUUR\" SET \"Bedrag\" = ? WHERE \"Nummer\" = ?", {bedrag, nummer});
        for (int i = 0; i < c.lines.size(); ++i) {
            const Line &l = c.lines[i];
            this->addBooking(nummer, i + 1, l.hoofdgroep);
            // The main group decides which table holds the line, and below also which column takes
            // the description. A part needs the quantity prefix, hence "1xDeel".
            const QString table = l.hoofdgroep == 1   ? SalesTables::TwoWheelerLines
                                  : l.hoofdgroep == 2 ? SalesTables::PartLines
                                                      : SalesTables::LabourLines;
            RowWriter::insert(
                this->db(), table,
                {{"FactuurNr", nummer},
                 {"VolgNr", i + 1},
                 {l.hoofdgroep == 1 ? "Type" : "Omschrijving", l.hoofdgroep == 2 ? "1xDeel" : "Regel"},
                 {"Prys", l.prys},
                 {"Btw", l.btw}});
        }
        TillEngine &till = *this->tills[0];
        // The cases pile up on one open receipt of till 1, so the total is compared as a
        // difference. For the second case that is 500 - 200 = 300.
        const Money before = till.totals.total;
        till.FactuurToevoegen(QString::number(nummer));
        EXPECT_EQ(till.totals.total - before, Money::fromDouble(bedrag - c.paid));
        // Lines of earlier cases are still on the receipt; the invoice number picks out those of
        // this one.
        QList<SqlRow> lines;
        for (const SqlRow &line : this->receiptLines())
            if (line[6].toInt() == nummer)
                lines << line;
        ASSERT_EQ(lines.size(), c.lines.size() + c.taken.size());
        for (int i = 0; i < c.taken.size(); ++i) {
            // The deductions come after all lines of the invoice, in the order of the lines they
            // belong to.
            const SqlRow &line = lines[c.lines.size() + i];
            const Taken &t = c.taken[i];
            EXPECT_EQ(line[0].toString(), "Reeds betaald");
            EXPECT_EQ(line[1].toInt(), 0) << "no article " << i;
            EXPECT_EQ(line[4].toInt(), t.hoofdgroep) << i;
            EXPECT_EQ(line[10].toInt(), t.groep) << i;
            EXPECT_EQ(line[9].toInt(), t.btw) << i;
            EXPECT_DOUBLE_EQ(line[3].toDouble(), t.totaal) << i;
            EXPECT_EQ(line[6].toInt(), nummer);
        }
    }
}

TYPED_TEST(TillWritesTest, CashInOrOutNeedsAPositiveAmountAndADescription)
{
    // A reference, so the dialog sees cashier 2 at till 2. Both numbers differ from the defaults
    // of the first till, and the stored row has to show them.
    TillContext &context = this->tills[1]->context;
    context.BediendeNummer = 2;
    TInUitKasForm dialog(context);
    activate(dialog);
    // The dialog opens on cash out; the second dialog below leaves it so and is stored as "Uit".
    EXPECT_EQ(text(dialog, "BedragLabel"), "Bedrag uit kassa");
    for (const auto &[amount, message] : {std::pair{"-10,00", "Bedrag moet positief zijn"},
                                          std::pair{"0,00", "Bedrag invullen a.u.b. !"},
                                          std::pair{"", "Bedrag invullen a.u.b. !"}}) {
        SCOPED_TRACE(amount);
        type(dialog, "BedragEdit", amount);
        PromptRecorder prompts;
        prompts.expect(Kind::Information, message);
        click(dialog, "OpslaanBitBtn");
    }
    // From here on the entry is cash in. The amount is now valid, so the missing description is
    // what gets refused.
    click(dialog, "InKasBitBtn");
    type(dialog, "BedragEdit", "25,50");
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Omschrijving invullen a.u.b. !");
        click(dialog, "OpslaanBitBtn");
    }
    EXPECT_EQ(dialog.InUit, "In");
    // None of the four refused attempts has left a row.
    EXPECT_EQ(this->count("InUitKas"), 0);
    type(dialog, "OmschrijvingEdit", "Wisselgeld bank");
    click(dialog, "OpslaanBitBtn");
    EXPECT_FALSE(dialog.isVisible());

    TInUitKasForm second(context);
    activate(second);
    type(second, "BedragEdit", "10");
    type(second, "OmschrijvingEdit", "Koffie");
    click(second, "OpslaanBitBtn");
    const auto rows = this->db().select(
        "SELECT \"InUit\", \"Bedrag\", \"KassaNr\", \"Bediende\", \"Omschrijving\", \"Volgnr\" FROM \"InUitKas\" "
        "ORDER BY \"Volgnr\"");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "In");
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 25.5);
    EXPECT_EQ(rows[0][2].toInt(), 2);
    EXPECT_EQ(rows[0][3].toInt(), 2);
    EXPECT_EQ(rows[1][0].toString(), "Uit");
    EXPECT_DOUBLE_EQ(rows[1][1].toDouble(), 10.0);
    EXPECT_EQ(rows[1][5].toInt(), 2);
}

// If two settlements read the paid amount and each wrote back its own sum, one payment would
// vanish. With 25 payments of 1 from one till and 25 of 2 from the other, the total shows it.
TYPED_TEST(TillWritesTest, TwoTillsPayingOneInvoiceAtOnceLoseNoPayment)
{
    this->addInvoice(700, 1);
    constexpr int PerTill = 25;
    QList<QList<ReceiptLine>> one, two;
    for (int i = 0; i < PerTill; ++i) {
        one << QList<ReceiptLine>{paying(700, 1)};
        two << QList<ReceiptLine>{paying(700, 2)};
    }
    // The list of failures must be empty; comparing it as a list prints the messages of a job that
    // did fail.
    EXPECT_EQ(this->atOnce({[&](Database &station) { ringAndSettle(station, 1, one); },
                            [&](Database &station) { ringAndSettle(station, 2, two); }}),
              QStringList());
    EXPECT_EQ(this->count("Kassahfd", "\"Status\" = 'Afgerekend'"), 2 * PerTill);
    // Fifty payments are added up in a single row: 25 * 1 + 25 * 2 = 75.
    EXPECT_EQ(this->count(SalesTables::Payments), 1);
    EXPECT_DOUBLE_EQ(this->db().selectValue("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 700").toDouble(),
                     PerTill * 3.0);
}

// One till sells A1 and then A2, the other A2 and then A1. Locking the article rows in receipt
// order could leave each waiting for the row the other holds, a deadlock PostgreSQL ends by
// aborting one of them.
TYPED_TEST(TillWritesTest, TwoSettlementsBookingTheSameArticlesInOppositeOrdersBothGoThrough)
{
    Database &db = this->db();
    if (!db.isPostgres())
        GTEST_SKIP() << "row locks of their own: PostgreSQL";
    for (const char *code : {"A1", "A2"})
        RowWriter::insert(db, "ARTIKEL",
                          {{"Code", code}, {"LevKey", "GAZ"}, {"VoorraadMuteren", 1}, {"Voorraad", 50}});
    // Each journal row takes a while: the other settlement has locked its first article by then.
    db.exec("CREATE FUNCTION traag() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(0.1); RETURN NEW; END $$ "
            "LANGUAGE plpgsql");
    // Runs inside the settling transaction, so the 0,1 second is spent with the article locks
    // still held.
    db.exec("CREATE TRIGGER traag AFTER INSERT ON \"VoMut\" FOR EACH ROW EXECUTE FUNCTION traag()");
    constexpr int PerTill = 3;
    QList<QList<ReceiptLine>> forward, backward;
    for (int i = 0; i < PerTill; ++i) {
        forward << QList<ReceiptLine>{article("A1", 1), article("A2", 2)};
        backward << QList<ReceiptLine>{article("A2", 2), article("A1", 1)};
    }
    EXPECT_EQ(this->atOnce({[&](Database &station) { ringAndSettle(station, 1, forward); },
                            [&](Database &station) { ringAndSettle(station, 2, backward); }}),
              QStringList());
    EXPECT_EQ(this->count("Kassahfd", "\"Status\" = 'Afgerekend'"), 2 * PerTill);
    // Each of the six receipts takes one A1 and two A2: 50 - 6 = 44 and 50 - 12 = 38. Two lines on
    // six receipts make twelve journal rows.
    EXPECT_EQ(db.selectValue("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'A1'").toInt(), 50 - 2 * PerTill);
    EXPECT_EQ(db.selectValue("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'A2'").toInt(), 50 - 4 * PerTill);
    EXPECT_EQ(this->count("VoMut"), 4 * PerTill);
}

TYPED_TEST(TillWritesTest, AnInvoiceEnteredAtTwoTillsAtOnceComesOnOneReceipt)
{
    this->addInvoice(100, 1);
    this->addBooking(100, 1, 3);
    RowWriter::insert(
        this->db(), SalesTables::LabourLines,
        {{"FactuurNr", 100}, {"VolgNr", 1}, {"Omschrijving", "Afstellen"}, {"Prys", 500.0}, {"Btw", 1}});
    // Till 1 has entered it and not committed yet when till 2 enters it.
    std::atomic<bool> entered = false;
    QString failed;
    std::thread first([&] {
        try {
            auto station = this->otherWorkstation();
            TillEngine till(*station);
            till.settings.rates = Rates;
            till.printerName = "Niets";
            till.context.KassaNummer = 1;
            // Opened before the invoice is entered, so that the receipt line stays uncommitted
            // during the sleep below and till 2 meets it in that state.
            Transaction entering(*station);
            till.FactuurToevoegen("100");
            entered = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            entering.commit();
        } catch (const std::exception &error) {
            failed = QString::fromUtf8(error.what());
            // Set on failure as well, or the loop in the main thread would never end. The message
            // is stored first and read only after the join.
            entered = true;
        }
    });
    while (!entered)
        std::this_thread::yield();
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Deze factuur staat al op een open kassabon!");
        // Should this call come only after the commit, the same refusal is due, so the result does
        // not hang on the 300 milliseconds.
        this->tills[1]->FactuurToevoegen("100");
        EXPECT_EQ(prompts.pending(), 0);
    }
    first.join();
    EXPECT_EQ(failed, "");
    // The refused till has not opened a receipt either; the one header in the table is that of
    // till 1.
    EXPECT_EQ(this->tills[1]->bonnummer, 0);
    EXPECT_EQ(this->count("Kassahfd"), 1);
    EXPECT_EQ(this->count("Kassargl", "\"FactuurNr\" = 100"), 1);
}
