#include "RepairFixture.h"

#include "platform/ui/DataGrid.h"
#include "sales/LineDialogStandIn.h"
#include "sales/OrderLineFixture.h"
#include "sales/DocumentMoves.h"
#include "sales/ZknAcces.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "workshop/MemoRep.h"
#include "workshop/OndWerk.h"
#include "workshop/RepairFinishing.h"
#include "workshop/ZknWerk.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace FormDriver;
using Kind = Prompts::Kind;
using LineKind = SalesDocuments::LineKind;
using Werkzaamheden = OrderLineFixture::Steps<TZoekenWerkzaamhedenForm>;
using Onderdelen = OrderLineFixture::Steps<TZoekenAccessoiresForm>;

namespace
{

// Adds nothing of its own: it gives the typed suite a class template to instantiate per engine.
// Because the base class depends on the template parameter, the typed tests have to reach fixture
// members through this->.
template <class Engine> class RepairFormTest : public RepairFixture<Engine>
{
};
TYPED_TEST_SUITE(RepairFormTest, Engines, EngineNames);

using RepairFormChecks = RepairFixture<SqliteEngine>;

// Clicks the middle of the row's first cell, once to make the row current and then twice. A row
// that does not exist gives an invalid index and an empty rectangle, so the clicks land near the
// viewport's top left corner; the empty grid case further down uses that.
void doubleClickRow(DataGrid *grid, int row)
{
    const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
}

// Builds the step that fills the real labour editor and saves. Nothing happens at the call itself:
// the step runs later, when the editor opens. The price is typed text with a decimal comma, as in
// 12,50.
Werkzaamheden::Step freeLabour(const char *omschrijving, const char *prijs)
{
    // The capture copies the two pointers and not the characters, so a caller must pass strings
    // that still exist when the dialog opens. String literals do.
    return [=](TZoekenWerkzaamhedenForm &f) {
        type(f, "OmschrijvingDBEdit", omschrijving);
        type(f, "PrysDBEdit", prijs);
        click(f, "OpslaanBitBtn");
    };
}

} // namespace

// Follows a header through its life: no rows while the form is merely open, a header with the
// first labour line, and nothing left once that line is deleted.
TYPED_TEST(RepairFormTest, TheFirstLabourLineMakesTheRepairHeaderAndDeletingItRemovesIt)
{
    {
        // The block ends the first form's life, so that ZoekBron can be checked both while a form
        // is open and after it has gone.
        auto unused = this->openForm();
        EXPECT_EQ(unused->windowTitle(), "Reparaties");
        EXPECT_EQ(text(*unused, "OrdernummerEdit"), "815");
        EXPECT_EQ(text(*unused, "MonteurComboBox"), "Piet");
        EXPECT_EQ(ZoekBron, "Reparaties");
        EXPECT_FALSE(unused->MemoBitBtn->isEnabled());
        click(*unused, "AfsluitenBitBtn");
    }
    EXPECT_TRUE(ZoekBron.isEmpty());
    // Opening the form used up number 815 although no row was written under it. That is why the
    // next form starts at 816.
    EXPECT_EQ(this->counter(SystemCounters::Order), 815);
    EXPECT_EQ(this->documentRows(815), 0);

    auto form = this->openForm();
    const int order = form->OrderNummer;
    EXPECT_EQ(order, 816);
    this->takeIn(*form);
    choose(*form, "MonteurComboBox", "Klaas");
    // Day and month are enough: the field completes 05-03 to 5 March of the current year, and the
    // expected date below is built the same way.
    type(*form, "GereedDatumEdit", "05-03");
    type(*form, "GereedTijdMaskEdit", "16:30");
    const QDate planned(QDate::currentDate().year(), 3, 5);
    EXPECT_EQ(text(*form, "GereedDatumEdit"), planned.toString("dd-MM-yyyy"));

    ModalFormScript forms;
    Werkzaamheden editors(forms, "OmschrijvingDBEdit");
    editors.then(freeLabour("Remmen afstellen", "12,50"));
    click(*form, "WerkzaamhedenBitButton");
    EXPECT_EQ(editors.opened, 1);
    // Both sides are compared as text, so the check does not depend on the type in which an engine
    // returns a number, and a null ReparatieNr passes just like an empty one. Choosing Klaas is
    // expected to store employee 8.
    for (const auto &[field, expected] :
         std::initializer_list<std::pair<const char *, QVariant>>{{"Status", 0},
                                                                  {"Soort", "Particulier"},
                                                                  {"Gereed", "N"},
                                                                  {"DocumentSoort", 0},
                                                                  {"ReparatieNr", ""},
                                                                  {"Werknemer", 8},
                                                                  {"Klant", 1001},
                                                                  {"Merk", "Gazelle"},
                                                                  {"Type", "Orange C7"},
                                                                  {"FrameNr", "GZ2019A1187"},
                                                                  {"Kenteken", "D-123-BB"},
                                                                  {"UurTarief", 42},
                                                                  {"Bedrag", 12.5}})
        EXPECT_EQ(this->header(order, field).toString(), expected.toString()) << field;
    EXPECT_EQ(this->headerDate(order, "DatumGereed"), planned);
    // The raw value is first converted as a time field, so the comparison is between two times and
    // not with an engine's own way of storing them.
    EXPECT_EQ(DbValue::fromDb(FieldDef::time(QStringLiteral("TijdGereed")), this->header(order, "TijdGereed")).toTime(),
              QTime(16, 30));
    EXPECT_EQ(text(*form, "TotaalEdit"), "12,50");
    EXPECT_TRUE(form->MemoBitBtn->isEnabled());

    // Deleting the only line takes the header along; finishing then finds none.
    editors.then([](TZoekenWerkzaamhedenForm &f) { click(f, "VerwijderenBitBtn"); });
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
    prompts.expect(Kind::Information, "Er zijn regels ingevoerd");
    // Opens the editor on the saved line, where the step queued above presses delete and the
    // recorder answers the question with yes.
    doubleClickRow(form->RglWerkpDBGrid, 0);
    EXPECT_EQ(this->documentRows(order), 0);
    EXPECT_FALSE(form->MemoBitBtn->isEnabled());
    click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(prompts.texts().last(), "Er zijn regels ingevoerd");
}

