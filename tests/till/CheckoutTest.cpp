/*
 * Runs the till's checkout from entry to settlement, with the fixture's tests repeated for each
 * engine in Engines. The forms are driven by key and click, and results are read from the tables,
 * the raw print jobs and the form's own widgets. Dialogs on the way are answered by handlers
 * placed on one shared script beforehand, messages by a PromptRecorder. A typical test builds a
 * receipt, presses F12 and then checks status, stock, stock movements and payments together, so
 * that a half-done settlement would show. Several tests let a second workstation change the same
 * rows between two steps, because the till must then refuse and leave everything as it was.
 */
#include "till/Afreken.h"
#include "till/HandInv.h"
#include "till/KasCorr.h"
#include "till/KasMut.h"
#include "till/KasMutTouch.h"
#include "till/Wissel.h"

#include "TillFormFixture.h"
#include "platform/core/DutchFormat.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/StorageFaults.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DataGrid.h"
#include "sales/DocumentMoves.h"
#include "sales/InvBet.h"
#include "sales/InvoicePayments.h"
#include "sales/SaleFinishing.h"
#include "sales/SalesTables.h"
#include "stock/RawJobFolder.h"
#include "support/EnglishWords.h"
#include "support/FullDisk.h"
#include "support/PromptRecorder.h"
#include "support/UncommittedChange.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <future>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// Checkout through the keyboard till on either engine: cashier Anna on till 1, an article whose
// stock the till keeps, and payment buttons for the direct settlement.
template <class Engine> class CheckoutTest : public TillFormFixtureOn<Engine>
{
protected:
    using Base = TillFormFixtureOn<Engine>;
    using Base::count;
    using Base::db;
    using Base::jobs;
    using Base::writeIni;

    void SetUp() override
    {
        Base::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the rows below would still be written.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->openToday();
        this->addBell();
        // The numbers and keys matter to the tests: Button31 pays with "Pin", and the hot key K
        // pays with "Kontant".
        for (auto [knop, key, kind] : {std::tuple{31, "P", "Pin"}, std::tuple{32, "K", "Kontant"}})
            RowWriter::insert(db(), TillTables::Buttons,
                              {{"Knop", knop},
                               {"Soort", "Afrekenwijze"},
                               {"KnopTekst", kind},
                               {"Sneltoets", key},
                               {"AfrekenWijze", kind},
                               {"Negatief", "N"},
                               {"Geblokkeerd", "N"}});
        writeIni("KASSA", "KOMMA", "JA");
        // The change dialog can follow a settlement in any test, so it gets one standing answer
        // here; timesShown still counts how often it came.
        forms.template answer<TWisselgeldForm>(QDialog::Accepted);
        // Invoice 700 is open for 500,00. The tests that put its lines on a receipt pay at most
        // 100,00 of it, so they stay below what is due.
        addInvoice(700, 500);
    }
    // An invoice of one labour line, as the till's invoice field takes it.
    void addInvoice(int nummer, double bedrag)
    {
        // The amount goes into the header here and into the labour line below. The two have to
        // agree: the till rings up 500,00 for an invoice of 500.
        RowWriter::insert(db(), SalesTables::Header, {{"Nummer", nummer}, {"Klant", 8}, {"Status", 1}, {"Bedrag", bedrag}});
        RowWriter::insert(db(), SalesTables::Bookings,
                          {{"VerkoopNr", nummer}, {"VolgNr", 1}, {"Klant", 8}, {"Hoofdgroep", 3}});
        RowWriter::insert(db(), SalesTables::LabourLines,
                          {{"FactuurNr", nummer}, {"VolgNr", 1}, {"Omschrijving", "Grote beurt"}, {"Prys", bedrag},
                           {"Btw", 1}});
    }
    // Goes the cashier's way through the F3 button, so refusals and lock waits of the invoice
    // field are met. invoiceReceipt skips all that and writes to the store directly.
    void enterInvoice(TInvoerenKassaMutatiesForm &till, int nummer)
    {
        click(till, "F3BitBtn");
        type(till, "FactuurNummerEdit", QString::number(nummer));
        click(till, "ToevoegenBitBtn");
    }
    // Pays what the dialog proposes.
    void payAsProposed()
    {
        // One call serves later checkouts as well: tests settle twice after calling it once. The
        // click on OK decides the outcome, not the Rejected that is returned.
        forms.template on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
            click(dialog, "OkBitBtn");
            return QDialog::Rejected;
        });
    }
    // This name hides the base's ringUp, so a test that opens another form has to call it through
    // Base.
    void ringUp(const std::function<void(TInvoerenKassaMutatiesForm &)> &body) { Base::ringUp(forms, body); }
    // A count may precede the code: "2x8712345678901" enters two pieces of article A1 at 4,95,
    // together 9,90.
    void scan(TInvoerenKassaMutatiesForm &till, const QString &input)
    {
        type(till, "InvoerEdit", input);
        pressKey(till, "InvoerEdit", Qt::Key_Return);
    }
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db().selectValue(sql, params);
    }
    // The stock of A1 starts at 5. An untouched 5 therefore means nothing was booked, and 3 means
    // two pieces were booked once.
    int voorraad() { return value("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = 'A1'").toInt(); }
    QString status(int bon)
    {
        return value("SELECT \"Status\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {bon}).toString();
    }
    // Reads a single value, so a second payment row for the invoice would go unnoticed here; where
    // that matters, the test counts the BETAAL rows as well.
    double paidOn(int factuur)
    {
        return value("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {factuur}).toDouble();
    }
    // An open receipt of Anna on till 1 holding lines of invoice factuur, as the invoice field adds them.
    int invoiceReceipt(int factuur, const QList<double> &totals)
    {
        QList<ReceiptLine> lines;
        for (int i = 0; i < totals.size(); ++i) {
            ReceiptLine line;
            // The line names the article whose stock is kept, so a test can tell that an invoice
            // line leaves that stock alone.
            line.artikelCode = "A1";
            line.levKey = "GAZ";
            line.omschrijving = "Factuurregel";
            line.prijs = line.totaal = Money::fromDouble(totals[i]);
            line.factuurNr = factuur;
            line.factuurVolgNr = i + 1;
            line.hfdGroep = 2;
            lines << line;
        }
        // Receipt number 0 asks the store for a new receipt; the number it gave out is what the
        // caller gets back.
        return ReceiptStore::addLines(db(), 0, VastleggenDatumTijd(QDateTime::currentDateTime()), {1, 1},
                                      lines, {21, 9})
            .bonnummer;
    }
    // One script lives for the whole test, so its timesShown counts add up over several checkouts.
    ModalFormScript forms;
};

// The fixture is a template over the engine. That is why the tests reach its members through
// this-> and have to write "template" before its member templates.
TYPED_TEST_SUITE(CheckoutTest, Engines, EngineNames);

TYPED_TEST(CheckoutTest, SettlingBooksStockAndRecordsThePayments)
{
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        // Two pieces in one line, so the quantity, the amount and the stock each have a value of
        // their own to check.
        this->scan(till, "2x8712345678901");
        const int bon = till.engine.bonnummer;
        // Takes away the jobs the scan has sent, so that the count further down covers F12 alone.
        takeRawJobs(this->jobs());
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_EQ(this->voorraad(), 3);
        const auto rows =
            this->db().select("SELECT \"Soort\", \"Aantal\", \"Totaal\", \"KassaBonNr\", \"BtwBedr\" "
                              "FROM \"VoMut\"");
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toString(), "Kassa");
        // A sale is booked as a negative movement: two pieces out are -2 and -9,90. The return
        // further down is booked as 1.
        EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), -2);
        EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), -9.90);
        EXPECT_EQ(rows[0][3].toInt(), bon);
        const auto header = this->db().select("SELECT \"Betaalwijze1\", \"BedrBetw1\", \"Wisselgeld\", "
                                              "\"Betaalwijze2\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?",
                                              {bon});
        EXPECT_EQ(header[0][0].toString(), "Kontant");
        // The dialog proposed the exact total, so the first payment method takes all of it, with
        // no change and no second method.
        EXPECT_DOUBLE_EQ(header[0][1].toDouble(), 9.90);
        EXPECT_DOUBLE_EQ(header[0][2].toDouble(), 0);
        EXPECT_EQ(header[0][3].toString(), "");
        EXPECT_EQ(text(till, "TotaalEdit"), "0,00");
        // Te betalen, Betaald, the receipt's four documents and the greeting.
        EXPECT_EQ(takeRawJobs(this->jobs()).size(), 3 + 3 + 4 + 3);

        // A return raises the stock again and starts a new receipt.
        pressKey(till, "InvoerEdit", Qt::Key_F6);
        // F6 has switched to return mode, so the same scan now takes a piece back and the stock
        // goes from 3 to 4.
        this->scan(till, "8712345678901");
        EXPECT_EQ(till.engine.bonnummer, bon + 1);
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->voorraad(), 4);
        EXPECT_DOUBLE_EQ(
            this->value("SELECT \"Aantal\" FROM \"VoMut\" WHERE \"KassaBonNr\" = ?", {bon + 1}).toDouble(),
            1);
        // Return mode ends with the receipt; otherwise the next customer's sale would be booked as
        // a return.
        EXPECT_FALSE(till.engine.retour);
    });
}

