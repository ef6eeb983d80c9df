/*
 * Credits, duplicates and looks up finished repair notes through their forms, then reads the
 * tables and the form fields back to check the outcome. Where nested forms or prompts follow,
 * their answers are scripted before the click or call, because that one action runs the whole
 * chain of dialogs before it returns. Handlers store what they saw in locals of the test, which
 * are compared afterwards. The credit tests run on the listed engines, the picker tests on SQLite
 * alone.
 */
#include "RepairNoteFixture.h"

#include "masterdata/DocumentCopies.h"
#include "masterdata/ZknKlant.h"
#include "platform/ui/DataGrid.h"
#include "sales/DocumentMoves.h"
#include "sales/LineDialogStandIn.h"
#include "sales/PrintedInvoices.h"
#include "sales/ZknFact.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ReportLines.h"
#include "workshop/DupRep.h"
#include "workshop/RepCred.h"
#include "workshop/WerkFakt.h"

#include "platform/ui/DateEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using LineKind = SalesDocuments::LineKind;

namespace
{

const QString CreditQuestion = QStringLiteral("Wilt u van deze factuur een creditfactuur maken ?");

template <class Engine> class RepairCreditTest : public RepairNoteFixture<Engine>
{
protected:
    // A note of 121,00 with one labour line, paid in full.
    int paidNote()
    {
        // Price 121 with VAT code 2; the booking group keeps its default of 0. The total is then
        // the price of the single line, so its negation is easy to recognise as -121.
        const int note = this->repairNote({{LineKind::Labour, 121, 2}});
        this->exec("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Bedrag\", \"Betaalwijze\") VALUES (?, 121, 'Pin')",
                   {note});
        return note;
    }
    ModalForms::Holder<TReparatienotaCrediterenForm> picker(int note)
    {
        auto form = ModalForms::create<TReparatienotaCrediterenForm>();
        activate(*form);
        type(*form, "ZoekEdit", QString::number(note));
        return form;
    }
    // Holds the handlers for modal forms opened during a click. Being a fixture member, it
    // outlives the locals of a loop round, so a handler that captures such locals has to be
    // registered again in each round.
    ModalFormScript forms;
};
TYPED_TEST_SUITE(RepairCreditTest, Engines, EngineNames);

using RepairPickerTest = RepairNoteFixture<SqliteEngine>;

} // namespace

// The credit note is the note negated under the next invoice number, booking rows unposted, no
// payment row, dated today and naming the note; a posted note is credited the same way.
TYPED_TEST(RepairCreditTest, ACreditNoteIsTheNegatedNoteUnderANewNumberAndTheNoteStaysAsItWas)
{
    // Both rounds use one database. If the first note has number n, its credit takes n + 1, and
    // the second round works with n + 2 and n + 3.
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted);
        const int note = this->paidNote();
        if (posted)
            this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J' WHERE \"VerkoopNr\" = ?", {note});
        int shown = 0;
        QStringList seen;
        // The credit note already exists when this form opens, and the form stands on it. Closing
        // with Rejected therefore leaves the credit in place, which the checks after the click
        // rely on.
        this->forms.template on<TReparatiesForm>([&](TReparatiesForm &f) {
            shown = f.OrderNummer;
            seen << f.windowTitle() << f.OrderLabel->text() << text(f, "TotaalEdit") << text(f, "ZoekEdit");
            for (const char *name : {"ZoekEdit", "WerkzaamhedenBitButton", "OnderdelenBitButton", "MonteurComboBox",
                                     "MerkEdit", "NieuweOrderBitBtn", "VerwijderenBitBtn", "MemoBitBtn"})
                EXPECT_FALSE(f.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled()) << name;
            EXPECT_TRUE(f.DoorgaanBitBtn->isEnabled());
            return QDialog::Rejected;
        });
        auto form = this->picker(note);
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, CreditQuestion, Prompts::Answer::Yes);
        prompts.expect(Kind::Information, "Factuur crediteren is gereed !");
        click(*form, "DoorgaanBitButton");

        // Nothing else takes an invoice number between writing the note and the click, so the
        // credit must get the very next one.
        const int credit = note + 1;
        EXPECT_EQ(shown, credit);
        EXPECT_EQ(seen, (QStringList{"Crediteren reparatienota", "Factuur", "-121,00", "1001"}));
        EXPECT_EQ(this->counter(SystemCounters::Invoice), credit);
        EXPECT_DOUBLE_EQ(this->header(credit, "Bedrag").toDouble(), -121);
        EXPECT_EQ(this->header(credit, "GecrediteerdeFactuur").toInt(), note);
        EXPECT_EQ(this->header(credit, "Status").toInt(), 1);
        EXPECT_EQ(this->header(credit, "Soort").toString(), "Particulier");
        EXPECT_EQ(this->header(credit, "ReparatieNr").toString().trimmed(), "R1");
        EXPECT_EQ(this->headerDate(credit, "Datum"), QDate::currentDate());
        EXPECT_EQ(this->rows("RGLWERKP", "\"FactuurNr\" = ? AND \"VolgNr\" = 1 AND \"Prys\" = -121", {credit}), 1);
        // A credit's booking rows start as 'N' even when the note's own are 'J', since the credit
        // itself has yet to be posted.
        EXPECT_EQ(this->rows("FACTRGL", "\"VerkoopNr\" = ? AND \"VolgNr\" = 1 AND \"Prijs\" = -121 AND \"Boeking\" = 'N'",
                             {credit}),
                  1);
        EXPECT_EQ(this->rows("BETAAL", "\"FactuurNr\" = ?", {credit}), 0);
        // The note itself.
        EXPECT_DOUBLE_EQ(this->header(note, "Bedrag").toDouble(), 121);
        EXPECT_EQ(this->rows("RGLWERKP", "\"FactuurNr\" = ? AND \"Prys\" = 121", {note}), 1);
        EXPECT_EQ(this->rows("FACTRGL", "\"VerkoopNr\" = ? AND \"Boeking\" = ?", {note, posted ? "J" : "N"}), 1);
        EXPECT_EQ(this->rows("BETAAL", "\"FactuurNr\" = ? AND \"Bedrag\" = 121", {note}), 1);
        click(*form, "AfsluitenBitBtn");
    }
}