// Deletes a whole order that holds a part line, and follows the stock from 10 to 8 and back to 10.
TYPED_TEST(RepairFormTest, DeletingTheOrderGivesBackPartStockAndSelectsTheFirstMechanic)
{
    // With this setting on, the form opens without a mechanic (index -1); in the test above it
    // opened on Piet.
    Hoofdmenu->MonteurLeeg = true;
    auto form = this->openForm();
    EXPECT_EQ(form->MonteurComboBox->currentIndex(), -1);
    this->takeIn(*form);
    const int order = form->OrderNummer;
    ModalFormScript forms;
    Onderdelen parts(forms, "ArtNrDBEdit");
    parts.then([](TZoekenAccessoiresForm &f) {
        type(f, "LevKeyDBEdit", "GAZ");
        type(f, "ArtNrDBEdit", "BEL1");
        type(f, "AantalEdit", "2");
        click(f, "OpslaanBitBtn");
    });
    click(*form, "OnderdelenBitButton");
    // Two bells leave the stock of 10 as soon as the line is saved, long before the order is
    // finished.
    EXPECT_EQ(this->voorraad(), 8);
    // An order saved without a chosen mechanic carries employee 0. The conversion to int also
    // turns a null into 0, so either passes.
    EXPECT_EQ(this->header(order, "Werknemer").toInt(), 0);

    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt u alle regels verwijderen van de order ??", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    EXPECT_EQ(this->voorraad(), 10);
    EXPECT_EQ(this->documentRows(order), 0);
    // After a deletion the box goes to the first mechanic even though the setting asks for an
    // empty one. Starting a new order, in the next test, leaves it empty.
    EXPECT_EQ(text(*form, "MonteurComboBox"), "Piet");
    EXPECT_EQ(form->OrderNummer, order + 1);
    EXPECT_EQ(text(*form, "ZoekEdit"), "");
}