TYPED_TEST(CheckoutTest, InvoiceLinesAddToTheInvoicesPaymentRowAndMoveNoStock)
{
    this->payAsProposed();
    // The cashier paid with a card; the invoice's payment row says "Kontant" all the same.
    this->forms.template on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
        choose(dialog, "Soort1ComboBox", "Pin");
        click(dialog, "OkBitBtn");
        return QDialog::Rejected;
    });
    // Stored before the till opens. The till picks up the open receipt by itself, as the first
    // check inside ringUp confirms.
    const int first = this->invoiceReceipt(700, {30.0, 45.5});
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        EXPECT_EQ(till.engine.bonnummer, first);
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        // Both lines belong to invoice 700 and are paid as one amount: 30,00 + 45,50 = 75,50.
        EXPECT_DOUBLE_EQ(this->paidOn(700), 75.5);
        EXPECT_EQ(this->value("SELECT \"Betaalwijze\" FROM \"BETAAL\"").toString(), "Kontant");
    });
    // A second receipt for the same invoice. Its 24,50 has to be added to the row already there,
    // 75,50 + 24,50 = 100,00, instead of making a new row.
    this->invoiceReceipt(700, {24.5});
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_DOUBLE_EQ(this->paidOn(700), 100.0);
    });
    EXPECT_EQ(this->count("BETAAL"), 1);
    // The lines name article A1, yet the stock is still 5 and no movement is written.
    EXPECT_EQ(this->voorraad(), 5);
    EXPECT_EQ(this->count("VoMut"), 0);
}

// The header shows an invoice while it is on the receipt in hand: not one the till refused, not
// after the receipt was settled.
TYPED_TEST(CheckoutTest, TheHeaderShowsTheInvoiceOnlyWhileItsReceiptIsInHand)
{
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        {
            PromptRecorder prompts;
            // The wording of the refusal is not this test's subject, so whatever the till says is
            // let through.
            prompts.allowUnscriptedMessages();
            this->enterInvoice(till, 7001); // no such invoice
        }
        EXPECT_EQ(text(till, "FactuurnummerLabel"), "");
        this->enterInvoice(till, 700);
        EXPECT_EQ(text(till, "FactuurnummerLabel"), "700");
        this->scan(till, "8712345678901");
        // An article on the same receipt does not push the invoice number out of the header.
        EXPECT_EQ(text(till, "FactuurnummerLabel"), "700");
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(text(till, "FactuurnummerLabel"), "");
        this->scan(till, "8712345678901");
        // This scan starts a new receipt, which must not bring back the number of the settled one.
        EXPECT_EQ(text(till, "FactuurnummerLabel"), "");
    });
}

