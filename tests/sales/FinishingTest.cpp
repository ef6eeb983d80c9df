/*
 * Finishes orders, duplicates and credits through the order form and its finishing dialog, then
 * compares the tables, the caught prints and the prompts with what the user should see. A test
 * fills an order with orderWith, and finish clicks "DoorgaanBitButton" while a script answers the
 * dialog that opens, so the sale has been handled by the time finish returns. The number counter
 * starts at 9000, which makes the first invoice of a test 9001. The input mode, the after-sale
 * handlers and the invoice printer are set globally: a test sets the ones it needs before the
 * click that uses them, and TearDown clears the mode and the handlers.
 */
#include "InvoiceLayoutFixture.h"
#include "LineDialogStandIn.h"

#include "masterdata/CustomerMerge.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/report/Preview.h"
#include "platform/ui/ModalForms.h"
#include "sales/AfdInkVk.h"
#include "sales/AfdServ.h"
#include "sales/AfdServG.h"
#include "sales/AfterSale.h"
#include "sales/DuplFact.h"
#include "sales/FacCred.h"
#include "sales/InvoicePrint.h"
#include "sales/OrderFak.h"
#include "sales/SaleFinishing.h"
#include "sales/SaleScratch.h"
#include "sales/VerkPart.h"
#include "PrintedAfterSale.h"
#include "PrintedInvoices.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"

#include <QLineEdit>

using namespace FormDriver;
using SalesDocuments::LineKind;

namespace
{
// The carriage return at the start belongs to the text: the test compares the list of shown
// prompts with this string as a whole, so leaving it out would fail the comparison.
const QString NotReleased = QStringLiteral("\rNog niet gereleased !!!!");

// The price goes into the line twice, as Money in the booking and as the plain field "Prys", so
// that the two agree. The caller's own fields come first and the ones the kind needs are added
// after them: a two-wheeler gets a brand and a type, any other kind only a description. A trade-in
// is a two-wheeler with a negative price, such as -200.
SalesDocuments::Line line(LineKind kind, double price, FieldValues fields = {})
{
    SalesDocuments::Line l;
    l.kind = kind;
    l.booking.mainGroup = 1;
    l.booking.group = 1;
    l.booking.price = Money::fromDouble(price);
    l.booking.vat = 1;
    l.fields = fields;
    l.fields += FieldValues{{QStringLiteral("Prys"), price}};
    if (kind == LineKind::TwoWheeler)
        l.fields += FieldValues{{QStringLiteral("Merk"), 1}, {QStringLiteral("Type"), QStringLiteral("Orange")}};
    else
        l.fields += FieldValues{{QStringLiteral("Omschrijving"), QStringLiteral("Bel")}};
    return l;
}

// With Service and Garantie both on "J" the bike gets the combined card, thus the
// ServiceWarrantyCard step and not ServiceCard; with Verzekering on "J" it also goes to the
// Insurance step. The tests that count steps per bike rely on this pair.
FieldValues insuredBike()
{
    return {{QStringLiteral("ArtikelSoort"), QStringLiteral("Nieuw")}, {QStringLiteral("Service"), QStringLiteral("J")},
            {QStringLiteral("Garantie"), QStringLiteral("J")}, {QStringLiteral("Verzekering"), QStringLiteral("J")}};
}
} // namespace