// Parks an order by starting a new one, checks that the screen is emptied while the rows stay, and
// then brings the order back through the list of open work.
TYPED_TEST(RepairFormTest, NieuweOrderParksTheOrderWithItsMemoAndALookUpContinuesIt)
{
    Hoofdmenu->MonteurLeeg = true;
    LineDialogStandIn dialogs;
    auto form = this->openForm();
    {
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Er zijn nog geen orderregels ingevoerd");
        click(*form, "NieuweOrderBitBtn");
    }
    const int order = form->OrderNummer;
    this->takeIn(*form);
    choose(*form, "MonteurComboBox", "Klaas");
    dialogs.save(repairLine(LineKind::Labour, 3, 30));
    click(*form, "WerkzaamhedenBitButton");

    ModalFormScript forms;
    forms.on<TMemoRepForm>([](TMemoRepForm &memo) {
        EXPECT_EQ(memo.windowTitle(), "Memo invoeren");
        type(memo, "MemoTekst", "Achterband nakijken");
        click(memo, "OpslaanBitBtn");
        return memo.result();
    });
    click(*form, "MemoBitBtn");
    // The caption tells whether there is a memo: &Memo when the order has one, &Maak memo when it
    // has none.
    EXPECT_EQ(text(*form, "MemoBitBtn"), "&Memo");
    EXPECT_EQ(this->header(order, "Memo").toString(), "Achterband nakijken");

    click(*form, "NieuweOrderBitBtn");
    EXPECT_EQ(this->header(order, "Status").toInt(), 0);
    // One header, one booking row and one line. Status 0 above means the parked order is still
    // open.
    EXPECT_EQ(this->documentRows(order), 3);
    EXPECT_EQ(form->OrderNummer, order + 1);
    for (const char *edit : {"ZoekEdit", "MerkEdit", "FramenummerEdit", "MonteurComboBox"})
        EXPECT_EQ(text(*form, edit), "") << edit;
    EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
    EXPECT_EQ(text(*form, "MemoBitBtn"), "&Maak memo");

    // The work-in-progress list hands the parked order back.
    forms.on<TOnderhandenWerkForm>([&form, order](TOnderhandenWerkForm &) {
        // Takes the place of picking a row: the choice goes straight to the form while the list is
        // open, with the order, its customer and its memo. The form is captured by reference and
        // outlives the handler's use.
        form->repairOrderChosen(RepairOrderLookup::OnderhandenWerk, {order, 1001, QStringLiteral("Achterband nakijken")});
        return int(QDialog::Accepted);
    });
    click(*form, "TeFactBitBtn");
    EXPECT_TRUE(form->WerkGekozen);
    // The number goes back from the new order to the parked one, so lines added from here belong
    // to the old header again.
    EXPECT_EQ(text(*form, "OrdernummerEdit"), QString::number(order));
    EXPECT_EQ(text(*form, "NaamEdit"), "Jansen");
    EXPECT_EQ(text(*form, "FramenummerEdit"), "GZ2019A1187");
    EXPECT_EQ(text(*form, "MonteurComboBox"), "Klaas");
    EXPECT_EQ(text(*form, "MemoBitBtn"), "&Memo");
    // The line already stored is counted, so the sequence goes on from 1 and does not start over.
    EXPECT_EQ(form->VolgNummer, 1);
    EXPECT_FALSE(form->ZoekEdit->isEnabled());
    EXPECT_EQ(text(*form, "TotaalEdit"), "30,00");

    // With a line on the order the look-ups stay shut.
    click(*form, "TeFactBitBtn");
    EXPECT_EQ(forms.timesShown<TOnderhandenWerkForm>(), 1);
}