// Refused before the question: a note credited before and a credit note. A credit that fails
// leaves nothing, takes no number, opens no form and says nothing is ready.
TYPED_TEST(RepairCreditTest, ASecondCreditACreditOfACreditAndAFailedCreditMakeNothing)
{
    // Answers the repair form in case it opens after all, so that a wrong opening is counted by
    // timesShown at the end.
    this->forms.template answer<TReparatiesForm>(QDialog::Rejected);
    const int note = this->paidNote();
    const int credit = DocumentMoves::makeCreditInvoice(this->db(), note, QDate::currentDate(),
                                                        DocumentMoves::Payment::Left);
    for (const auto &[number, message] : {std::pair{note, DocumentMoves::AlreadyCreditedMessage},
                                          std::pair{credit, DocumentMoves::CreditOfCreditMessage}}) {
        auto form = this->picker(number);
        PromptRecorder prompts;
        // No question is scripted. Unscripted messages are let through and recorded, and the exact
        // comparison of texts fails if the question or a second message turns up beside the
        // refusal.
        prompts.allowUnscriptedMessages();
        click(*form, "DoorgaanBitButton");
        EXPECT_EQ(prompts.texts(), QStringList{message});
    }

    // The first note is already credited and would be refused before a row is written, so the
    // failure needs a fresh one.
    const int other = this->paidNote();
    // Read after the fresh note took its number; the failed credit would have used counter + 1.
    const int counter = this->counter(SystemCounters::Invoice);
    auto form = this->picker(other);
    // Throws on the first INSERT that names RGLWERKP, the table of the labour line, so the credit
    // breaks off while its rows are being written. Other statements pass, so the counter and rows
    // checked below show whether the work done so far was undone.
    this->db().setStatementObserver([](const QString &sql, const QVariantList &) {
        if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("\"RGLWERKP\"")))
            throw DatabaseError(QStringLiteral("disk I/O error"));
    });
    {
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, CreditQuestion, Prompts::Answer::Yes);
        prompts.expect(Kind::Error, "disk I/O error");
        click(*form, "DoorgaanBitButton");
        EXPECT_FALSE(prompts.wasShown("gereed"));
    }
    this->db().setStatementObserver({});
    EXPECT_EQ(this->counter(SystemCounters::Invoice), counter);
    EXPECT_EQ(this->rows("FACTUUR", "\"GecrediteerdeFactuur\" = ?", {other}), 0);
    EXPECT_EQ(this->documentRows(counter + 1), 0);
    EXPECT_EQ(this->forms.template timesShown<TReparatiesForm>(), 0);
}

