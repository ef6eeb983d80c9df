#include "LineDialogStandIn.h"
#include "masterdata/CustomerMerge.h"
#include "masterdata/MasterDataModule.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/DocumentMoves.h"
#include "sales/InvBet.h"
#include "sales/SaleFinishing.h"
#include "sales/SalesModule.h"
#include "sales/VerkPart.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"
#include "support/UncommittedChange.h"

using namespace FormDriver;
using SalesDocuments::LineKind;

namespace
{

// The sales order form on either engine while another workstation works on the same shop.
template <class Engine> class OrderFormWorkstationsTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                                 "VALUES (9000, 100, 1001, 42.5)"));
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (1001, 'Jansen')"));
        other = this->otherWorkstation();
    }
    void TearDown() override
    {
        other.reset();
        InvoerModus.clear();
        ShellEngineFixture<Engine>::TearDown();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    ModalForms::Holder<TInvoerenVerkoopPartForm> openForm(const QString &mode = QStringLiteral("Normaal"),
                                                          const PickedInvoice &picked = {})
    {
        InvoerModus = mode;
        auto form = mode == QLatin1String("Normaal") ? ModalForms::create<TInvoerenVerkoopPartForm>()
                                                     : ModalForms::create<TInvoerenVerkoopPartForm>(picked);
        activate(*form);
        return form;
    }
    static SalesDocuments::Line labour(double price)
    {
        SalesDocuments::Line l;
        l.kind = LineKind::Labour;
        l.booking.mainGroup = 3;
        l.booking.price = Money::fromDouble(price);
        l.booking.vat = 2;
        l.fields = {{QStringLiteral("Omschrijving"), QStringLiteral("Afstellen")}, {QStringLiteral("Prys"), price}};
        return l;
    }
    // The other workstation invoices the order now.
    int invoiceElsewhere(int order)
    {
        SaleFinishing::Finish finish;
        finish.documentNumber = order;
        finish.invoiceNow = true;
        finish.datum = finish.afleverdatum = QDate::currentDate();
        return SaleFinishing::commit(*other, finish);
    }
    int rows(const char *table, const char *field, int number)
    {
        return db().selectValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(table, field), {number})
            .toInt();
    }

    std::unique_ptr<Database> other;
};
TYPED_TEST_SUITE(OrderFormWorkstationsTest, Engines, EngineNames);

} // namespace

// Both workstations show open order 101; the other one invoices it while this one's labour dialog
// is open. The line is refused with one message, nothing is written under 101 again, and the form
// shows the next new order.
TYPED_TEST(OrderFormWorkstationsTest, ALineOnAnOrderInvoicedElsewhereIsRefusedAndTheNextOrderShows)
{
    LineDialogStandIn dialogs;
    auto form = this->openForm();
    type(*form, "ZoekEdit", "1001");
    dialogs.save(this->labour(30));
    click(*form, "WerkzaamhedenBitButton");
    const int order = form->OrderNummer;
    ASSERT_EQ(this->rows("FACTUUR", "Nummer", order), 1);

    int invoice = 0;
    dialogs.saveAfter([&] { invoice = this->invoiceElsewhere(order); }, this->labour(12.5));
    const QString message = QStringLiteral("Order %1 is intussen op een andere werkplek afgerond of verwijderd; "
                                           "uw wijziging is niet opgeslagen.")
                                .arg(order);
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, message);
        click(*form, "WerkzaamhedenBitButton");
        EXPECT_EQ(prompts.texts(), QStringList{message});
    }
    EXPECT_EQ(this->rows("FACTUUR", "Nummer", order), 0);
    EXPECT_EQ(this->rows("FACTRGL", "VerkoopNr", order), 0);
    EXPECT_EQ(this->rows("RGLWERKP", "FactuurNr", invoice), 1);
    EXPECT_DOUBLE_EQ(this->db().selectValue("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {invoice}).toDouble(),
                     30);
    EXPECT_EQ(form->OrderNummer, order + 1);
    EXPECT_EQ(text(*form, "OrdernummerEdit"), QString::number(order + 1));
    EXPECT_EQ(text(*form, "ZoekEdit"), "");
    EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
    EXPECT_EQ(form->RglWerkpDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(form->VolgNummer, 0);
}

// The form shows invoice 9001 in mode "Duplicaat" when the other workstation credits it: the line
// is refused, and the form then shows the invoice as it is with its lines locked.
TYPED_TEST(OrderFormWorkstationsTest, ALineOnAnInvoiceCreditedElsewhereIsRefusedAndItsLinesLock)
{
    LineDialogStandIn dialogs;
    {
        auto order = this->openForm();
        type(*order, "ZoekEdit", "1001");
        dialogs.save(this->labour(30));
        click(*order, "WerkzaamhedenBitButton");
        ASSERT_EQ(this->invoiceElsewhere(order->OrderNummer), 9001);
    }
    auto form = this->openForm(QStringLiteral("Duplicaat"), {"9001", 1001, "P", false});
    int credit = 0;
    dialogs.saveAfter([&] { credit = DocumentMoves::makeCreditInvoice(*this->other, 9001); }, this->labour(12.5));
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, SalesDocuments::CreditLockedMessage);
        click(*form, "WerkzaamhedenBitButton");
    }
    EXPECT_EQ(this->rows("RGLWERKP", "FactuurNr", 9001), 1);
    EXPECT_EQ(this->rows("RGLWERKP", "FactuurNr", credit), 1);
    EXPECT_EQ(form->OrderNummer, 9001);
    EXPECT_EQ(text(*form, "TotaalEdit"), "30,00");
    for (const char *off : {"WerkzaamhedenBitButton", "AccesssoiresBitButton", "NieuweTweewielerBitButton",
                            "RglWerkpDBGrid"})
        EXPECT_FALSE(findWidget(*form, off)->isEnabled()) << off;
}