TYPED_TEST(CheckoutTest, AReceiptBegunBeforeMidnightKeepsItsDateWhenSettled)
{
    // The cash-up counts it in the session it was begun in.
    const QDate yesterday = Today.addDays(-1);
    ReceiptLine line;
    line.omschrijving = "Factuur 700";
    line.prijs = line.totaal = Money::fromDouble(30);
    line.factuurNr = 700;
    line.hfdGroep = 3;
    // The store takes the moment from its caller, so the receipt can be begun yesterday at
    // 23:58:10 without touching the clock.
    const int bon =
        ReceiptStore::addLines(this->db(), 0, {yesterday, QTime(23, 58, 10)}, {1, 1}, {line}, {21, 9})
            .bonnummer;
    // Stands in for the payment dialog: it carries the method and the amount that the dialog would
    // have left in the context.
    TillContext payment;
    payment.GekozenBetaalwijze1 = "Kontant";
    payment.GekozenBedrag1 = payment.TotaalBetaald = Money::fromDouble(30);
    TillCheckout::settle(this->db(), bon, payment, Money::fromDouble(30));
    EXPECT_EQ(this->status(bon), "Afgerekend");
    EXPECT_EQ(this->value("SELECT \"Datum\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {bon}).toDate(),
              yesterday);
    // The invoice's payment follows the receipt's date too. With the day of settling, receipt and
    // payment would fall on different days.
    EXPECT_EQ(this->value("SELECT \"Datum\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 700").toDate(), yesterday);
}

TYPED_TEST(CheckoutTest, AFailedSettlementLeavesEverythingAsItWasAndPrintsNothing)
{
    Database &db = this->db();
    // With the scan below, the receipt holds an invoice line and an article line, so the
    // settlement has payment, stock and movement to undo.
    const int bon = this->invoiceReceipt(700, {30.0});
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "2x8712345678901");
        // The header's write is the last step of the settlement: it fails after stock and payments.
        if (db.isPostgres()) {
            // PostgreSQL needs a function behind the trigger, while SQLite takes the RAISE inline.
            // Both fire only when the status becomes "Afgerekend", so other updates of the header
            // still pass.
            db.exec(
                "CREATE FUNCTION weiger() RETURNS trigger AS $$ BEGIN IF NEW.\"Status\" = 'Afgerekend' THEN "
                "RAISE EXCEPTION 'Schijf vol'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
            db.exec(
                "CREATE TRIGGER weiger BEFORE UPDATE ON \"Kassahfd\" FOR EACH ROW EXECUTE FUNCTION weiger()");
        } else
            db.exec("CREATE TRIGGER weiger BEFORE UPDATE ON \"Kassahfd\" WHEN NEW.\"Status\" = 'Afgerekend' "
                    "BEGIN SELECT RAISE(ABORT, 'Schijf vol'); END");
        takeRawJobs(this->jobs());
        {
            PromptRecorder prompts;
            // The text raised inside the database is what the cashier gets to read.
            prompts.expect(Kind::Error, "Schijf vol");
            pressKey(till, "InvoerEdit", Qt::Key_F12);
            EXPECT_EQ(prompts.pending(), 0);
        }
        EXPECT_EQ(this->status(bon), "Open");
        EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ?", {bon}), 2);
        EXPECT_EQ(this->voorraad(), 5);
        EXPECT_EQ(this->count("VoMut"), 0);
        EXPECT_EQ(this->count("BETAAL"), 0);
        // The till keeps the receipt in hand, so F12 can be pressed again without looking it up.
        EXPECT_EQ(till.engine.bonnummer, bon);
        // Only "Te betalen" reached the display: no receipt, no drawer.
        const QList<QByteArray> sent = takeRawJobs(this->jobs());
        // One text on the display makes three jobs, with the text itself in the middle. The count
        // is asserted because the next line indexes into the list.
        ASSERT_EQ(sent.size(), 3);
        EXPECT_TRUE(sent[1].startsWith("Te betalen"));

        // Once the fault is gone the same receipt settles, booking everything once.
        db.exec("DROP TRIGGER weiger" + QString(db.isPostgres() ? " ON \"Kassahfd\"" : ""));
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        // 5 - 2 = 3: the failed attempt has left no booking behind that the second one would add
        // to.
        EXPECT_EQ(this->voorraad(), 3);
        EXPECT_EQ(this->count("VoMut"), 1);
        EXPECT_DOUBLE_EQ(this->paidOn(700), 30.0);
    });
}

// A full disk under the data folder: the settlement is told in Dutch and undone whole; once there is
// room the same receipt settles.
TYPED_TEST(CheckoutTest, AFullDiskUnderTheDataFolderIsToldInDutchAndTheReceiptSettlesOnceThereIsRoom)
{
    if (this->db().isPostgres())
        GTEST_SKIP() << "the server's disk is the server's own";
    const int bon = this->invoiceReceipt(700, {30.0});
    FullDataDisk disk(this->db());
    if (!disk.onTmpfs())
        GTEST_SKIP() << "no tmpfs can be mounted here: the size limit would stop the display's job first";
    // Replaces the global data module, so that the till opened below works with the settings of
    // the limited disk.
    delete RovenaDataModule;
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(disk.settings()));
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "2x8712345678901");
        // Filled after the scan, so that the line is stored normally and the settlement is the
        // first to run out of room.
        disk.fill();
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, DiskFull::messageFor(disk.settings().dataFolder));
            pressKey(till, "InvoerEdit", Qt::Key_F12);
            EXPECT_EQ(prompts.pending(), 0);
            // Checks every text shown, so a message passed on untranslated from the system or the
            // database would fail here.
            for (const QString &shown : prompts.texts())
                EXPECT_EQ(englishWordsIn(shown), QStringList()) << shown.toStdString();
        }
        // Room comes back before the tables are checked and F12 is pressed again.
        disk.makeRoom();
        EXPECT_EQ(this->status(bon), "Open");
        EXPECT_EQ(this->voorraad(), 5);
        EXPECT_EQ(this->count("BETAAL"), 0);
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_EQ(this->voorraad(), 3);
        EXPECT_DOUBLE_EQ(this->paidOn(700), 30.0);
    });
}

TYPED_TEST(CheckoutTest, AReceiptSettledAtAnotherWorkstationIsRefusedAndLeavesTheView)
{
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "8712345678901");
        const int bon = till.engine.bonnummer;
        // The other workstation of this till settled it a moment ago.
        RowWriter::update(this->db(), TillTables::Headers, {{"Status", "Afgerekend"}}, {{"Bonnummer", bon}});
        takeRawJobs(this->jobs());
        {
            PromptRecorder prompts;
            // The till still shows the receipt as open; the refusal has to come from the status in
            // the database at the moment of settling.
            prompts.expect(Kind::Error,
                           QString("Bon %1 is niet meer open en wordt niet afgerekend.").arg(bon));
            pressKey(till, "InvoerEdit", Qt::Key_F12);
            EXPECT_EQ(prompts.pending(), 0);
        }
        // The other workstation's part was played by changing the status alone, without booking.
        // Stock or movements found here could therefore only come from this till.
        EXPECT_EQ(this->voorraad(), 5);
        EXPECT_EQ(this->count("VoMut"), 0);
        EXPECT_EQ(takeRawJobs(this->jobs()).size(), 3); // "Te betalen" only
        // The next line starts a receipt of its own instead of joining the settled one.
        this->scan(till, "8712345678901");
        EXPECT_EQ(till.engine.bonnummer, bon + 1);
        EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ?", {bon}), 1);
    });
}