// Finishing an order through the order form: the finishing dialog answered as a user answers it,
// the printed copies caught by a recorder in place of the printer.
class FinishingTest : public InvoiceLayoutFixture
{
protected:
    // The numbers put in here are the ones last given out, so invoicing takes 9001 next. Tests
    // name 9001 and 9002 outright, so changing this row means changing them too.
    void SetUp() override
    {
        InvoiceLayoutFixture::SetUp();
        dialogs.emplace();
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                                 "VALUES (9000, 100, 1002, 42.5)"));
    }
    // The handlers are cleared here because tests install lambdas that hold references to their
    // own local counters; one left behind would write to a variable that no longer exists when the
    // next test finishes a sale. The mode is emptied for the same reason of not leaking into a
    // later test. The base fixture goes last, in the reverse order of SetUp.
    void TearDown() override
    {
        dialogs.reset();
        withoutAfterSaleSteps();
        InvoerModus.clear();
        InvoiceLayoutFixture::TearDown();
    }

    // None of the after-sale documents, as a shop without them: the finishing tells so once.
    static void withoutAfterSaleSteps()
    {
        for (auto step : {AfterSale::Step::PurchaseDeclaration, AfterSale::Step::ServiceCard,
                          AfterSale::Step::ServiceWarrantyCard, AfterSale::Step::Insurance})
            AfterSale::setHandler(step, {});
    }

    // The order form on a new order for customer 1001 with the lines given.
    ModalForms::Holder<TInvoerenVerkoopPartForm> orderWith(const std::vector<SalesDocuments::Line> &lines)
    {
        // The mode outlives a form, so it is set again for each new order. A test can therefore
        // make a duplicate first and then call orderWith, and still get a normal order.
        InvoerModus = QStringLiteral("Normaal");
        auto form = ModalForms::create<TInvoerenVerkoopPartForm>();
        activate(*form);
        type(*form, "ZoekEdit", "1001");
        for (const auto &l : lines) {
            dialogs->save(l);
            click(*form, l.kind == LineKind::TwoWheeler   ? "NieuweTweewielerBitButton"
                         : l.kind == LineKind::Part ? "AccesssoiresBitButton"
                                                    : "WerkzaamhedenBitButton");
        }
        return form;
    }
    // "&Doorgaan" with the dialog answered by the script.
    // The finishing dialog, each time it opens, answered by answer.
    static void answerFinishing(ModalFormScript &script, std::function<void(TOrderFaktuurForm &)> answer)
    {
        // The answer is captured by copy, because the parameter is gone once this function returns
        // and the dialog opens only later. The handler passes on the result that the answer's
        // clicks left in the dialog, so the order form sees the outcome a user would have given
        // it.
        script.on<TOrderFaktuurForm>([answer](TOrderFaktuurForm &dialog) {
            activate(dialog);
            answer(dialog);
            return dialog.result();
        });
    }
    // The script has to exist before the click: the dialog is modal and is opened, answered and
    // closed within it. The check that it was shown once guards against answers that never ran,
    // whose own expectations would then pass unnoticed. As an ASSERT in a helper it ends only this
    // method, and the test itself goes on after a failure.
    void finish(TInvoerenVerkoopPartForm &form, std::function<void(TOrderFaktuurForm &)> answer)
    {
        ModalFormScript script;
        answerFinishing(script, answer);
        click(form, "DoorgaanBitButton");
        ASSERT_EQ(script.timesShown<TOrderFaktuurForm>(), 1);
    }
    // The field name is put into the SQL as an identifier, which cannot be bound as a parameter,
    // so pass only a literal column name. The value is the number last given out: 9000 before the
    // first invoice, 9001 after it.
    int counter(const char *field)
    {
        return db().selectValue(QStringLiteral("SELECT \"%1\" FROM \"SYSTEEM\"").arg(QString::fromLatin1(field))).toInt();
    }
    QVariant stored(const char *sql, const QVariantList &params)
    {
        return db().selectValue(QString::fromLatin1(sql), params);
    }

    std::optional<LineDialogStandIn> dialogs; // after the modules registered the real dialogs
    PrintedInvoices printed;
};