// Two workstations show open repair order N. While this one has a dialog open on N, the other
// finishes N ("Nota": invoiced and re-keyed) or deletes it. What this one then saves on N (a
// labour or part line, a change or delete of a line, the memo) is refused with one message, once
// the dialog's transaction is gone: nothing comes back under N, the invoice, stock and its journal
// stay as the other left them, and the form shows the next new order with nothing of N on screen.
TYPED_TEST(RepairFormTest, AnOrderFinishedOnAnotherWorkstationTakesNoMoreLinesAndTheFormMovesOn)
{
    // A second connection to the same data plays the other workstation; the form keeps using the
    // fixture's own.
    const std::unique_ptr<Database> other = this->otherWorkstation();
    ModalFormScript forms;
    Werkzaamheden editors(forms, "OmschrijvingDBEdit");
    Onderdelen parts(forms, "ArtNrDBEdit");
    auto form = this->openForm();

    // A snapshot taken right after the other workstation's step. The checks at the end of a case
    // compare with it, so they hold for a finish and a deletion alike.
    struct Seen {
        int invoice = 0, invoiceRows = 0, voorraad = 0, journal = 0;
    } seen;
    // The lambdas below capture these two by reference, and the loop sets them before it runs a
    // case, so one set of lambdas serves every order number.
    int order = 0;
    bool deleted = false;
    // The other workstation's step, and what it left.
    const auto finishElsewhere = [&] {
        // A deletion yields no invoice, so seen.invoice keeps the number from the last finished
        // case. The row count then shows that this earlier invoice is left alone as well.
        if (deleted) {
            DocumentMoves::deleteOrder(*other, order);
        } else {
            RepairFinishing::Finish finish;
            finish.orderNumber = order;
            finish.invoiceNow = true;
            finish.datum = finish.afleverdatum = QDate::currentDate();
            // The commit returns the number under which the order lives on as an invoice; the old
            // order number has no rows after it.
            seen.invoice = RepairFinishing::commit(*other, finish);
        }
        seen.invoiceRows = this->documentRows(seen.invoice);
        seen.voorraad = this->voorraad();
        seen.journal = this->value(QStringLiteral("SELECT COUNT(*) FROM \"VoMut\"")).toInt();
    };
    const auto bells = [](const char *aantal) {
        return [aantal](TZoekenAccessoiresForm &f) {
            type(f, "LevKeyDBEdit", "GAZ");
            type(f, "ArtNrDBEdit", "BEL1");
            type(f, "AantalEdit", aantal);
            click(f, "OpslaanBitBtn");
        };
    };
    // Each action opens its dialog on the open order, lets the other workstation step in, and then
    // saves or deletes. That sequence is the point: were finishElsewhere to run before the dialog
    // opened, the form would not be holding a dialog on an order that vanishes beneath it.
    const struct {
        const char *what;
        bool deleted;
        // The recorder is passed in so that a case can script a question of its own; the deletion
        // of a line does so.
        std::function<void(PromptRecorder &)> act;
    } cases[] = {
        {"a labour line", false,
         [&](PromptRecorder &) {
             editors.then([&](TZoekenWerkzaamhedenForm &f) {
                 finishElsewhere();
                 freeLabour("Ketting smeren", "7,50")(f);
             });
             click(*form, "WerkzaamhedenBitButton");
         }},
        {"a part line", false,
         [&](PromptRecorder &) {
             parts.then([&](TZoekenAccessoiresForm &f) {
                 finishElsewhere();
                 bells("1")(f);
             });
             click(*form, "OnderdelenBitButton");
         }},
        {"a change of the part line", true,
         [&](PromptRecorder &) {
             parts.then([&](TZoekenAccessoiresForm &f) {
                 finishElsewhere();
                 type(f, "AantalEdit", "3");
                 click(f, "OpslaanBitBtn");
             });
             doubleClickRow(form->RglOnderDBGrid, 0);
         }},
        {"a delete of the labour line", true,
         [&](PromptRecorder &prompts) {
             prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
             editors.then([&](TZoekenWerkzaamhedenForm &f) {
                 finishElsewhere();
                 click(f, "VerwijderenBitBtn");
             });
             doubleClickRow(form->RglWerkpDBGrid, 0);
         }},
        {"the memo", false,
         [&](PromptRecorder &) {
             forms.on<TMemoRepForm>([&](TMemoRepForm &memo) {
                 finishElsewhere();
                 type(memo, "MemoTekst", "Achterband nakijken");
                 click(memo, "OpslaanBitBtn");
                 return memo.result();
             });
             click(*form, "MemoBitBtn");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one form, so each starts on the number the form moved to after the
        // refusal before it.
        order = form->OrderNummer;
        deleted = c.deleted;
        this->takeIn(*form);
        editors.then(freeLabour("Remmen afstellen", "12,50"));
        click(*form, "WerkzaamhedenBitButton");
        parts.then(bells("2"));
        click(*form, "OnderdelenBitButton");
        ASSERT_EQ(this->documentRows(order), 5); // header, two booking rows, two lines

        const QString message = QStringLiteral("Order %1 is intussen op een andere werkplek afgerond of "
                                               "verwijderd; uw wijziging is niet opgeslagen.")
                                    .arg(order);
        {
            PromptRecorder prompts;
            prompts.expect(Kind::Error, message);
            c.act(prompts);
            // Exactly one message, and nothing scripted left unshown: the refusal is neither
            // repeated nor skipped.
            EXPECT_EQ(prompts.texts().count(message), 1);
            EXPECT_EQ(prompts.pending(), 0);
        }
        EXPECT_EQ(this->documentRows(order), 0);
        EXPECT_EQ(this->documentRows(seen.invoice), seen.invoiceRows);
        if (!c.deleted) {
            // 12,50 for the labour and 5,00 for two bells. Had the late save got through, the
            // labour case would give 25,00 and the part case 20,00.
            EXPECT_DOUBLE_EQ(this->header(seen.invoice, "Bedrag").toDouble(), 17.5);
        }
        EXPECT_EQ(this->voorraad(), seen.voorraad);
        EXPECT_EQ(this->value(QStringLiteral("SELECT COUNT(*) FROM \"VoMut\"")).toInt(), seen.journal);

        // Asks for a higher number, not for order + 1 exactly; the display must agree with
        // whatever number the form took.
        EXPECT_GT(form->OrderNummer, order);
        EXPECT_EQ(text(*form, "OrdernummerEdit"), QString::number(form->OrderNummer));
        EXPECT_EQ(form->RglWerkpDBGrid->model()->rowCount(), 0);
        EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), 0);
        EXPECT_EQ(text(*form, "ZoekEdit"), "");
        EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
        // No lines counted yet, so the new order numbers its lines from the beginning.
        EXPECT_EQ(form->VolgNummer, 0);
    }
}