// Takes five actions on a receipt that another workstation has just closed, by settling or by
// deleting it. Each must be refused with its own message, leave the stored lines alone and empty
// the view, first in the keyboard form and then in the touch form.
TYPED_TEST(CheckoutTest, AReceiptClosedAtAnotherWorkstationTakesNothingMoreAndBothFacesShowItGone)
{
    this->payAsProposed();
    // Puts a handler on the script for the correction dialog and returns the F11 press that opens
    // it. askDelete leaves the quantity field untouched. The handler runs after this lambda has
    // returned, so it holds copies of button and askDelete.
    const auto correction = [&](const char *button, bool askDelete = false) {
        this->forms.template on<TKassaCorrectieForm>([=](TKassaCorrectieForm &dialog) {
            if (!askDelete)
                type(dialog, "AantalEdit", "2");
            click(dialog, button);
            return QDialog::Accepted;
        });
        return [](TInvoerenKassaMutatiesForm &till) { pressKey(till, "InvoerEdit", Qt::Key_F11); };
    };
    // Closes the receipt through the other connection with a full payment for its single piece,
    // 4,95.
    const auto settled = [&](Database &station, int bon) {
        TillContext paid;
        paid.GekozenBetaalwijze1 = "Pin";
        paid.GekozenBedrag1 = paid.TotaalBetaald = Money::fromDouble(4.95);
        TillCheckout::settle(station, bon, paid, Money::fromDouble(4.95));
    };
    // Deleting keeps the rows: the status becomes "Verwijderd", and the line can still be counted
    // afterwards.
    const auto deleted = [](Database &station, int bon) { ReceiptStore::deleteReceipt(station, bon); };
    // prepare is called just before the action, sets up any dialog answer and returns the action
    // itself. close is what the other workstation does first; status and refusal are what must be
    // found afterwards, with %1 for the receipt number.
    const struct {
        const char *step;
        std::function<std::function<void(TInvoerenKassaMutatiesForm &)>()> prepare;
        std::function<void(Database &, int)> close;
        const char *status, *refusal;
    } steps[] = {
        {"scan", [&] { return [&](TInvoerenKassaMutatiesForm &till) { this->scan(till, "8712345678901"); }; },
         settled, "Afgerekend", "Bon %1 is niet meer open; er is niets aan toegevoegd."},
        {"correct", [&] { return correction("DoorgaanBitBtn"); }, deleted, "Verwijderd",
         "Bon %1 is niet meer open; de regel is niet gecorrigeerd."},
        {"delete line", [&] { return correction("RegelVerwijderenBitBtn"); }, settled, "Afgerekend",
         "Bon %1 is niet meer open; de regel is niet verwijderd."},
        {"delete receipt", [&] { return correction("BonVerwijderenBitBtn", true); }, settled, "Afgerekend",
         "Bon %1 is niet meer open en wordt niet verwijderd."},
        {"checkout",
         [] { return [](TInvoerenKassaMutatiesForm &till) { pressKey(till, "InvoerEdit", Qt::Key_F12); }; },
         deleted, "Verwijderd", "Bon %1 is niet meer open en wordt niet afgerekend."},
    };
    // Takes the keyboard form by reference. The touch form converts to it, so the same steps serve
    // both.
    const auto body = [&](TInvoerenKassaMutatiesForm &till) {
        for (const auto &step : steps) {
            SCOPED_TRACE(step.step);
            // After the refusal before, the line starts a receipt of its own.
            this->scan(till, "8712345678901");
            const int bon = till.engine.bonnummer;
            EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ?", {bon}), 1);
            EXPECT_EQ(text(till, "TotaalEdit"), "4,95");
            // The receipt is closed behind the form's back: the view still shows it with 4,95 when
            // the action starts.
            step.close(*this->otherWorkstation(), bon);
            const auto act = step.prepare();
            {
                PromptRecorder prompts;
                // Deleting a whole receipt asks for confirmation first, so the refusal comes after
                // the Yes.
                if (QString(step.step) == "delete receipt")
                    prompts.expect(Kind::YesNo, "Wilt U deze bon verwijderen?", Prompts::Answer::Yes);
                prompts.expect(Kind::Error, QString(step.refusal).arg(bon));
                act(till);
                EXPECT_EQ(prompts.pending(), 0);
            }
            EXPECT_EQ(this->status(bon), step.status);
            // Exactly one line with quantity 1 shows that the extra scan was not stored and that
            // the correction to 2 did not go through.
            EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ? AND \"Aantal\" = 1", {bon}), 1);
            EXPECT_DOUBLE_EQ(
                this->value("SELECT \"TotBedrag\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {bon})
                    .toDouble(),
                4.95);
            // The receipt has left the view at once, not only at the next key.
            EXPECT_EQ(till.engine.bonnummer, 0);
            EXPECT_EQ(text(till, "TotaalEdit"), "0,00");
            EXPECT_EQ(text(till, "BonnummerLabel"), "0");
            EXPECT_EQ(till.KassaRglDBGrid->model()->rowCount(), 0);
            EXPECT_TRUE(till.F10BitBtn->isEnabled());
        }
    };
    this->ringUp(body);
    // Calls the base's ringUp by name, because the one in this fixture hides it and takes the
    // keyboard form only.
    this->Base::template ringUp<TInvoerenKassaMutatiesTouchForm>(
        this->forms, [&](TInvoerenKassaMutatiesTouchForm &till) { body(till); }, 1024);
}