// The payments dialog saves a first payment on invoice 9001 while a till, paying the same invoice,
// holds its new payment row uncommitted: the dialog waits for it and shows it, it does not fail
// on a taken key.
TYPED_TEST(OrderFormWorkstationsTest, APaymentSavedWhileATillPaysTheInvoiceShowsTheTillsPayment)
{
    this->db().exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Status\", \"Bedrag\", \"Soort\", "
                    "\"Korting_Arbeid\", \"Korting_Materiaal\", \"Korting_Tweewielers\", \"GecrediteerdeFactuur\") "
                    "VALUES (9001, 1001, ?, 1, 500, 'P', 0, 0, 0, 0)",
                    {QDate(2026, 3, 1)});
    auto form = ModalForms::create<TInvoerenbetalingenForm>();
    activate(*form);
    ASSERT_EQ(text(*form, "ZoekEdit"), "9001");
    click(*form, "WijzigenBitBtn");
    type(*form, "BetalingEdit", "500");
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &till) {
            // As the till's settlement pays an invoice: its header first, then its payment row.
            DocumentLock::lockHeader(till, "FACTUUR", "Nummer", 9001, "Status");
            RowWriter::insert(till, "BETAAL",
                              {{"FactuurNr", 9001},
                               {"Datum", QDate(2026, 3, 2)},
                               {"Bedrag", 200.0},
                               {"Betaalwijze", "Kontant"}});
        },
        [&] {
            PromptRecorder prompts;
            prompts.expect(Prompts::Kind::Warning, "200,00");
            click(*form, "OpslaanBitBtn");
        });
    EXPECT_DOUBLE_EQ(this->db().selectValue("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 9001").toDouble(),
                     200);
    EXPECT_EQ(text(*form, "OpenstaandEdit"), "300,00");
}