TEST_F(RepairPickerTest, OnlyRepairNotesAreShownAndANumberThatIsNoNoteDisablesTheAction)
{
    // One labour line and one part line: the total is 121 + 10 = 131, and each of the two grids
    // gets one row.
    const int note = repairNote({{LineKind::Labour, 121, 2}, {LineKind::Part, 10, 1, 20}});
    const int order = repairOrder({{LineKind::Labour, 5, 2}});
    // Has status 1 like a note, but Soort 'P' where a repair note has 'Particulier', so the status
    // does not make it a repair note.
    exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Status\", \"Soort\", \"Bedrag\") "
         "VALUES (500, 1001, 1, 'P', 99)");
    auto form = ModalForms::create<TDuplicaatReparatieForm>();
    activate(*form);
    // InvoerModus is read without the form: it names the picker's mode while the picker is open
    // and has to be cleared when AfsluitenBitBtn closes it.
    EXPECT_EQ(InvoerModus, "DuplicaatRep");
    EXPECT_EQ(form->windowTitle(), "Duplicaat/wijzigen reparatienota");
    EXPECT_EQ(form->FactuurNummer, QString::number(note)); // the first note
    struct Step {
        int typed;
        bool shown;
    } steps[] = {{500, false}, {order, false}, {note, true}, {4799, false}};
    // The misses before the hit show that the picker recovers, and the one after it that fields,
    // grids and button are cleared again instead of keeping the last note.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.typed);
        type(*form, "ZoekEdit", QString::number(s.typed));
        EXPECT_EQ(form->FactuurNummer, s.shown ? QString::number(note) : QString());
        EXPECT_EQ(form->DoorgaanBitButton->isEnabled(), s.shown);
        const QStringList shown{text(*form, "NaamEdit"), text(*form, "TotaalEdit"), text(*form, "MerkEdit"),
                                text(*form, "KentekenEdit"), text(*form, "MonteurEdit")};
        const QStringList expected =
            s.shown ? QStringList{"Jansen", "131,00", "Gazelle", "D-123-BB", "Piet"} : QStringList(5, QString());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(form->RglWerkpDBGrid->model()->rowCount(), s.shown ? 1 : 0);
        EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), s.shown ? 1 : 0);
    }
    click(*form, "AfsluitenBitBtn");
    EXPECT_EQ(InvoerModus, "");
}

TEST_F(RepairPickerTest, APostedNoteWarnsAndTheRepairFormRefusesItsLines)
{
    const int note = repairNote({{LineKind::Labour, 121, 2}});
    // The mark is a lower-case 'j' here and 'J' in the credit test, so both spellings have to
    // count as posted.
    exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'j'");
    ModalFormScript forms;
    QStringList seen;
    // WerkzaamhedenBitButton stays enabled on a posted note; the refusal comes as a message on the
    // click, before a line dialog opens.
    forms.on<TReparatiesForm>([&seen](TReparatiesForm &f) {
        activate(f);
        seen << f.windowTitle() << f.OrderLabel->text() << focusedName();
        EXPECT_FALSE(f.ZoekEdit->isEnabled());
        EXPECT_TRUE(f.WerkzaamhedenBitButton->isEnabled());
        click(f, "WerkzaamhedenBitButton");
        return QDialog::Rejected;
    });
    LineDialogStandIn dialogs;
    auto form = ModalForms::create<TDuplicaatReparatieForm>();
    activate(*form);
    type(*form, "ZoekEdit", QString::number(note));
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Let op factuur is al doorgeboekt naar de Fin.adm !");
    prompts.expect(Kind::Error, SalesDocuments::PostedMessage);
    click(*form, "DoorgaanBitButton");
    EXPECT_TRUE(form->Doorgeboekt);
    EXPECT_EQ(seen, (QStringList{"Duplicaat/Wijzigen reparatienota", "Factuur", "DoorgaanBitBtn"}));
    EXPECT_TRUE(dialogs.openings.empty());
}

TEST_F(RepairPickerTest, TheCustomerHistoryOpensTheDuplicatePickerOnTheNote)
{
    const int note = repairNote({{LineKind::Labour, 121, 2}});
    repairNote({{LineKind::Labour, 50, 2}});
    ModalFormScript forms;
    QString shown;
    forms.on<TDuplicaatReparatieForm>([&shown](TDuplicaatReparatieForm &f) {
        shown = f.FactuurNummer + "/" + text(f, "TotaalEdit");
        return QDialog::Rejected;
    });
    // Returns true even though the handler closes the picker with Rejected.
    EXPECT_TRUE(DocumentCopies::open(DocumentCopies::Kind::RepairNote, QString::number(note)));
    EXPECT_EQ(shown, QString::number(note) + "/121,00");
}