// The main group decides where an amount is added, not the button that entered it. The part in
// group 2 gives 20 material; the part of 15 in group 3 joins the labour of 30 to make 45, and
// together they are 65.
TEST_F(RepairFormChecks, MaterialIsMainGroupTwoAndTheRestIsLabour)
{
    LineDialogStandIn dialogs;
    auto form = openForm();
    takeIn(*form);
    dialogs.save(repairLine(LineKind::Part, 2, 20)).save(repairLine(LineKind::Part, 3, 15));
    dialogs.save(repairLine(LineKind::Labour, 3, 30));
    click(*form, "OnderdelenBitButton");
    click(*form, "OnderdelenBitButton");
    click(*form, "WerkzaamhedenBitButton");
    EXPECT_EQ(form->TotaalMateriaal, Money::fromDouble(20));
    EXPECT_EQ(form->TotaalArbeid, Money::fromDouble(45));
    EXPECT_EQ(text(*form, "TotaalEdit"), "65,00");
}

// A part's description stays on its row, in the room its price leaves, at the form's own size.
TEST_F(RepairFormChecks, TheLineGridsShowADescriptionOnOneRow)
{
    LineDialogStandIn dialogs;
    auto form = openForm();
    takeIn(*form);
    const QString description = QStringLiteral("1 x Binnenband 28 inch hollandse ventiel");
    // Works on its own copy of the line and replaces just the description, leaving price and
    // booking as repairLine made them.
    const auto described = [](SalesDocuments::Line line, const QString &text) {
        for (auto &field : line.fields)
            if (field.first == QLatin1String("Omschrijving"))
                field.second = text;
        return line;
    };
    const SalesDocuments::Line part = described(repairLine(LineKind::Part, 2, 1234.5), description);
    const SalesDocuments::Line labour =
        described(repairLine(LineKind::Labour, 3, 30), QStringLiteral("Voorvork demonteren en lagers vervangen"));
    dialogs.save(part).save(labour);
    click(*form, "OnderdelenBitButton");
    click(*form, "WerkzaamhedenBitButton");
    // Lets pending resize and layout events run first, since column widths measured before that
    // could be out of date.
    QCoreApplication::processEvents();
    for (DataGrid *grid : {form->RglOnderDBGrid, form->RglWerkpDBGrid}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_FALSE(grid->wordWrap());
        const QHeaderView *header = grid->horizontalHeader();
        // The two columns together fill the viewport exactly, so there is no gap and no sideways
        // scrolling. The next checks make sure neither text pays for it.
        EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), grid->viewport()->width());
        const QString price = grid->model()->index(0, 1).data().toString();
        EXPECT_GE(header->sectionSize(1), grid->fontMetrics().horizontalAdvance(price));
        EXPECT_GE(header->sectionSize(0),
                  grid->fontMetrics().horizontalAdvance(grid->model()->index(0, 0).data().toString()));
    }
}