TYPED_TEST(CheckoutTest, ACancelledCheckoutChangesNothingAndGivesTheReceiptBackAfterTheLogOn)
{
    // With this setting the till asks for a log-on after every checkout, whether cancelled or
    // settled. It is written before the form is opened.
    this->writeIni("KASSA", "AANMELDEN", "TRANSACTIE");
    this->forms.template on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
        click(dialog, "AnnulerenBitBtn");
        return QDialog::Rejected;
    });
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "8712345678901");
        const int bon = till.engine.bonnummer;
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        // Once when the till opened and once after the cancelled checkout.
        EXPECT_EQ(this->forms.template timesShown<TAanmeldenBediendeForm>(), 2);
        EXPECT_EQ(this->status(bon), "Open");
        EXPECT_EQ(this->voorraad(), 5);
        // The receipt is found again after the log-on under its old number, instead of being left
        // behind as an open one.
        EXPECT_EQ(till.engine.bonnummer, bon);
        EXPECT_EQ(text(till, "TotaalEdit"), "4,95");
        // Nothing was paid, so there is no change to show.
        EXPECT_EQ(this->forms.template timesShown<TWisselgeldForm>(), 0);

        // A settled checkout logs off as well.
        this->payAsProposed();
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_EQ(this->forms.template timesShown<TAanmeldenBediendeForm>(), 3);
        EXPECT_EQ(till.engine.bonnummer, 0);
    });
}

TYPED_TEST(CheckoutTest, APrinterFailureAfterTheCommitIsToldOnceAndTheSaleStaysSettled)
{
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "8712345678901");
        const int bon = till.engine.bonnummer;
        // Points the printer at a folder that does not exist. This is done after the scan, so the
        // failures counted below belong to the checkout alone.
        EngineSettings::setValue("RawPrinters", "Bonprinter", "folder:" + this->jobs() + "/missing");
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Fout bij het initialiseren van de printer");
        prompts.expect(Kind::Error, "Fout bij het initialiseren van de printer");
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        // One for "Te betalen" before the dialog, one for everything after the commit.
        EXPECT_EQ(prompts.shown().size(), 2u);
        // Printing comes after the commit, so a failing printer can no longer undo the sale: one
        // piece is booked, 5 - 1 = 4.
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_EQ(this->voorraad(), 4);
        EXPECT_EQ(this->forms.template timesShown<TWisselgeldForm>(), 1);
    });
}

TYPED_TEST(CheckoutTest, PaymentButtonsSettleAtOnceWhenTheTenderedAmountCoversTheTotal)
{
    // typed is what stands in InvoerEdit when the payment button is clicked. A null message means
    // the sale settles; tendered and change are checked in that case only.
    struct Case {
        double total;
        const char *typed;
        const char *message; // refused
        double tendered, change;
    };
    // An empty field pays the exact total. With 20,00 typed on 12,50 the change is 7,50, while
    // 10,00 falls short and is refused. For a return the sizes are compared, so 10,00 on -12,50 is
    // refused as well.
    const Case cases[] = {
        {12.50, "10,00", "Nog geen volledige betaling !", 0, 0},
        {12.50, "20,00", nullptr, 20.00, 7.50},
        {12.50, "", nullptr, 12.50, 0},
        {-12.50, "", nullptr, -12.50, 0},
        {-12.50, "10,00", "Nog geen volledige retour !", 0, 0},
        {12.50, "2x10,00", "x-teken niet gebruiken bij afrekenen !", 0, 0},
    };
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " on " + std::to_string(c.total));
            // The hand entry dialog makes a line of any amount. The price is typed without a sign;
            // return mode is what makes the total negative.
            this->forms.template on<THandInvoerForm>([&](THandInvoerForm &dialog) {
                type(dialog, "OmschrijvingEdit", "Reparatie");
                type(dialog, "PrijsEdit", DutchFormat::formatFloat("0.00", std::abs(c.total)));
                click(dialog, "DoorgaanBitBtn");
                return QDialog::Accepted;
            });
            // F6 has to come before F2, so that the line is entered as a return from the start.
            if (c.total < 0)
                pressKey(till, "InvoerEdit", Qt::Key_F6);
            pressKey(till, "InvoerEdit", Qt::Key_F2);
            const int bon = till.engine.bonnummer;
            PromptRecorder prompts;
            if (c.message)
                prompts.expect(Kind::Information, c.message);
            type(till, "InvoerEdit", c.typed);
            // Button31 is the "Pin" button that SetUp stored under that number.
            click(till, "Button31");
            EXPECT_EQ(prompts.shown().size(), c.message ? 1u : 0u);
            // Direct settlement goes past the payment dialog, so that dialog must never have been
            // opened.
            EXPECT_EQ(this->forms.template timesShown<TAfrekenenForm>(), 0);
            if (c.message) {
                EXPECT_EQ(this->status(bon), "Open");
                // What was typed stays in the field after a refusal, so the cashier can correct
                // it.
                EXPECT_EQ(text(till, "InvoerEdit"), c.typed);
                // Settled afterwards with the exact total through the hot key.
                type(till, "InvoerEdit", "");
                // In an empty field the letter acts as a hot key, in lower case too, and pays the
                // exact total. This also closes the receipt, so the next case starts on a new one.
                QTest::keyClicks(till.InvoerEdit, "k");
                EXPECT_EQ(this->status(bon), "Afgerekend");
                continue;
            }
            const auto header = this->db().select(
                "SELECT \"Status\", \"Betaalwijze1\", \"BedrBetw1\", \"Wisselgeld\" FROM \"Kassahfd\" "
                "WHERE \"Bonnummer\" = ?",
                {bon});
            EXPECT_EQ(header[0][0].toString(), "Afgerekend");
            EXPECT_EQ(header[0][1].toString(), "Pin");
            EXPECT_DOUBLE_EQ(header[0][2].toDouble(), c.tendered);
            EXPECT_DOUBLE_EQ(header[0][3].toDouble(), c.change);
            EXPECT_EQ(text(till, "InvoerEdit"), "");
        }
    });
}