// The order of commit and print is measured from within the printer: at each copy it reads the
// status of invoice 9001. Before the commit there would be no such row and the reading would be 0,
// so the list {1, 1} shows that both copies came after it.
TEST_F(FinishingTest, InvoicingCommitsOnceBeforeEveryCopyPrintsAndStartsTheNextOrder)
{
    writeIni(QStringLiteral("DEFAULTS"), QStringLiteral("Factuur_Aantal"), QStringLiteral("2"));
    PromptRecorder prompts;
    auto form = orderWith({line(LineKind::Part, 25)});
    const int order = form->OrderNummer;
    QList<int> printedBeforeCommit;
    // This printer takes the place of the recorder for the test, so it has to add the document to
    // printed itself; without that the checks on the copies further down would find an empty list.
    InvoicePrint::setPrinter([&](const ReportDocument &document) {
        printedBeforeCommit << stored("SELECT \"Status\" FROM \"FACTUUR\" WHERE \"Nummer\" = 9001", {}).toInt();
        printed.documents.push_back(std::make_shared<ReportDocument>(document));
        return Result::success();
    });
    finish(*form, [](TOrderFaktuurForm &dialog) {
        EXPECT_EQ(text(dialog, "AantalEdit"), "2");
        EXPECT_EQ(text(dialog, "BetaaldEdit"), "0,00");
        setChecked(dialog, "FactuurCheckBox", true);
        type(dialog, "FaktuurdatumMaskEdit", "01-12-2026");
        click(dialog, "BitBtn1");
    });

    // Two copies use up one number: the counter goes from 9000 to 9001 and not to 9002.
    EXPECT_EQ(counter("FactuurNr"), 9001);
    EXPECT_EQ(printedBeforeCommit, (QList<int>{1, 1}));
    ASSERT_EQ(printed.documents.size(), 2u);
    for (const auto &document : printed.documents) {
        const ReportLines copy(*document);
        EXPECT_EQ(copy.text("NummerWaarde"), "1001 / 9001");
        EXPECT_EQ(copy.text("DatumWaarde"), "01-12-2026");
        EXPECT_EQ(document->title, "Rovena");
        EXPECT_EQ(document->printFunction, "FactuurPrinter");
    }
    // A payment row also for nothing paid, moved with the order.
    EXPECT_EQ(stored("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {9001}).toDouble(), 0.0);
    EXPECT_EQ(stored("SELECT \"Betaalwijze\" FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {9001}).toString(), "Kontant");
    // Invoicing moves the order to its new number instead of copying it, so nothing is left under
    // the old one. The form has meanwhile taken a higher order number and emptied the customer
    // field, ready for the next sale.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toInt(), 0);
    EXPECT_GT(form->OrderNummer, order);
    EXPECT_EQ(text(*form, "ZoekEdit"), "");
    EXPECT_TRUE(prompts.shown().empty());
}

// A customer chosen on the form after the last line is the one the invoice is printed for and
// stored under: the finishing writes it into the header first. Merged into another while the
// dialog is open, the invoice follows the merge in print as in the tables.
TEST_F(FinishingTest, ACustomerChosenAfterTheLinesIsTheOnePrintedAndStored)
{
    db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\") VALUES "
                             "(1003, 'Pietersen', 'Anna'), (1004, 'de Wit', 'Kees')"));
    struct Case {
        const char *name;
        std::function<void()> whileTheDialogIsOpen;
        int customer;
        const char *printed;
    };
    // The merge has to be the last case: it turns customer 1003 into 1004 in the database that
    // both rounds share, while the first round expects the invoice to stay with 1003.
    for (const Case &c :
         {Case{"as chosen", {}, 1003, "Pietersen"},
          Case{"merged meanwhile", [this] { CustomerMerge::merge(db(), 1003, 1004); }, 1004, "de Wit"}}) {
        SCOPED_TRACE(c.name);
        printed.documents.clear();
        PromptRecorder prompts;
        auto form = orderWith({line(LineKind::Part, 25)});
        type(*form, "ZoekEdit", "1003");
        finish(*form, [&c](TOrderFaktuurForm &dialog) {
            setChecked(dialog, "FactuurCheckBox", true);
            // The first case has nothing to do while the dialog is open and leaves the function
            // empty; calling an empty std::function throws, hence the test.
            if (c.whileTheDialogIsOpen)
                c.whileTheDialogIsOpen();
            click(dialog, "BitBtn1");
        });
        // The number is read from the counter because the rounds share one database: the first
        // makes invoice 9001 and the second 9002.
        const int invoice = counter("FactuurNr");
        EXPECT_EQ(stored("SELECT \"Klant\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {invoice}).toInt(),
                  c.customer);
        ASSERT_EQ(printed.documents.size(), 1u);
        const QString individu = ReportLines(*printed.documents.front()).text("KlantIndividu");
        EXPECT_TRUE(individu.endsWith(QString::fromLatin1(c.printed))) << individu.toStdString();
        EXPECT_TRUE(prompts.shown().empty());
    }
}

TEST_F(FinishingTest, TheCopiesFieldSaysHowManyPrint)
{
    // Without the setting one copy prints; a field left empty reads 0: the sale is recorded and
    // nothing prints.
    struct Case {
        const char *typed;
        const char *shown;
        size_t copies;
    };
    // A null text leaves the field as the dialog proposes it, whereas an empty text clears it. The
    // two must stay apart, as the first prints one copy and the second none.
    for (const Case &c : {Case{nullptr, "1", 1}, Case{"", "0", 0}}) {
        printed.documents.clear();
        PromptRecorder prompts;
        auto form = orderWith({line(LineKind::Part, 25)});
        const int order = form->OrderNummer;
        finish(*form, [&c](TOrderFaktuurForm &dialog) {
            EXPECT_EQ(text(dialog, "AantalEdit"), "1");
            if (c.typed) {
                type(dialog, "AantalEdit", QString::fromLatin1(c.typed));
                // The focus leaves the field before it is read again, as it would for a user who
                // goes on to the next field; the emptied field is then expected to read "0".
                focus(dialog, "BetaaldEdit");
            }
            EXPECT_EQ(text(dialog, "AantalEdit"), c.shown);
            click(dialog, "BitBtn1");
        });
        EXPECT_EQ(printed.documents.size(), c.copies) << c.shown;
        // The dialog is confirmed without ticking the invoice box, so the sale remains an order
        // and its payment row is looked up under the order number. The row has to be there for 0
        // copies as well, as printing nothing does not mean recording nothing.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM \"BETAAL\" WHERE \"FactuurNr\" = ?", {order}).toInt(), 1) << c.shown;
        EXPECT_GT(form->OrderNummer, order) << c.shown;
        EXPECT_TRUE(prompts.shown().empty()) << c.shown;
    }
}

TEST_F(FinishingTest, OnlyATradeInGetsItsDeclarationAndOnlyWithCopies)
{
    PromptRecorder prompts;
    QStringList declared;
    int cards = 0;
    // The handler notes the kind of bike together with the number of copies, so one string checks
    // both: a trade-in with 2 copies gives "Inruil2". Had the new bike been given a declaration
    // too, a second entry "Nieuw2" would make the comparison fail.
    AfterSale::setHandler(AfterSale::Step::PurchaseDeclaration, [&declared](AfterSale::Context &context) {
        declared << context.TempTabel.field(QStringLiteral("ArtikelSoort")).asString().trimmed() +
                        QString::number(context.form.AantalInkoopverklaringen);
    });
    for (auto step : {AfterSale::Step::ServiceCard, AfterSale::Step::ServiceWarrantyCard})
        AfterSale::setHandler(step, [&cards](AfterSale::Context &) { ++cards; });
    // A bike without service has no card, whatever its warranty.
    const FieldValues noService{{QStringLiteral("ArtikelSoort"), QStringLiteral("Nieuw")},
                                {QStringLiteral("Service"), QStringLiteral("N")},
                                {QStringLiteral("Garantie"), QStringLiteral("J")}};
    const FieldValues tradeIn{{QStringLiteral("ArtikelSoort"), QStringLiteral("Inruil")}};
    for (const char *copies : {"2", "0"}) {
        declared.clear();
        auto form = orderWith({line(LineKind::TwoWheeler, 900, noService), line(LineKind::TwoWheeler, -200, tradeIn)});
        finish(*form, [copies](TOrderFaktuurForm &dialog) {
            type(dialog, "AantalInkVerklEdit", QString::fromLatin1(copies));
            click(dialog, "BitBtn1");
        });
        EXPECT_EQ(declared, *copies == '2' ? QStringList{QStringLiteral("Inruil2")} : QStringList{}) << copies;
    }
    // The count is not reset between the rounds, so 0 here covers both of them. It shows that the
    // warranty on "J" does not bring a card when Service is "N".
    EXPECT_EQ(cards, 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FinishingTest, ThePreviewAndClosingWithoutPrintingChangeNothing)
{
    PromptRecorder prompts;
    auto form = orderWith({line(LineKind::TwoWheeler, 900, insuredBike())});
    const int order = form->OrderNummer;
    int steps = 0;
    AfterSale::setHandler(AfterSale::Step::ServiceWarrantyCard, [&steps](AfterSale::Context &) { ++steps; });
    // Both ways out are tried on the same form, first the button and then, for the empty text,
    // closing the window itself. The second round works only if the first left the order open and
    // unchanged.
    for (const char *close : {"AfsluitenBitBtn", ""}) {
        finish(*form, [close](TOrderFaktuurForm &dialog) {
            setChecked(dialog, "FactuurCheckBox", true);
            type(dialog, "BetaaldEdit", "50");
            click(dialog, "VoorbeeldBitButton");
            ASSERT_NE(OrviconPreviewForm, nullptr);
            if (*close)
                click(dialog, close);
            else
                dialog.close();
        });
    }
    // The dialog was filled in with an invoice tick and a payment of 50 before the preview, so
    // anything stored too early would show: the counter would be 9001, or a payment row would
    // exist.
    EXPECT_EQ(counter("FactuurNr"), 9000);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"BETAAL\"", {}).toInt(), 0);
    EXPECT_EQ(stored("SELECT \"Status\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toInt(), 0);
    EXPECT_EQ(form->OrderNummer, order);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1001");
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(printed.documents.empty());
    EXPECT_TRUE(prompts.shown().empty());
}

// The payments table is dropped while the dialog is open, after the order itself has been saved,
// so that the failure falls in the finishing. A finishing writes a payment row even for nothing
// paid, so it cannot get by without the table. The counter at 9000 and the status at 0 show that
// the steps of the finishing are undone together.
TEST_F(FinishingTest, AFailingCommitPrintsNothingAndKeepsTheOrder)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = orderWith({line(LineKind::Part, 25)});
    const int order = form->OrderNummer;
    finish(*form, [this](TOrderFaktuurForm &dialog) {
        db().exec(QStringLiteral("DROP TABLE \"BETAAL\""));
        setChecked(dialog, "FactuurCheckBox", true);
        click(dialog, "BitBtn1");
        // The failed attempt leaves the dialog open without a result, so the user can try again or
        // leave. The script therefore has to close it with its own button afterwards.
        EXPECT_FALSE(dialog.Afgerond);
        EXPECT_EQ(dialog.result(), 0);
        click(dialog, "AfsluitenBitBtn");
    });
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(counter("FactuurNr"), 9000);
    EXPECT_EQ(stored("SELECT \"Status\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toInt(), 0);
    EXPECT_EQ(form->OrderNummer, order);
    EXPECT_TRUE(printed.documents.empty());
}

TEST_F(FinishingTest, TheAfterSaleStepsRunPerBikeAndAMissingOneIsToldOnce)
{
    withoutAfterSaleSteps();
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = orderWith({line(LineKind::TwoWheeler, 900, insuredBike()), line(LineKind::TwoWheeler, 800, insuredBike())});
    finish(*form, [](TOrderFaktuurForm &dialog) { click(dialog, "BitBtn1"); });
    // Two bikes, each without its card and insurance: one notice.
    EXPECT_EQ(prompts.texts(), QStringList{NotReleased});

    // With the steps there: each bike has its card; the insurance proposes the invoice number,
    // hands back its policy and the account the customer gave.
    QList<int> proposed;
    int cards = 0;
    AfterSale::setHandler(AfterSale::Step::ServiceWarrantyCard, [&cards](AfterSale::Context &) { ++cards; });
    // The number is added to the list before the policy is named, so the first bike gets "P1" and
    // the second "P2". The policy goes back through the scratch row, which must be put in edit
    // mode before the field is set and posted after it. The account number goes back through the
    // dialog's edit field instead.
    AfterSale::setHandler(AfterSale::Step::Insurance, [&proposed](AfterSale::Context &context) {
        proposed << context.proposedPolicyNumber;
        context.TempTabel.edit();
        context.TempTabel.field(QStringLiteral("Polisnummer")).setValue(QStringLiteral("P%1").arg(proposed.size()));
        context.TempTabel.post();
        context.form.RekeningnummerEdit->setText(QStringLiteral("987654321"));
    });
    prompts.clear();
    auto second = orderWith({line(LineKind::TwoWheeler, 900, insuredBike()), line(LineKind::TwoWheeler, 800, insuredBike())});
    finish(*second, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        click(dialog, "BitBtn1");
    });
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(cards, 2);
    // Both bikes are offered 9001, since they stand on the same invoice. That it is not the order
    // number shows that the number was already given out when the steps ran.
    EXPECT_EQ(proposed, (QList<int>{9001, 9001}));
    EXPECT_EQ(stored("SELECT \"Polisnummer\" FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = 9001 AND \"VolgNr\" = 2", {})
                  .toString()
                  .trimmed(),
              "P2");
    EXPECT_EQ(stored("SELECT \"Rekeningnummer\" FROM \"KLANT\" WHERE \"Nummer\" = 1001", {}).toString(), "987654321");

    // A reprint has its cards again but never a second policy; an account too long for the
    // customer's field is refused, not cut.
    cards = 0;
    proposed.clear();
    // The account set here has ten characters, one more than the 987654321 that was stored before.
    // Both bikes' cards set it, yet one message is expected, and the customer keeps the earlier
    // account.
    AfterSale::setHandler(AfterSale::Step::ServiceWarrantyCard, [&cards](AfterSale::Context &context) {
        ++cards;
        context.form.RekeningnummerEdit->setText(QStringLiteral("1234567890"));
    });
    InvoerModus = QStringLiteral("Duplicaat");
    auto duplicate = ModalForms::create<TInvoerenVerkoopPartForm>(PickedInvoice{QStringLiteral("9001"), 1001, "P", false});
    activate(*duplicate);
    finish(*duplicate, [](TOrderFaktuurForm &dialog) { click(dialog, "BitBtn1"); });
    EXPECT_EQ(cards, 2);
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList{SaleFinishing::AccountTooLongMessage});
    EXPECT_EQ(stored("SELECT \"Rekeningnummer\" FROM \"KLANT\" WHERE \"Nummer\" = 1001", {}).toString(), "987654321");
    // Three sales were finished with one copy each: the order without the steps, the invoice with
    // them, and its reprint.
    EXPECT_EQ(printed.documents.size(), 3u);
}

// The connection lost while the first bike's documents were made: its scratch row went with the
// policy the insurance wrote into it. The sale is saved and the user told which line lacks its
// documents; the second bike has them and its policy.
TEST_F(FinishingTest, ADocumentsRowLostWithTheConnectionIsToldAndTheOtherBikesGoOn)
{
    withoutAfterSaleSteps();
    int insured = 0;
    AfterSale::setHandler(AfterSale::Step::ServiceWarrantyCard, [](AfterSale::Context &) {});
    AfterSale::setHandler(AfterSale::Step::Insurance, [&](AfterSale::Context &context) {
        ++insured;
        context.TempTabel.edit();
        context.TempTabel.field(QStringLiteral("Polisnummer")).setValue(QStringLiteral("P%1").arg(insured));
        context.TempTabel.post();
        // Only the first bike loses its row, and only after its policy was posted: that is the
        // moment at which "P1" exists in the scratch table but not yet on the invoice line.
        // Emptying the table before the post would test something else.
        if (insured == 1) {
            // What a connection renewed after the server was lost holds: its temporary tables, empty.
            db().dropScratchTable(SaleScratchTable::Name);
            db().createScratchTable(SaleScratchTable::definition());
        }
    });
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error,
                   "De verbinding met de databaseserver is verbroken terwijl de documenten van de tweewieler "
                   "werden gemaakt.\nDe verkoop is opgeslagen; de documenten van tweewielerregel 1 zijn niet "
                   "volledig gemaakt");
    auto form = orderWith(
        {line(LineKind::TwoWheeler, 900, insuredBike()), line(LineKind::TwoWheeler, 800, insuredBike())});
    finish(*form, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        click(dialog, "BitBtn1");
    });
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(insured, 2);
    EXPECT_EQ(stored("SELECT \"Status\" FROM \"FACTUUR\" WHERE \"Nummer\" = 9001", {}).toInt(), 1);
    const auto policy = [&](int volgNr) {
        return stored(
                   "SELECT \"Polisnummer\" FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = 9001 AND \"VolgNr\" = ?",
                   {volgNr})
            .toString()
            .trimmed();
    };
    // "P1" was given out but went with the scratch row, so the first line stays without a policy.
    // The second bike keeps "P2": its number is not moved up, because the count follows the calls
    // to the insurance and not the policies that were stored.
    EXPECT_EQ(policy(1), "");
    EXPECT_EQ(policy(2), "P2");
    // The form has gone on to a new order, as after every finishing.
    EXPECT_NE(form->OrderNummer, 9001);
}

// A reprint never takes out a policy, also for an insured bike whose line has no policy number
// (it was sold while the shop had no insurance); the same bike on a new order does.
TEST_F(FinishingTest, AReprintNeverReachesTheInsuranceEvenWithoutAPolicyNumber)
{
    withoutAfterSaleSteps();
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    auto form = orderWith({line(LineKind::TwoWheeler, 900, insuredBike())});
    finish(*form, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        click(dialog, "BitBtn1");
    });
    // The rest of the test depends on this: with a policy number on the line, a reprint that skips
    // the insurance could be skipping it because of that number, and the test would prove nothing
    // about reprints as such.
    ASSERT_EQ(stored("SELECT \"Polisnummer\" FROM \"RGL2WIEL\" WHERE \"FactuurNr\" = 9001", {}).toString().trimmed(), "");

    int insured = 0;
    AfterSale::setHandler(AfterSale::Step::Insurance, [&insured](AfterSale::Context &) { ++insured; });
    InvoerModus = QStringLiteral("Duplicaat");
    auto duplicate = ModalForms::create<TInvoerenVerkoopPartForm>(PickedInvoice{QStringLiteral("9001"), 1001, "P", false});
    activate(*duplicate);
    finish(*duplicate, [](TOrderFaktuurForm &dialog) { click(dialog, "BitBtn1"); });
    EXPECT_EQ(insured, 0);

    // The same bike on a new order is the counterpart: it shows that the handler is reached when
    // it should be, so the 0 for the reprint is not due to a handler that never runs. The mode is
    // back to normal through orderWith.
    auto again = orderWith({line(LineKind::TwoWheeler, 900, insuredBike())});
    finish(*again, [](TOrderFaktuurForm &dialog) { click(dialog, "BitBtn1"); });
    EXPECT_EQ(insured, 1);
}

