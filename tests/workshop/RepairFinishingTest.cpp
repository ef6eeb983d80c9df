/*
 * Follows a repair order from the form through the document dialog to the printed jobs, the stored
 * header and the counters. A nota turns the order into an invoice with a number of its own,
 * whereas an order ticket or no document at all leaves it open under its order number. The typed
 * tests run on each database engine; they build an order with repairOrder and act on the dialog
 * inside finish, so their checks there run while the dialog is still up. The remaining tests need
 * one engine only.
 */
#include "RepairFixture.h"

#include "sales/LineDialogStandIn.h"
#include "stock/RawJobFolder.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "workshop/RepairFinishing.h"
#include "workshop/WerkFakt.h"

#include <QRadioButton>

using namespace FormDriver;
using LineKind = SalesDocuments::LineKind;

namespace
{

// Finishing a repair order through "&Doorgaan" and the workshop document dialog, the receipt
// printer's jobs taken from its folder.
template <class Engine> class RepairFinishingTest : public RepairFixture<Engine>
{
protected:
    void SetUp() override
    {
        RepairFixture<Engine>::SetUp();
        dialogs.emplace(); // after the workshop registered its labour editor
    }
    void TearDown() override
    {
        // Removed before the base fixture takes down the environment it was built in, the reverse
        // of the set-up order.
        dialogs.reset();
        RepairFixture<Engine>::TearDown();
    }
    // Order 815 of customer 1001 with a labour line of 30,00 and a part line of 20,00.
    ModalForms::Holder<TReparatiesForm> repairOrder()
    {
        auto form = this->openForm();
        this->takeIn(*form);
        for (const auto &[kind, mainGroup, price] : {std::tuple{LineKind::Labour, 3, 30.0}, std::tuple{LineKind::Part, 2, 20.0}}) {
            // The line is handed over before the click, because the click opens the dialog that
            // saves it.
            dialogs->save(repairLine(kind, mainGroup, price));
            click(*form, kind == LineKind::Labour ? "WerkzaamhedenBitButton" : "OnderdelenBitButton");
        }
        return form;
    }
    // Doorgaan, with the dialog handled by the step.
    void finish(TReparatiesForm &form, std::function<void(TWerkplaatsFactuurForm &)> step)
    {
        ModalFormScript forms;
        forms.on<TWerkplaatsFactuurForm>([step](TWerkplaatsFactuurForm &dialog) {
            activate(dialog);
            step(dialog);
            // The form gets the result that the buttons clicked by the step have set.
            return dialog.result();
        });
        click(form, "DoorgaanBitBtn");
        EXPECT_EQ(forms.timesShown<TWerkplaatsFactuurForm>(), 1);
    }
    // Points the receipt printer at another folder in the middle of a test, so that a first print
    // can fail and a second one succeed.
    void printerReaches(const QString &folder)
    {
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                                 QStringLiteral("folder:") + folder);
    }
    QList<QByteArray> sentJobs() { return takeRawJobs(this->jobs()); }

    // Optional because it may be built only after the base set-up, and not together with the
    // fixture object.
    std::optional<LineDialogStandIn> dialogs;
};
TYPED_TEST_SUITE(RepairFinishingTest, Engines, EngineNames);

using RepairDialogChecks = RepairFixture<SqliteEngine>;

} // namespace