TYPED_TEST(CheckoutTest, ALineAddedWhileTheCheckoutIsShownIsNotSettledWithoutItsPayment)
{
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "8712345678901");
        const int bon = till.engine.bonnummer;
        // The checkout shows 4,95; the other workstation of the till adds a line of 10,00 meanwhile.
        this->forms.template on<TAfrekenenForm>([&](TAfrekenenForm &dialog) {
            ReceiptLine line;
            line.omschrijving = "Reparatie";
            line.prijs = line.totaal = Money::fromDouble(10);
            ReceiptStore::addLine(*this->otherWorkstation(), bon, VastleggenDatumTijd(QDateTime::currentDateTime()),
                                  {1, 1}, line, {21, 9});
            // The cashier accepts the 4,95 the dialog has shown, although the stored total is
            // 14,95 by now.
            click(dialog, "OkBitBtn");
            return QDialog::Rejected;
        });
        takeRawJobs(this->jobs());
        {
            PromptRecorder prompts;
            // 4,95 + 10,00 = 14,95. Settling would close the receipt with 10,00 unpaid, so the
            // till compares the total that was shown with the stored one.
            prompts.expect(Kind::Error, QString("Bon %1 is intussen gewijzigd: het totaal is nu 14,95. Er is niets "
                                                "afgerekend; reken opnieuw af.")
                                            .arg(bon));
            pressKey(till, "InvoerEdit", Qt::Key_F12);
            EXPECT_EQ(prompts.pending(), 0);
        }
        EXPECT_EQ(this->status(bon), "Open");
        EXPECT_EQ(this->voorraad(), 5);
        EXPECT_EQ(this->count("VoMut"), 0);
        EXPECT_EQ(takeRawJobs(this->jobs()).size(), 3); // "Te betalen" only: no receipt, no drawer
        EXPECT_EQ(till.engine.bonnummer, bon);
        // After the refusal the view is read again, so the cashier sees the line that came from
        // the other workstation.
        EXPECT_EQ(text(till, "TotaalEdit"), "14,95");
        EXPECT_EQ(till.KassaRglDBGrid->model()->rowCount(), 2);

        // F12 again settles both lines for their total.
        this->payAsProposed();
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_DOUBLE_EQ(this->value("SELECT \"BedrBetw1\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?", {bon}).toDouble(),
                         14.95);
        // Only the article line moves stock, from 5 to 4; the "Reparatie" line names no article.
        EXPECT_EQ(this->voorraad(), 4);
    });
}

TYPED_TEST(CheckoutTest, AConflictTheServerReportsIsRetriedOnceAndThenToldInDutch)
{
    Database &db = this->db();
    if (!db.isPostgres())
        GTEST_SKIP() << "deadlocks and serialisation failures are PostgreSQL's";
    this->payAsProposed();
    // Breaks the settlement's last write off as a serialisation failure, as often as the sequence allows.
    db.exec("CREATE SEQUENCE konflikt");
    db.exec("CREATE TABLE konfliktgrens (n integer)");
    // The first three settlement writes fail. The first F12 uses up 1 and 2 and gives up; the
    // second fails on 3, tries again and passes on 4.
    db.exec("INSERT INTO konfliktgrens VALUES (3)");
    // nextval is not undone by a rollback, so the count goes on although each failed attempt is
    // rolled back. 40001 is the standard SQLSTATE for a serialisation failure.
    db.exec("CREATE FUNCTION konflikt() RETURNS trigger AS $$ BEGIN IF nextval('konflikt') <= (SELECT n FROM "
            "konfliktgrens) THEN RAISE EXCEPTION 'could not serialize access due to concurrent update' USING "
            "ERRCODE = '40001'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
    // Bound to the status "Afgerekend", so updates of the header while lines are being added do
    // not use up the sequence.
    db.exec("CREATE TRIGGER konflikt BEFORE UPDATE ON \"Kassahfd\" FOR EACH ROW WHEN (NEW.\"Status\" = "
            "'Afgerekend') EXECUTE FUNCTION konflikt()");
    const QString again = "Een andere kassa schreef op hetzelfde moment dezelfde gegevens. ";
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        this->scan(till, "8712345678901");
        const int bon = till.engine.bonnummer;
        {
            // Two conflicts in a row: nothing settled, and the cashier may press F12 again.
            PromptRecorder prompts;
            prompts.expect(Kind::Error, again + "Er is niets afgerekend; druk nogmaals op F12.");
            pressKey(till, "InvoerEdit", Qt::Key_F12);
            EXPECT_EQ(prompts.pending(), 0);
        }
        EXPECT_EQ(this->status(bon), "Open");
        EXPECT_EQ(this->voorraad(), 5);
        EXPECT_EQ(till.engine.bonnummer, bon);
        // One conflict: run once more inside, the stock booked once.
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_EQ(this->voorraad(), 4);
        // One movement, although the settlement ran twice: the attempt that failed took its own
        // booking back.
        EXPECT_EQ(this->count("VoMut"), 1);

        // Adding a line meets the same.
        db.exec("CREATE TRIGGER konflikt BEFORE INSERT ON \"Kassargl\" FOR EACH ROW EXECUTE FUNCTION konflikt()");
        // A limit far above the count makes every further attempt fail, the retry included, so the
        // message has to come.
        db.exec("UPDATE konfliktgrens SET n = 1000");
        PromptRecorder prompts;
        prompts.expect(Kind::Error, again + "Er is niets aan de bon toegevoegd; probeer het nogmaals.");
        this->scan(till, "8712345678901");
        EXPECT_EQ(prompts.pending(), 0);
        // The receipt before is settled, so a stored line would sit under a higher number; no such
        // line may exist.
        EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" > ?", {bon}), 0);
    });
}