// The name search lists that customer's repair notes; closing that list leaves the number typed.
TEST_F(RepairPickerTest, TheNameSearchClosedWithoutAChoiceLeavesTheNumber)
{
    const int first = repairNote({{LineKind::Labour, 121, 2}});
    const int second = repairNote({{LineKind::Labour, 50, 2}});
    // Also of customer 1001 but no repair note, so filtering by customer alone would list three
    // numbers instead of two.
    exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Status\", \"Soort\", \"Bedrag\") "
         "VALUES (500, 1001, 1, 'P', 99)");
    ModalFormScript forms;
    // Plays a user choosing customer 1001: the choice is left in these two members before the form
    // is accepted.
    forms.on<TZoekenKlantenForm>([](TZoekenKlantenForm &f) {
        f.Geselecteerd = true;
        f.GekozenKlant = 1001;
        return QDialog::Accepted;
    });
    QList<int> listed;
    forms.on<TZoekenFactuurForm>([&listed](TZoekenFactuurForm &f) {
        listed = f.listedNumbers();
        return QDialog::Rejected;
    });
    auto form = ModalForms::create<TReparatienotaCrediterenForm>();
    activate(*form);
    type(*form, "ZoekEdit", QString::number(second));
    click(*form, "ZoekenOpNaamBitBtn");
    EXPECT_EQ(form->FilterKlant, 1001);
    EXPECT_EQ(listed, (QList<int>{first, second}));
    EXPECT_EQ(text(*form, "ZoekEdit"), QString::number(second));
    EXPECT_EQ(form->FactuurNummer, QString::number(second));
    EXPECT_EQ(focusedName(), "ZoekEdit");
}

// A duplicate with a line added reprints on A4 under the note's own number, takes no number, and
// the picker then shows the note with its new total.
TEST_F(RepairPickerTest, ADuplicateReprintsWithoutANumberAndShowsTheNoteWithItsNewTotal)
{
    const int note = repairNote({{LineKind::Labour, 121, 2}});
    LineDialogStandIn dialogs;
    PrintedInvoices printed;
    ModalFormScript forms;
    // Opened by the DoorgaanBitBtn of the repair form, so this handler runs inside the one
    // registered below.
    forms.on<TWerkplaatsFactuurForm>([note](TWerkplaatsFactuurForm &dialog) {
        activate(dialog);
        EXPECT_TRUE(dialog.NotaRadioButton->isChecked());
        EXPECT_EQ(text(dialog, "OrdernummerEdit"), QString::number(note));
        EXPECT_EQ(text(dialog, "ReparatienummerEdit"), "R1");
        EXPECT_EQ(dialog.FactuurdatumEdit->date(), QDate(2026, 12, 16));
        click(dialog, "FaktuurprinterBitBtn");
        return dialog.result();
    });
    forms.on<TReparatiesForm>([&dialogs](TReparatiesForm &f) {
        activate(f);
        EXPECT_EQ(f.UurTarief, Money::fromDouble(42.5));
        EXPECT_EQ(f.monteurNaam(), "Piet");
        dialogs.save(repairLine(LineKind::Labour, 3, 10));
        click(f, "WerkzaamhedenBitButton");
        click(f, "DoorgaanBitBtn");
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    auto form = ModalForms::create<TDuplicaatReparatieForm>();
    activate(*form);
    type(*form, "ZoekEdit", QString::number(note));
    click(*form, "DoorgaanBitButton");
    EXPECT_EQ(counter(SystemCounters::Invoice), note);
    EXPECT_EQ(text(*form, "TotaalEdit"), "131,00");
    EXPECT_EQ(form->RglWerkpDBGrid->model()->rowCount(), 2);
    // Stops here if nothing was printed, because front() on an empty list is undefined.
    ASSERT_EQ(printed.documents.size(), 1u);
    const ReportLines a4(*printed.documents.front());
    EXPECT_EQ(a4.text("NummerWaarde"), "1001 / " + QString::number(note));
    EXPECT_EQ(a4.text("TeBetalenBedrag"), "131,00");
    EXPECT_EQ(header(note, "Status").toInt(), 1);
}