// The invoice is committed before printing starts, so a failed print leaves a complete invoice
// 4711 and an open dialog. The second click only prints it, and the counter stays at 4711.
TYPED_TEST(RepairFinishingTest, ANotaIsInvoicedBeforeItPrintsAndAReprintTakesNoSecondNumber)
{
    Hoofdmenu->ReparatieBon = QStringLiteral("NOTA");
    auto form = this->repairOrder();
    const int order = form->OrderNummer;
    PromptRecorder prompts;
    // The wording of the message is left open; the test counts the messages instead.
    prompts.allowUnscriptedMessages();
    this->finish(*form, [this, order, &prompts](TWerkplaatsFactuurForm &dialog) {
        EXPECT_TRUE(dialog.NotaRadioButton->isChecked());
        EXPECT_EQ(text(dialog, "MateriaalEdit"), "20,00");
        EXPECT_EQ(text(dialog, "ArbeidsloonEdit"), "30,00");
        EXPECT_EQ(text(dialog, "TotaalBedragEdit"), "50,00");
        // The printer cannot be reached: the note has its number and its rows all the same.
        this->printerReaches(this->jobs() + QStringLiteral("/weg"));
        click(dialog, "BonprinterBitBtn");
        EXPECT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(this->counter(SystemCounters::Invoice), 4711);
        // All rows move from the order to the invoice number: the header, two booking rows, one
        // labour line and one part line make five, and none stay behind under 815.
        EXPECT_EQ(this->documentRows(4711), 5);
        EXPECT_EQ(this->documentRows(order), 0);
        EXPECT_EQ(this->header(4711, "Status").toInt(), 1);
        EXPECT_TRUE(this->sentJobs().isEmpty());

        this->printerReaches(this->jobs());
        click(dialog, "BonprinterBitBtn");
    });
    const QList<QByteArray> jobs = this->sentJobs();
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_TRUE(jobs[2].contains("R E P A R A T I E   N O T A"));
    // The code on the document holds the invoice number, padded with zeros to ten digits. An order
    // ticket carries the order number in the same way.
    EXPECT_TRUE(jobs[2].contains("{AF0000004711"));
    EXPECT_EQ(this->counter(SystemCounters::Invoice), 4711);
    EXPECT_TRUE(form->FactuurGenomen);
    EXPECT_EQ(form->NieuwFactuurNummer, 4711);
    // Still the one message from the failed print; the second print gave none.
    EXPECT_EQ(prompts.shown().size(), 1u);
    // On to the next order.
    EXPECT_EQ(form->OrderNummer, order + 1);
    EXPECT_EQ(text(*form, "ZoekEdit"), "");
}

TYPED_TEST(RepairFinishingTest, AFailingCommitPrintsNothingAndKeepsOrderAndCounter)
{
    Hoofdmenu->ReparatieBon = QStringLiteral("NOTA");
    auto form = this->repairOrder();
    const int order = form->OrderNummer;
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->finish(*form, [this](TWerkplaatsFactuurForm &dialog) {
        // The table goes only after the order is saved and the dialog is open, so it is the commit
        // that runs into its absence. By then the order and its lines are in place, which shows
        // that the failure leaves them as they were.
        this->db().exec(QStringLiteral("DROP TABLE \"BETAAL\""));
        click(dialog, "BonprinterBitBtn");
        EXPECT_FALSE(dialog.Vastgelegd);
        EXPECT_TRUE(dialog.isVisible());
        // The dialog stays open after the failure, so the step has to close it itself.
        click(dialog, "AfsluitenBitBtn");
    });
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(this->sentJobs().isEmpty());
    EXPECT_EQ(this->counter(SystemCounters::Invoice), 4710);
    EXPECT_EQ(this->header(order, "Status").toInt(), 0);
    EXPECT_FALSE(form->FactuurGenomen);
    // The form remains on the same order with its customer, ready for another attempt.
    EXPECT_EQ(form->OrderNummer, order);
    EXPECT_EQ(text(*form, "ZoekEdit"), "1001");
}

TYPED_TEST(RepairFinishingTest, AnOrderTicketKeepsTheOrderOpenWithItsDatesAndRepairNumber)
{
    Hoofdmenu->ReparatieBon = QStringLiteral("OPDRACHTBON");
    auto form = this->repairOrder();
    const int order = form->OrderNummer;
    this->finish(*form, [](TWerkplaatsFactuurForm &dialog) {
        EXPECT_TRUE(dialog.OpdrachtbonRadioButton->isChecked());
        // The invoice date is stored as Datum and the repair date as Afleverdatum; the different
        // days would show up a swap.
        type(dialog, "FactuurdatumEdit", "01-04-2026");
        type(dialog, "ReparatiedatumEdit", "03-04-2026");
        type(dialog, "ReparatienummerEdit", "R12");
        click(dialog, "BonprinterBitBtn");
    });
    const QList<QByteArray> jobs = this->sentJobs();
    ASSERT_EQ(jobs.size(), 4);
    EXPECT_TRUE(jobs[2].contains("O P D R A C H T B O N"));
    EXPECT_TRUE(jobs[2].contains("{AO0000000815"));
    EXPECT_EQ(this->header(order, "Status").toInt(), 0);
    EXPECT_EQ(this->headerDate(order, "Datum"), QDate(2026, 4, 1));
    EXPECT_EQ(this->headerDate(order, "Afleverdatum"), QDate(2026, 4, 3));
    EXPECT_EQ(this->header(order, "ReparatieNr").toString(), "R12");
    EXPECT_EQ(this->counter(SystemCounters::Invoice), 4710);
    EXPECT_FALSE(form->FactuurGenomen);
    // The form moves on to a new order even though this one keeps status 0 and no invoice number
    // was taken.
    EXPECT_EQ(form->OrderNummer, order + 1);
}