TYPED_TEST(CheckoutTest, ALineDeletedAtAnotherWorkstationIsNeitherCorrectedNorDeleted)
{
    const struct {
        // In the texts %1 is the receipt and %2 the line, although the line is named first.
        const char *button, *refusal;
    } steps[] = {{"DoorgaanBitBtn", "Regel %2 van bon %1 is intussen verwijderd; er is niets gecorrigeerd."},
                 {"RegelVerwijderenBitBtn", "Regel %2 van bon %1 is intussen verwijderd; er is niets verwijderd."}};
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        // Four lines are enough for both steps: each loses the last one, leaving 3 and then 2.
        for (int i = 0; i < 4; ++i)
            this->scan(till, "8712345678901");
        const int bon = till.engine.bonnummer;
        for (const auto &step : steps) {
            SCOPED_TRACE(step.button);
            const int line = till.engine.regel;
            // The correction dialog is open on the last line when the other workstation deletes it.
            this->forms.template on<TKassaCorrectieForm>([&](TKassaCorrectieForm &dialog) {
                // Deleted from inside the handler, when the dialog is already open on this line;
                // deleted earlier, it could not have been chosen for correction.
                ReceiptStore::deleteLine(*this->otherWorkstation(), bon, line);
                type(dialog, "AantalEdit", "3");
                click(dialog, step.button);
                return QDialog::Accepted;
            });
            PromptRecorder prompts;
            // arg fills the lowest marker first, so the receipt number has to be given before the
            // line number.
            prompts.expect(Kind::Error, QString(step.refusal).arg(bon).arg(line));
            pressKey(till, "InvoerEdit", Qt::Key_F11);
            EXPECT_EQ(prompts.pending(), 0);
            // Lines are numbered from 1 without gaps here, so the last line's number less one is
            // how many remain.
            const int left = line - 1;
            // Counting quantity 1 also shows that the 3 typed in the dialog has not landed on a
            // neighbouring line.
            EXPECT_EQ(this->count("Kassargl", "\"Bonnummer\" = ? AND \"Aantal\" = 1", {bon}), left);
            EXPECT_EQ(till.KassaRglDBGrid->model()->rowCount(), left);
            // The total follows the deletion as well: 3 x 4,95 = 14,85, then 2 x 4,95 = 9,90.
            EXPECT_EQ(text(till, "TotaalEdit"), DutchFormat::formatFloat("0.00", 4.95 * left));
            EXPECT_EQ(till.engine.bonnummer, bon);
            // Moves the till to the last remaining line, so that the next step does not work on
            // the deleted one.
            till.engine.regel = left;
        }
    });
}

} // namespace

TYPED_TEST(CheckoutTest, AnInvoiceOnAnOpenReceiptIsPaidThereOnlyAndCannotBeCreditedOrPaidAsADuplicate)
{
    this->addInvoice(9001, 500);
    // The back office has invoice 9001 on screen and types the customer's transfer of 500,00.
    auto office = this->otherWorkstation();
    // Has a connection of its own and loads the invoice before the till takes it, so what it shows
    // is out of date by the time it saves.
    TInvoerenbetalingenForm payments(*office);
    activate(payments);
    type(payments, "ZoekEdit", "9001");
    EXPECT_EQ(text(payments, "OpenstaandEdit"), "500,00");
    click(payments, "WijzigenBitBtn");
    // Typed but not saved yet: the refusal has to come at saving, when the invoice is already on
    // the receipt.
    type(payments, "BetalingEdit", "500");
    this->payAsProposed();
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        // Meanwhile the till takes 9001 with F3.
        this->enterInvoice(till, 9001);
        const int bon = till.engine.bonnummer;
        ASSERT_NE(bon, 0);
        EXPECT_EQ(text(till, "TotaalEdit"), "500,00");
        // Payment, credit and duplicate all open with this sentence, which tells the back office
        // at which till and on which receipt to look.
        const QString onReceipt = QString("Factuur 9001 staat op de open bon %1 van kassa 1 en wordt daar betaald. ").arg(bon);
        const QString settleThere = "; reken die bon eerst af of haal de factuur ervan af.";
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, onReceipt + "Er is niets opgeslagen" + settleThere);
            click(payments, "OpslaanBitBtn");
            EXPECT_EQ(prompts.pending(), 0);
            // Asked again, the form refuses before anything is typed.
            prompts.expect(Kind::Error, onReceipt + "Er is niets opgeslagen" + settleThere);
            click(payments, "WijzigenBitBtn");
            EXPECT_EQ(prompts.pending(), 0);
        }
        EXPECT_EQ(this->count("BETAAL"), 0);
        // After the refusals the form is not left in editing, so the typed 500 cannot be saved
        // later by accident.
        EXPECT_FALSE(payments.OpslaanBitBtn->isEnabled());
        // The credit is refused too, asked before and inside its transaction.
        const QString noCredit = onReceipt + "De factuur kan nu niet worden gecrediteerd" + settleThere;
        // This asks without writing anything. makeCreditInvoice below is called without heeding
        // the answer and has to refuse by itself, with the same text.
        EXPECT_EQ(DocumentMoves::creditRefusal(*office, 9001), noCredit);
        try {
            DocumentMoves::makeCreditInvoice(*office, 9001);
            // Reached only when nothing was thrown, which would mean that the credit invoice had
            // been made.
            ADD_FAILURE() << "credited";
        } catch (const InvoicePayments::OnTillReceipt &refused) {
            EXPECT_EQ(refused.message(), noCredit);
        }
        EXPECT_EQ(this->count("FACTUUR", "\"GecrediteerdeFactuur\" = 9001"), 0);
        // Finished again as a duplicate with the 500,00 typed as paid: refused alike. A reprint that
        // leaves what is paid goes on.
        SaleFinishing::Finish duplicate;
        duplicate.documentNumber = 9001;
        duplicate.datum = duplicate.afleverdatum = QDate::currentDate();
        // The typed payment against a paidShown of nothing is what makes this a new payment of
        // 500,00.
        duplicate.paid = Money::fromDouble(500);
        duplicate.paymentKind = "Pin";
        duplicate.paidShown = Money();
        // Status 1 is what addInvoice gave the header, so the document counts as unchanged since
        // it was loaded.
        duplicate.loaded = SalesDocuments::Loaded::withStatus(1);
        try {
            SaleFinishing::commit(*office, duplicate);
            ADD_FAILURE() << "paid as a duplicate";
        } catch (const InvoicePayments::OnTillReceipt &refused) {
            EXPECT_EQ(refused.message(), onReceipt + "Er is niets opgeslagen" + settleThere);
        }
        EXPECT_EQ(this->count("BETAAL"), 0);
        // The same document with nothing typed as paid goes through: it is the payment that is
        // refused, not the duplicate.
        duplicate.paid = Money();
        EXPECT_EQ(SaleFinishing::commit(*office, duplicate), 0);
        EXPECT_DOUBLE_EQ(this->paidOn(9001), 0.0);

        // The till settles it: paid once, and afterwards the back office may book on it again.
        pressKey(till, "InvoerEdit", Qt::Key_F12);
        EXPECT_EQ(this->status(bon), "Afgerekend");
        EXPECT_DOUBLE_EQ(this->paidOn(9001), 500.0);
        // An empty text means no objection: once the receipt is settled it no longer holds the
        // invoice.
        EXPECT_EQ(DocumentMoves::creditRefusal(*office, 9001), QString());
    });
}