// The documents themselves: the bike's card dialog as its Service and Garantie ask, the trade-in's
// declaration with the copies given in the finishing dialog.
TEST_F(FinishingTest, TheBikesCardDialogAndTheTradeInsDeclarationOpenAsTheLinesAsk)
{
    struct Case {
        const char *service, *garantie;
        int combined, serviceOnly;
    };
    // Service decides whether there is a card and Garantie decides which: "J" with "J" opens the
    // combined dialog, "J" with "N" the service dialog, and "N" opens neither, even with a
    // warranty.
    for (const Case &c : {Case{"J", "J", 1, 0}, Case{"J", "N", 0, 1}, Case{"N", "J", 0, 0}}) {
        SCOPED_TRACE(std::string("Service ") + c.service + ", Garantie " + c.garantie);
        PrintedAfterSale documents;
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        const FieldValues none{{"Service", "N"}, {"Garantie", "N"}, {"Verzekering", "N"}};
        auto form = orderWith(
            {line(LineKind::TwoWheeler, 900,
                  {{"ArtikelSoort", "Nieuw"}, {"Service", c.service}, {"Garantie", c.garantie}, {"Verzekering", "N"}}),
             line(LineKind::TwoWheeler, -450, FieldValues{{"ArtikelSoort", "Inruil"}} + none)});
        // The helper finish is not used here, as its script knows only the finishing dialog. The
        // card and declaration dialogs open during the same click, so one script has to answer
        // them all.
        ModalFormScript forms;
        forms.on<TOrderFaktuurForm>([](TOrderFaktuurForm &dialog) {
            activate(dialog);
            type(dialog, "AantalInkVerklEdit", "2");
            click(dialog, "BitBtn1");
            return dialog.result();
        });
        // The returned lambda takes a plain QDialog, which lets one helper answer three different
        // dialog types; only the name of the button differs.
        const auto print = [](const char *button) {
            return [button](QDialog &dialog) {
                click(dialog, button);
                return dialog.result();
            };
        };
        forms.on<TAfdrukkenServiceGarantieForm>(print("DoorgaanBitButton"));
        forms.on<TAfdrukkenServiceForm>(print("DoorgaanBitButton"));
        forms.on<TAfdrukkenInkoopVerklaringForm>(print("StartBitBtn"));
        click(*form, "DoorgaanBitButton");

        ASSERT_EQ(forms.timesShown<TOrderFaktuurForm>(), 1);
        EXPECT_EQ(forms.timesShown<TAfdrukkenServiceGarantieForm>(), c.combined);
        EXPECT_EQ(forms.timesShown<TAfdrukkenServiceForm>(), c.serviceOnly);
        EXPECT_EQ(forms.timesShown<TAfdrukkenInkoopVerklaringForm>(), 1);
        EXPECT_TRUE(prompts.shown().empty());
        // The card of the bike (when it has one), then the two pages of the trade-in's declaration.
        const size_t cards = c.combined + c.serviceOnly;
        // The card comes before the declaration, so the number of cards is also the index of the
        // first declaration. With a card there are 1 + 2 = 3 documents and the declaration starts
        // at 1; without one there are 2 and it starts at 0.
        ASSERT_EQ(documents.documents.size(), cards + 2);
        for (size_t i = 0; i < documents.documents.size(); ++i) {
            const ReportDocument &printed = documents.documents[i];
            EXPECT_EQ(printed.printFunction, i < cards ? "ServiceGarantiePrinter" : "DiversenPrinter") << i;
            EXPECT_EQ(printed.pages.size(), 1u) << i;
        }
        // Without a card the first document is already the declaration, so the card's label may be
        // looked up only when there is one.
        if (cards == 1)
            EXPECT_EQ(ReportLines(documents.documents[0]).text("GarantiekaartQRLabel"),
                      c.combined ? "GARANTIEKAART" : "(none)");
        const ReportLines declaration(documents.documents[cards]);
        // The trade-in is entered at -450, but the declaration states the purchase price without
        // the sign. The two documents that follow the card must be equal in content, as two copies
        // were asked for.
        EXPECT_EQ(declaration.text("InkoopprijsQRDBText"), "450,00");
        EXPECT_EQ(reportTextDump(documents.documents[cards]), reportTextDump(documents.documents[cards + 1]));
    }
}