TYPED_TEST(RepairFinishingTest, GeenBonWritesTheDatesAndPrintsNothingAndAfsluitenChangesNothing)
{
    auto form = this->repairOrder();
    const int order = form->OrderNummer;
    const QDate taken = this->headerDate(order, "Datum");
    this->finish(*form, [](TWerkplaatsFactuurForm &dialog) {
        type(dialog, "ReparatienummerEdit", "R7");
        type(dialog, "FactuurdatumEdit", "02-01-2026");
        // Everything typed is dropped by closing. The form stays on the order, so the second round
        // below can enter the same values and have them stored.
        click(dialog, "AfsluitenBitBtn");
    });
    EXPECT_EQ(this->headerDate(order, "Datum"), taken);
    EXPECT_EQ(this->header(order, "ReparatieNr").toString(), "");
    EXPECT_EQ(form->OrderNummer, order);

    this->finish(*form, [](TWerkplaatsFactuurForm &dialog) {
        EXPECT_TRUE(dialog.GeenBonRadioButton->isChecked());
        type(dialog, "ReparatienummerEdit", "R7");
        type(dialog, "FactuurdatumEdit", "02-01-2026");
        click(dialog, "BonprinterBitBtn");
    });
    EXPECT_TRUE(this->sentJobs().isEmpty());
    EXPECT_EQ(this->headerDate(order, "Datum"), QDate(2026, 1, 2));
    EXPECT_EQ(this->header(order, "ReparatieNr").toString(), "R7");
    EXPECT_EQ(this->header(order, "Status").toInt(), 0);
    EXPECT_EQ(this->counter(SystemCounters::Invoice), 4710);
    EXPECT_EQ(form->OrderNummer, order + 1);
}

// One order serves all the settings, because closing the dialog leaves it open. The match is
// case-sensitive: "nota" is not recognised and falls back to no document.
TEST_F(RepairDialogChecks, TheKindIsPreselectedByTheSetting)
{
    LineDialogStandIn dialogs;
    auto form = openForm();
    takeIn(*form);
    dialogs.save(repairLine(LineKind::Labour, 3, 10));
    click(*form, "WerkzaamhedenBitButton");
    for (const auto &[setting, button] : {std::pair{"GEENNOTA", "GeenBonRadioButton"},
                                          std::pair{"OPDRACHTBON", "OpdrachtbonRadioButton"},
                                          std::pair{"ONTVANGSTBON", "OntvangstbonRadioButton"},
                                          std::pair{"PRIJSOPGAVE", "PrijsopgaveRadioButton"},
                                          std::pair{"NOTA", "NotaRadioButton"}, std::pair{"nota", "GeenBonRadioButton"}}) {
        Hoofdmenu->ReparatieBon = QString::fromLatin1(setting);
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        ModalFormScript forms;
        // The init-capture is needed because, before C++20, a lambda cannot capture a structured
        // binding directly.
        forms.on<TWerkplaatsFactuurForm>([button = button](TWerkplaatsFactuurForm &dialog) {
            activate(dialog);
            EXPECT_TRUE(find<QRadioButton>(dialog, button)->isChecked()) << button;
            click(dialog, "AfsluitenBitBtn");
            return dialog.result();
        });
        click(*form, "DoorgaanBitBtn");
        EXPECT_TRUE(prompts.texts().isEmpty()) << setting;
    }
}

// Calls the commit without the dialog, so the refusal has to come from the commit itself. The
// seven characters are too many for the field, and with invoiceNow set a number would otherwise be
// taken; the counter staying at 4710 shows that the refusal costs none.
TEST_F(RepairDialogChecks, ARepairNumberLongerThanItsFieldIsRefusedNotCut)
{
    LineDialogStandIn dialogs;
    auto form = openForm();
    takeIn(*form);
    dialogs.save(repairLine(LineKind::Labour, 3, 10));
    click(*form, "WerkzaamhedenBitButton");
    RepairFinishing::Finish finish;
    finish.orderNumber = form->OrderNummer;
    finish.invoiceNow = true;
    finish.datum = finish.afleverdatum = QDate(2026, 5, 1);
    finish.reparatieNr = QStringLiteral("R123456");
    EXPECT_THROW(RepairFinishing::commit(db(), finish), SalesDocuments::DocumentRefused);
    EXPECT_EQ(counter(SystemCounters::Invoice), 4710);
    EXPECT_EQ(header(form->OrderNummer, "ReparatieNr").toString(), "");
}