// The back office credited invoice 9001 before the till takes it: F3 refuses it at once, instead of
// ringing up lines that the settlement would then refuse.
TYPED_TEST(CheckoutTest, AnInvoiceCreditedBeforeTheTillTakesItIsRefused)
{
    this->addInvoice(9001, 500);
    // A credit invoice is an ordinary header with a negative amount that points to the original
    // through GecrediteerdeFactuur; that reference is what the till has to find.
    RowWriter::insert(
        *this->otherWorkstation(), SalesTables::Header,
        {{"Nummer", 9002}, {"Klant", 8}, {"Status", 1}, {"Bedrag", -500.0}, {"GecrediteerdeFactuur", 9001}});
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, DocumentMoves::AlreadyCreditedMessage);
        this->enterInvoice(till, 9001);
        EXPECT_EQ(prompts.pending(), 0);
        // The refusal comes before any receipt is begun, so no empty one is left open.
        EXPECT_EQ(till.engine.bonnummer, 0);
    });
    EXPECT_EQ(this->count("Kassargl"), 0);
}

TYPED_TEST(CheckoutTest, ASettlementRefusesAnInvoiceCreditedDeletedOrPaidMeanwhile)
{
    // The till took the invoice (500,00 open); before F12 another workstation changes it, committing
    // while the settlement waits for its lock. Nothing is settled and the cashier reads why.
    const QString again = " Er is niets afgerekend; verwijder of corrigeer de regels van deze factuur (F11) en "
                          "reken opnieuw af.";
    // change runs on the other workstation's connection; %1 in message becomes the invoice number
    // of that case.
    struct Case {
        const char *name;
        std::function<void(Database &, int)> change; // after the invoice's header lock, as every road takes it
        QString message;
    };
    const QList<Case> cases = {
        {"paid by transfer",
         [](Database &other, int nummer) {
             // 200,00 of the 500,00 is paid elsewhere, so 300,00 is still due and a receipt that
             // pays 500,00 would pay too much.
             RowWriter::insert(other, SalesTables::Payments, {{"FactuurNr", nummer}, {"Bedrag", 200.0}});
         },
         "Op factuur %1 is intussen betaald: nog te voldoen is 300,00, deze bon betaalt 500,00." + again},
        {"credited",
         [](Database &other, int nummer) {
             // The credit invoice takes the next number. That one is free, because the cases lie
             // ten apart: 9110, 9120 and 9130.
             RowWriter::insert(other, SalesTables::Header,
                               {{"Nummer", nummer + 1}, {"Status", 1}, {"Bedrag", -500.0},
                                {"GecrediteerdeFactuur", nummer}});
         },
         "Factuur %1 is intussen gecrediteerd." + again},
        {"deleted",
         [](Database &other, int nummer) {
             other.exec("DELETE FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {nummer});
         },
         "Factuur %1 bestaat niet meer." + again},
    };
    this->payAsProposed();
    int nummer = 9100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nummer += 10;
        this->addInvoice(nummer, 500);
        this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
            this->enterInvoice(till, nummer);
            const int bon = till.engine.bonnummer;
            ASSERT_NE(bon, 0);
            PromptRecorder prompts;
            prompts.expect(Kind::Error, c.message.arg(nummer));
            // Runs the first function on another connection and keeps its change uncommitted while
            // F12 is pressed, so the settlement meets a change in progress.
            whileAnotherWorkstationHoldsItsChange(
                this->settings,
                [&](Database &other) {
                    // The header lock is taken before the change, so the settlement waits for it
                    // and judges the invoice as it stands after the commit.
                    DocumentLock::lockHeader(other, SalesTables::Header, "Nummer", nummer, "Status");
                    c.change(other, nummer);
                },
                [&] { pressKey(till, "InvoerEdit", Qt::Key_F12); });
            EXPECT_EQ(prompts.pending(), 0);
            EXPECT_EQ(this->status(bon), "Open");
            EXPECT_EQ(till.engine.bonnummer, bon);
            // Looks for the receipt's own 500 only, because in the first case the other
            // workstation's 200 is rightly there.
            EXPECT_EQ(this->count("BETAAL", "\"FactuurNr\" = ? AND \"Bedrag\" = 500", {nummer}), 0);
            // The cashier takes the receipt off: the next invoice starts a receipt of its own.
            RowWriter::update(this->db(), TillTables::Headers, {{"Status", "Verwijderd"}}, {{"Bonnummer", bon}});
        });
    }
}

TYPED_TEST(CheckoutTest, ALockWaitThatRunsOutReachesTheCashierInDutch)
{
    this->addInvoice(9001, 500);
    // This till waits a moment only; a back-office workstation hangs holding invoice 9001's header.
    ConnectionSettings impatient = this->settings;
    // Shortens the wait for this till alone; the workstation that holds the lock keeps the
    // fixture's settings.
    impatient.busyTimeoutMs = 200;
    // The till works through the global data module, so the shorter wait takes effect once that
    // module is replaced, before the form opens.
    delete RovenaDataModule;
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(impatient));
    this->ringUp([&](TInvoerenKassaMutatiesForm &till) {
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, LockTimeout::Message);
            // Held until the till's F3 has given up, however slow the machine: a hold of a fixed
            // time can end before a busy machine's till even asks for the lock.
            std::promise<void> gaveUp;
            // A shared_future can be copied into the lambda that holds the lock, which a plain
            // future cannot.
            std::shared_future<void> tillDone = gaveUp.get_future().share();
            whileAnotherWorkstationHoldsItsChange(
                this->settings,
                [](Database &other) {
                    DocumentLock::lockHeader(other, SalesTables::Header, "Nummer", 9001, "Status");
                },
                [&] {
                    // Sets the promise however enterInvoice ends, by exception too; otherwise the
                    // holder would sit out its full 60 seconds.
                    const auto done = qScopeGuard([&] { gaveUp.set_value(); });
                    this->enterInvoice(till, 9001);
                },
                [tillDone](Database &) { tillDone.wait_for(std::chrono::seconds(60)); });
            EXPECT_EQ(prompts.pending(), 0);
        }
        // The lock is asked for before any line is written, so giving up leaves no part of the
        // invoice on a receipt.
        EXPECT_EQ(this->count("Kassargl"), 0);
        // Once the other workstation is done, the same F3 takes the invoice.
        this->enterInvoice(till, 9001);
        EXPECT_EQ(text(till, "TotaalEdit"), "500,00");
    });
}