// A conflict the server still reports breaks the payment's save off (here a workstation that takes
// the payment row before the invoice's header, against the order every road keeps): the save runs
// once more, finds the payment that workstation booked and shows it, as it does without the conflict.
TYPED_TEST(OrderFormWorkstationsTest, APaymentSaveBrokenOffForADeadlockRunsOnceMore)
{
    if (!TypeParam::postgres)
        return; // SQLite's write transactions never wait for each other in a circle
    this->db().exec(
        "INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Status\", \"Bedrag\", \"Soort\", "
        "\"Korting_Arbeid\", \"Korting_Materiaal\", \"Korting_Tweewielers\", \"GecrediteerdeFactuur\") "
        "VALUES (9001, 1001, ?, 1, 500, 'P', 0, 0, 0, 0)",
        {QDate(2026, 3, 1)});
    this->db().exec("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Datum\", \"Bedrag\", \"Betaalwijze\") "
                    "VALUES (9001, ?, 100, 'Bank')",
                    {QDate(2026, 3, 1)});
    auto form = ModalForms::create<TInvoerenbetalingenForm>();
    activate(*form);
    ASSERT_EQ(text(*form, "OpenstaandEdit"), "400,00");
    click(*form, "WijzigenBitBtn");
    type(*form, "BetalingEdit", "500");
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &o) { o.exec("UPDATE \"BETAAL\" SET \"Bedrag\" = 300 WHERE \"FactuurNr\" = 9001"); },
        [&] {
            PromptRecorder prompts;
            prompts.expect(Prompts::Kind::Warning, "300,00");
            click(*form, "OpslaanBitBtn");
            EXPECT_EQ(prompts.pending(), 0);
        },
        [](Database &o) { DocumentLock::lockHeader(o, "FACTUUR", "Nummer", 9001, "Status"); });
    EXPECT_DOUBLE_EQ(
        this->db().selectValue("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 9001").toDouble(),
        300);
    EXPECT_EQ(text(*form, "OpenstaandEdit"), "200,00");
}

// Customer 8 was entered twice; the other workstation merges 8 into 9 while this one has an order of
// 8 open. Whenever the merge commits, no header or booking row names 8 afterwards: a save after it
// (or waiting for it) takes the customer the merged order names now and the form shows that one, a
// save the merge waits for is moved with the rest, and a new order's first line for 8 is refused.
TYPED_TEST(OrderFormWorkstationsTest, AMergedCustomerComesBackOnNoDocumentOpenElsewhere)
{
    LineDialogStandIn dialogs;
    const auto merge = [](Database &on) { CustomerMerge::merge(on, 8, 9); };
    const auto named = [this](int klant) {
        return this->db()
                   .selectValue("SELECT COUNT(*) FROM \"FACTUUR\" WHERE \"Klant\" = ?", {klant})
                   .toInt() +
               this->db()
                   .selectValue("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"Klant\" = ?", {klant})
                   .toInt();
    };
    this->db().exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (9, 'Jansen')");
    enum class Merge { BeforeTheSave, WhileTheSaveWaits };
    for (Merge when : {Merge::BeforeTheSave, Merge::WhileTheSaveWaits}) {
        SCOPED_TRACE(when == Merge::BeforeTheSave ? "before the save" : "while the save waits");
        this->db().exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (8, 'Jansen')");
        auto form = this->openForm();
        type(*form, "ZoekEdit", "8");
        dialogs.save(this->labour(30));
        click(*form, "WerkzaamhedenBitButton");
        const int order = form->OrderNummer;
        if (when == Merge::BeforeTheSave) {
            dialogs.saveAfter([&] { merge(*this->other); }, this->labour(12.5));
            click(*form, "WerkzaamhedenBitButton");
        } else {
            dialogs.save(this->labour(12.5));
            whileAnotherWorkstationHoldsItsChange(this->settings, merge,
                                                  [&] { click(*form, "WerkzaamhedenBitButton"); });
        }
        EXPECT_EQ(named(8), 0);
        EXPECT_EQ(
            this->db().selectValue("SELECT \"Klant\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toInt(),
            9);
        EXPECT_EQ(
            this->db()
                .selectValue("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"VerkoopNr\" = ? AND \"Klant\" = 9",
                             {order})
                .toInt(),
            2);
        EXPECT_EQ(text(*form, "ZoekEdit"), "9");
    }

    // The other workstation saves the first line of a new order of 8 and holds it while the merge
    // runs here: the merge waits for it and moves it too.
    this->db().exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (8, 'Jansen')");
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [this](Database &o) {
            SalesDocuments::Line line = this->labour(20);
            line.sequence = 1;
            line.booking.customer = 8;
            SalesDocuments::HeaderContext context;
            context.customer = 8;
            SalesDocuments::insertLine(o, 300, line, SalesDocuments::Loaded::newOrder());
            SalesDocuments::rewriteHeader(o, 300, context, SalesDocuments::Loaded::newOrder());
        },
        [&] { merge(this->db()); });
    EXPECT_EQ(named(8), 0);
    EXPECT_EQ(this->rows("FACTRGL", "VerkoopNr", 300), 1);
    EXPECT_EQ(this->db().selectValue("SELECT \"Klant\" FROM \"FACTUUR\" WHERE \"Nummer\" = 300").toInt(), 9);

    // A new order shown for 8 gets no first line once 8 is merged away.
    this->db().exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (8, 'Jansen')");
    auto form = this->openForm();
    type(*form, "ZoekEdit", "8");
    dialogs.saveAfter([&] { merge(*this->other); }, this->labour(30));
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error, SalesDocuments::CustomerGoneMessage.arg(8));
        click(*form, "WerkzaamhedenBitButton");
    }
    EXPECT_EQ(named(8), 0);
    EXPECT_EQ(this->rows("FACTUUR", "Nummer", form->OrderNummer), 0);
    EXPECT_EQ(this->rows("FACTRGL", "VerkoopNr", form->OrderNummer), 0);
}