TEST_F(FinishingTest, ACreditIsPrintedWithItsOwnNumberAndNoAfterSaleStep)
{
    PromptRecorder prompts;
    auto form = orderWith({line(LineKind::TwoWheeler, 900, insuredBike()), line(LineKind::Part, 25)});
    // The invoice that is to be credited has an insured bike, so these two steps get handlers that
    // do nothing; otherwise its finishing would show the notice about missing steps and the check
    // for no prompts would fail. They are replaced by counting ones before the credit starts.
    AfterSale::setHandler(AfterSale::Step::ServiceWarrantyCard, [](AfterSale::Context &) {});
    AfterSale::setHandler(AfterSale::Step::Insurance, [](AfterSale::Context &) {});
    finish(*form, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        type(dialog, "BetaaldEdit", "10");
        click(dialog, "BitBtn1");
    });
    int steps = 0;
    for (auto step : {AfterSale::Step::PurchaseDeclaration, AfterSale::Step::ServiceCard,
                      AfterSale::Step::ServiceWarrantyCard, AfterSale::Step::Insurance})
        AfterSale::setHandler(step, [&steps](AfterSale::Context &) { ++steps; });

    InvoerModus = QStringLiteral("Credit");
    auto credit = ModalForms::create<TInvoerenVerkoopPartForm>(PickedInvoice{QStringLiteral("9001"), 1001, "P", false});
    activate(*credit);
    // The credit has its own number as soon as the form is active, before the finishing dialog
    // opens. The counter is still 9002 at the end, so finishing it does not take another.
    ASSERT_EQ(credit->OrderNummer, 9002);
    finish(*credit, [](TOrderFaktuurForm &dialog) {
        for (const char *field :
             {"AfleverdatumMaskEdit", "BetaaldEdit", "BetaalwijzeComboBox", "AantalInkVerklEdit", "FactuurCheckBox"})
            EXPECT_FALSE(findWidget(dialog, field)->isEnabled()) << field;
        EXPECT_TRUE(findWidget(dialog, "FaktuurdatumMaskEdit")->isEnabled());
        // The payment is turned round with the rest: 10 paid on the invoice is proposed as -10,00
        // and stored as -10. Only the invoice date can still be chosen among the fields checked
        // here, and the date typed is the one printed.
        EXPECT_EQ(text(dialog, "BetaaldEdit"), "-10,00");
        type(dialog, "FaktuurdatumMaskEdit", "20-12-2026");
        click(dialog, "BitBtn1");
    });
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(credit->result(), QDialog::Accepted);
    EXPECT_EQ(counter("FactuurNr"), 9002);
    EXPECT_EQ(stored("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 9002", {}).toDouble(), -10.0);
    ASSERT_EQ(printed.documents.size(), 2u);
    const ReportLines copy(*printed.documents.back());
    EXPECT_EQ(copy.text("Titel"), "CREDITFACTUUR");
    EXPECT_EQ(copy.text("NummerWaarde"), "1001 / 9002");
    EXPECT_EQ(copy.text("DatumWaarde"), "20-12-2026");
    EXPECT_EQ(copy.text("TeBetalenLabel"), "Te ontvangen");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FinishingTest, APostedInvoiceIsOnlyReprinted)
{
    PromptRecorder prompts;
    auto form = orderWith({line(LineKind::Part, 25)});
    finish(*form, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        type(dialog, "BetaaldEdit", "10");
        choose(dialog, "BetaalwijzeComboBox", "Pin");
        click(dialog, "BitBtn1");
    });
    // The posting is written straight into the lines here, and the picked invoice is then passed
    // with its last value on true; the duplicates of unposted invoices in the other tests pass
    // false.
    db().exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J' WHERE \"VerkoopNr\" = 9001"));
    InvoerModus = QStringLiteral("Duplicaat");
    auto duplicate = ModalForms::create<TInvoerenVerkoopPartForm>(PickedInvoice{QStringLiteral("9001"), 1001, "P", true});
    activate(*duplicate);
    finish(*duplicate, [](TOrderFaktuurForm &dialog) {
        for (const char *field : {"FaktuurdatumMaskEdit", "AfleverdatumMaskEdit", "BetaaldEdit", "BetaalwijzeComboBox"})
            EXPECT_FALSE(findWidget(dialog, field)->isEnabled()) << field;
        EXPECT_EQ(text(dialog, "BetaaldEdit"), "10,00");
        click(dialog, "BitBtn1");
    });
    EXPECT_EQ(printed.documents.size(), 2u);
    EXPECT_EQ(ReportLines(*printed.documents.back()).text("AanbetalingLabel"), "Pin");
    EXPECT_EQ(stored("SELECT \"Bedrag\" FROM \"BETAAL\" WHERE \"FactuurNr\" = 9001", {}).toDouble(), 10.0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FinishingTest, AnInvoicePickedForADuplicateIsChangedReprintedAndShownAgainInThePicker)
{
    PromptRecorder prompts;
    auto form = orderWith({line(LineKind::Part, 25)});
    finish(*form, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        type(dialog, "FaktuurdatumMaskEdit", "01-12-2026");
        click(dialog, "BitBtn1");
    });
    form.reset();
    ASSERT_EQ(printed.documents.size(), 1u);

    // The picked invoice opens in the order form, gets one more line and is printed again.
    ModalFormScript script;
    // One click in the picker sets off a nested chain: the order form opens, its own button opens
    // the finishing dialog, and both close before the click returns. Both answers must therefore
    // be in the script before the picker is clicked.
    script.on<TInvoerenVerkoopPartForm>([this](TInvoerenVerkoopPartForm &order) {
        activate(order);
        EXPECT_EQ(order.OrderNummer, 9001);
        dialogs->save(line(LineKind::Part, 10));
        click(order, "AccesssoiresBitButton");
        click(order, "DoorgaanBitButton");
        return order.result();
    });
    answerFinishing(script, [](TOrderFaktuurForm &dialog) { click(dialog, "BitBtn1"); });
    auto picker = ModalForms::create<TDuplicaatFactuurForm>();
    activate(*picker);
    type(*picker, "ZoekEdit", "9001");
    const QString before = text(*picker, "TotaalEdit");
    click(*picker, "DoorgaanBitButton");

    EXPECT_EQ(script.timesShown<TOrderFaktuurForm>(), 1);
    ASSERT_EQ(printed.documents.size(), 2u);
    const ReportLines reprint(*printed.documents.back());
    EXPECT_EQ(reprint.text("NummerWaarde"), "1001 / 9001");
    EXPECT_EQ(reprint.lines("OnderdeelBandOmschrijving").size(), 2);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"FACTUUR\"", {}).toInt(), 1); // no new document
    // The picker shows the invoice as it is stored now.
    const double bedrag = stored("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = 9001", {}).toDouble();
    // The expected text is built from the stored amount, in two decimals with a comma, so that 35
    // would read "35,00". Comparing it with the text from before the change as well makes sure
    // that the amount did change and the picker read it again.
    EXPECT_EQ(text(*picker, "TotaalEdit"), QString::number(bedrag, 'f', 2).replace('.', ','));
    EXPECT_NE(text(*picker, "TotaalEdit"), before);
    EXPECT_EQ(picker->RglOnderDBGrid->model()->rowCount(), 2);
    EXPECT_EQ(picker->FactuurNummer, "9001");
    EXPECT_EQ(focusedName(), "ZoekEdit");
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FinishingTest, ACreditMadeInTheCreditPickerIsFinishedAndPrintedBeforeItIsToldReady)
{
    PromptRecorder prompts;
    auto form = orderWith({line(LineKind::Part, 25)});
    finish(*form, [](TOrderFaktuurForm &dialog) {
        setChecked(dialog, "FactuurCheckBox", true);
        click(dialog, "BitBtn1");
    });
    form.reset();

    ModalFormScript script;
    script.on<TInvoerenVerkoopPartForm>([](TInvoerenVerkoopPartForm &order) {
        activate(order);
        click(order, "DoorgaanBitButton");
        return order.result();
    });
    answerFinishing(script, [](TOrderFaktuurForm &dialog) { click(dialog, "BitBtn1"); });
    auto picker = ModalForms::create<TFactuurcrediterenForm>();
    activate(*picker);
    type(*picker, "ZoekEdit", "9001");
    // The two prompts are announced before the click, as the question is answered and the message
    // shown while it runs. The credit itself is made and finished by the scripted forms in the
    // same click.
    prompts.expect(Prompts::Kind::YesNo, "Wilt u van deze nota een creditnota maken ?", Prompts::Answer::Yes);
    prompts.expect(Prompts::Kind::Information, "Nota crediteren is gereed !");
    click(*picker, "DoorgaanBitButton");

    // The credit is found through its reference to the invoice and not by an assumed number. If
    // none was made the value reads 0, and the check against 9001 stops the test before the
    // amounts are compared.
    const int credit = stored("SELECT \"Nummer\" FROM \"FACTUUR\" WHERE \"GecrediteerdeFactuur\" = 9001", {}).toInt();
    ASSERT_GT(credit, 9001);
    EXPECT_EQ(stored("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {credit}).toDouble(),
              -stored("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = 9001", {}).toDouble());
    ASSERT_EQ(printed.documents.size(), 2u);
    EXPECT_EQ(ReportLines(*printed.documents.back()).text("NummerWaarde"), "1001 / " + QString::number(credit));
    EXPECT_EQ(picker->FactuurNummer, "9001"); // the picker stays on the invoice that was credited
}