TEST_F(RepairFormChecks, TheLineButtonsRepeatAsTheWorkshopSettingsSay)
{
    for (const bool repeat : {true, false}) {
        LineDialogStandIn dialogs;
        Hoofdmenu->HerhalenWerkzaamheden = repeat;
        Hoofdmenu->HerhalenOnderdelen = repeat;
        auto form = openForm();
        takeIn(*form);
        for (LineKind kind : {LineKind::Labour, LineKind::Part}) {
            dialogs.save(repairLine(kind, 3, 10)).save(repairLine(kind, 3, 10));
            click(*form, kind == LineKind::Labour ? "WerkzaamhedenBitButton" : "OnderdelenBitButton");
        }
        // Repeated: two saves and the cancel, per button; else one dialog each.
        EXPECT_EQ(dialogs.openings.size(), repeat ? 6u : 2u) << repeat;
        EXPECT_EQ(form->VolgNummer, repeat ? 4 : 2) << repeat;
        click(*form, "AfsluitenBitBtn");
    }
}

// The cases share one form and build on each other, so their order matters: the mechanic chosen in
// one and the customer typed in the next remove the objection that would otherwise come first.
TEST_F(RepairFormChecks, WhatTheFormRefusesIsSaidAndNothingIsWritten)
{
    LineDialogStandIn dialogs;
    // Without this the form would open with a mechanic filled in, and the case that lacks one
    // could not occur.
    Hoofdmenu->MonteurLeeg = true;
    auto form = openForm();
    const struct {
        const char *step;
        std::function<void()> act;
        QString message;
    } cases[] = {
        {"labour without customer", [&] { click(*form, "WerkzaamhedenBitButton"); }, "Eerst klantgegevens invoeren !"},
        {"bike without customer", [&] { click(*form, "TweewielerButton"); }, "Eerst een klant selecteren !"},
        {"no mechanic", [&] { click(*form, "DoorgaanBitBtn"); }, "Er is geen monteur geselecteerd"},
        {"no customer", [&] {
             choose(*form, "MonteurComboBox", "Piet");
             click(*form, "DoorgaanBitBtn");
         }, "Er zijn geen klantgegevens ingevoerd"},
        {"no lines", [&] {
             type(*form, "ZoekEdit", "1001");
             click(*form, "DoorgaanBitBtn");
         }, "Er zijn geen reparatieregels ingevoerd"},
        {"delete without lines", [&] { click(*form, "VerwijderenBitBtn"); }, "Er zijn geen orderregels ingevoerd"},
        {"empty grid", [&] { doubleClickRow(form->RglOnderDBGrid, 0); }, "Er is geen juiste regel geselecteerd"},
        {"frame number too long", [&] {
             // 21 characters, one more than the field may hold.
             type(*form, "FramenummerEdit", "GZ2019A1187XXXXXXXXXX");
             click(*form, "WerkzaamhedenBitButton");
         }, "Het framenummer mag ten hoogste 20 tekens hebben."},
        {"plate too long", [&] {
             // The valid frame number goes back first, leaving the 12-character plate as the text
             // that is too long. The order still has no lines, so expecting this one message also
             // fixes that length is checked before lines.
             type(*form, "FramenummerEdit", "GZ2019A1187");
             type(*form, "KentekenEdit", "D-123-BB-XXX");
             click(*form, "DoorgaanBitBtn");
         }, "Het kenteken mag ten hoogste 10 tekens hebben."},
    };
    for (const auto &c : cases) {
        PromptRecorder prompts;
        // Lets messages through without a script so that the whole list can be compared: the right
        // text, once, and no second message after it.
        prompts.allowUnscriptedMessages();
        c.act();
        EXPECT_EQ(prompts.texts(), QStringList{c.message}) << c.step;
    }
    EXPECT_TRUE(dialogs.openings.empty());
    EXPECT_EQ(documentRows(form->OrderNummer), 0);
    EXPECT_TRUE(form->DoorgaanBitBtn->isEnabled());
}

// Tries an empty field, a day that does not exist and a word. The check runs when the focus leaves
// the field, so the prompt is scripted before the focus moves, and the focus must end up back on
// the date.
TEST_F(RepairFormChecks, APlannedDateThatIsNoDateKeepsTheFocus)
{
    auto form = openForm();
    for (const char *typed : {"", "31-02-2026", "morgen"}) {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Datum niet juist");
        type(*form, "GereedDatumEdit", typed);
        focus(*form, "GereedTijdMaskEdit");
        EXPECT_EQ(focusedName(), "GereedDatumEdit") << typed;
    }
}