// The user retyped the order's customer (1001 to 8) and the other workstation merges 8 into 9
// before the next save: the header never named 8, so the program cannot tell which customer the
// order was meant for. The save is refused with 8 named, nothing of it is written, and the typed
// number stays for the user to choose again; the order keeps 1001 and its line.
TYPED_TEST(OrderFormWorkstationsTest, ARetypedCustomerMergedAwayIsRefusedNotSwappedForThePreviousOne)
{
    LineDialogStandIn dialogs;
    const auto merge = [](Database &on) { CustomerMerge::merge(on, 8, 9); };
    this->db().exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (9, 'Jansen')");
    enum class Merge { BeforeTheSave, WhileTheSaveWaits };
    for (Merge when : {Merge::BeforeTheSave, Merge::WhileTheSaveWaits}) {
        SCOPED_TRACE(when == Merge::BeforeTheSave ? "before the save" : "while the save waits");
        this->db().exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (8, 'Pietersen')");
        auto form = this->openForm();
        type(*form, "ZoekEdit", "1001");
        dialogs.save(this->labour(30));
        click(*form, "WerkzaamhedenBitButton");
        const int order = form->OrderNummer;
        type(*form, "ZoekEdit", "8");
        ASSERT_EQ(text(*form, "NaamEdit"), "Pietersen");
        {
            PromptRecorder prompts;
            prompts.expect(Prompts::Kind::Error, SalesDocuments::CustomerGoneMessage.arg(8));
            if (when == Merge::BeforeTheSave) {
                dialogs.saveAfter([&] { merge(*this->other); }, this->labour(12.5));
                click(*form, "WerkzaamhedenBitButton");
            } else {
                dialogs.save(this->labour(12.5));
                whileAnotherWorkstationHoldsItsChange(this->settings, merge,
                                                      [&] { click(*form, "WerkzaamhedenBitButton"); });
            }
            EXPECT_EQ(prompts.texts(), QStringList{SalesDocuments::CustomerGoneMessage.arg(8)});
        }
        // The dialog closes: saved again from there the line would name no customer.
        EXPECT_EQ(dialogs.outcomes.back(), LineDialogSupport::Outcome::CustomerGone);
        EXPECT_EQ(
            this->db().selectValue("SELECT \"Klant\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toInt(),
            1001);
        EXPECT_EQ(this->rows("FACTRGL", "VerkoopNr", order), 1);
        EXPECT_EQ(this->rows("RGLWERKP", "FactuurNr", order), 1);
        EXPECT_EQ(this->db().selectValue("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"Klant\" <> 1001").toInt(),
                  0);
        EXPECT_EQ(text(*form, "ZoekEdit"), "8");
        EXPECT_EQ(text(*form, "NaamEdit"), "");
        EXPECT_EQ(text(*form, "TotaalEdit"), "30,00");
        this->db().exec("DELETE FROM \"FACTRGL\"");
        this->db().exec("DELETE FROM \"RGLWERKP\"");
        this->db().exec("DELETE FROM \"FACTUUR\"");
    }
}
