/*
 * Drives the labour line editor through its controls and checks both what the controls show and
 * what reaches the database. The tests work on one order through a TestLineOwner, which tells the
 * editor whether it enters a new line or changes an existing one. The codes inserted by the set-up
 * carry the price, VAT and subgroup cases that the tests refer to by number. A saved line stands
 * in two tables under one sequence number, RGLWERKP for the work and FACTRGL for the booking, and
 * the header amount follows the sum of the lines.
 */
#include "workshop/ZknWerk.h"

#include "platform/ui/ModalForms.h"
#include "sales/LineDialogFixture.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "workshop/WorkshopModule.h"
#include "workshop/ZknCod.h"

#include <tuple>

using namespace FormDriver;
using Kind = Prompts::Kind;
using SalesDocuments::LineKind;

namespace
{

class LabourLineTest : public LineDialogFixture
{
protected:
    void SetUp() override
    {
        // The module is declared before the base set-up runs, while the codes come after it
        // because addCode needs the database.
        WorkshopModule::declare();
        LineDialogFixture::SetUp();
        addCode(1, 16, "Band plakken", 45, QVariant(), QVariant());
        addCode(2, 17, "Buitenband vervangen", 45, 30, 1);
        addCode(3, 18, "Kleine beurt", 30, 0, 3);
        addCode(4, 18, "Remmen stellen", 60, QVariant(), 0);
    }
    // An empty QVariant binds NULL. A code without Tarief is priced by its minutes, just as with
    // 0, but BtwKode does differ: NULL leaves the VAT at 21 while 0 selects 0 per cent.
    void addCode(int code, int subgroep, const QString &omschrijving, const QVariant &tijd, const QVariant &tarief,
                 const QVariant &btwKode)
    {
        db().exec(QStringLiteral("INSERT INTO \"CODERING\" (\"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\", "
                                 "\"Tarief\", \"BtwKode\") VALUES (?, ?, ?, ?, ?, ?)"),
                  {code, subgroep, omschrijving, tijd, tarief, btwKode});
    }
    // The caller owns the editor. The tests declare the owner before it, so the editor is
    // destroyed first.
    std::unique_ptr<TZoekenWerkzaamhedenForm> openEditor(TestLineOwner &owner)
    {
        auto form = ModalForms::create<TZoekenWerkzaamhedenForm>(owner);
        activate(*form);
        return form;
    }
    void saveCode(TestLineOwner &owner, const QString &code)
    {
        auto form = openEditor(owner);
        type(*form, "CodeDBEdit", code);
        click(*form, "OpslaanBitBtn");
        // Accepted proves that the save closed the editor; a refused save would fail here and not
        // in a later row check.
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
};

} // namespace

// One editor stays open for all the cases, so each code must replace what the one before it left.
// Code 4 leaves the VAT at 0, and the unknown code 99 must then put it back to 21 and clear the
// amount and both groups.
TEST_F(LabourLineTest, CodePricesByFixedRateOrByTimeAndSetsVatAndGroups)
{
    TestLineOwner owner(db(), Order);
    auto form = openEditor(owner);
    EXPECT_EQ(form->windowTitle(), "Zoeken werkzaamheden");
    EXPECT_EQ(text(*form, "BtwComboBox"), "21");
    EXPECT_EQ(text(*form, "GroepComboBox"), "Reparaties");
    EXPECT_EQ(focusedName(), "CodeDBEdit");
    struct Case {
        const char *code;
        const char *amount;
        const char *vat;
        const char *group;
        const char *subgroup;
    };
    const Case cases[] = {
        {"1", "37,50", "21", "Reparaties", "Reparatie algemeen"}, // 45 minutes at 50, no VAT code
        {"2", "30,00", "9", "Reparaties", "Bandenservice"},       // fixed price
        {"3", "25,00", "21", "Onderhoud", "Onderhoudsbeurt"},     // Tarief 0 prices by time; VAT code 3
        {"4", "50,00", "0", "Onderhoud", "Onderhoudsbeurt"},
        {"99", "", "21", "", ""},
    };
    for (const Case &c : cases) {
        type(*form, "CodeDBEdit", c.code);
        EXPECT_EQ(text(*form, "PrysDBEdit"), c.amount) << c.code;
        EXPECT_EQ(text(*form, "BtwComboBox"), c.vat) << c.code;
        EXPECT_EQ(text(*form, "GroepComboBox"), c.group) << c.code;
        EXPECT_EQ(text(*form, "SubGroepComboBox"), c.subgroup) << c.code;
    }
    // Editing the minutes replaces the fixed price by the time price.
    type(*form, "CodeDBEdit", "2");
    EXPECT_EQ(text(*form, "TijdDBEdit"), "45");
    // 60 minutes at 50 an hour give 50,00 in place of the fixed 30,00.
    type(*form, "TijdDBEdit", "60");
    EXPECT_EQ(text(*form, "PrysDBEdit"), "50,00");
    // Minutes that are not a number count as none, which gives a zero amount and not an empty one.
    type(*form, "TijdDBEdit", "-");
    EXPECT_EQ(text(*form, "PrysDBEdit"), "0,00");
}

// The two halves together pin the rounding down: 42,50 goes down to 42 and 43,50 goes up to 44,
// which neither rounding up nor rounding down would give. Only the rate is rounded, not the
// amount, since half an hour at 43 stays 21,50.
TEST_F(LabourLineTest, HourlyRateIsTheWholeNumberAHalfToTheEvenOne)
{
    for (const auto &[stored, hour, half] :
         {std::tuple{42.5, "42,00", "21,00"}, std::tuple{43.5, "44,00", "22,00"},
          std::tuple{42.51, "43,00", "21,50"}}) {
        SCOPED_TRACE(stored);
        // The rate is set before the editor opens, and each rate gets an editor of its own.
        setHourlyRate(stored);
        TestLineOwner owner(db(), Order);
        auto form = openEditor(owner);
        type(*form, "TijdDBEdit", "60");
        EXPECT_EQ(text(*form, "PrysDBEdit"), hour);
        type(*form, "TijdDBEdit", "30");
        EXPECT_EQ(text(*form, "PrysDBEdit"), half);
    }
}

TEST_F(LabourLineTest, SavedLineAndBookingRowAndNumbersNeverReused)
{
    TestLineOwner owner(db(), Order);
    saveCode(owner, "1");
    EXPECT_EQ(lineField("RGLWERKP", 1, "CodeNr").toInt(), 1);
    EXPECT_EQ(lineField("RGLWERKP", 1, "Omschrijving").toString(), "Band plakken");
    EXPECT_EQ(lineField("RGLWERKP", 1, "Tijd").toInt(), 45);
    EXPECT_DOUBLE_EQ(lineField("RGLWERKP", 1, "Prys").toDouble(), 37.5);
    EXPECT_EQ(lineField("RGLWERKP", 1, "Btw").toInt(), 2);
    const QList<SqlRow> booking =
        db().select(QStringLiteral("SELECT \"Klant\", \"Hoofdgroep\", \"Groep\", \"SubGroep\", \"BTW\", "
                                   "\"Belastenaan\", \"Prijs\", \"InkoopPrijs\", \"Korting\", \"Boeking\" "
                                   "FROM \"FACTRGL\" WHERE \"VolgNr\" = 1"));
    ASSERT_EQ(booking.size(), 1);
    // The code names subgroup 16 only; group 6 and main group 3 above it are filled in as well.
    // The VAT is stored as index 2, which the editor shows as 21.
    EXPECT_EQ(booking[0], (SqlRow{1001, 3, 6, 16, 2, 2, 37.5, 0.0, 0.0, "N"}));
    EXPECT_DOUBLE_EQ(headerAmount().toDouble(), 37.5);

    saveCode(owner, "2");
    owner.change(2);
    {
        auto form = openEditor(owner);
        EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Buitenband vervangen");
        EXPECT_EQ(text(*form, "BtwComboBox"), "9");
        EXPECT_EQ(text(*form, "SubGroepComboBox"), "Bandenservice");
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
        click(*form, "VerwijderenBitBtn");
    }
    EXPECT_EQ(count("RGLWERKP"), 1);
    EXPECT_EQ(count("FACTRGL"), 1);
    owner.changing = false;
    saveCode(owner, "4");
    EXPECT_EQ(lineField("RGLWERKP", 3, "CodeNr").toInt(), 4);
    EXPECT_DOUBLE_EQ(headerAmount().toDouble(), 87.5);
}

// The write to the header fails, and the rows of the line must not outlast it. The editor stays
// open with the error shown, and the owner keeps sequence number 0 because no line was stored.
TEST_F(LabourLineTest, LineAndBookingRowAreWrittenBothOrNeither)
{
    breakHeaderWrites();
    TestLineOwner owner(db(), Order);
    auto form = openEditor(owner);
    type(*form, "CodeDBEdit", "1");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "schijf vol");
    click(*form, "OpslaanBitBtn");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(owner.volgNummer, 0);
    EXPECT_EQ(count("RGLWERKP") + count("FACTRGL"), 0);
}

// The line is inserted directly, so it has no row in FACTRGL. Changing it must create that row
// with the line's price and number, where a plain update would find nothing to change.
TEST_F(LabourLineTest, ChangedLineWithoutBookingRowGetsOneAgain)
{
    db().exec(QStringLiteral("INSERT INTO \"RGLWERKP\" (\"FactuurNr\", \"VolgNr\", \"Omschrijving\", \"Prys\", "
                             "\"Btw\") VALUES (?, 1, 'Uitlijnen', 12, 1)"),
              {Order});
    TestLineOwner owner(db(), Order);
    owner.change(1);
    auto form = openEditor(owner);
    EXPECT_EQ(text(*form, "PrysDBEdit"), "12,00");
    EXPECT_EQ(text(*form, "BtwComboBox"), "9");
    // Only the group is picked; subgroup 18 checked below has to follow from that choice.
    choose(*form, "GroepComboBox", "Onderhoud");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(lineField("FACTRGL", 1, "SubGroep").toInt(), 18);
    EXPECT_DOUBLE_EQ(lineField("FACTRGL", 1, "Prijs").toDouble(), 12);
    EXPECT_DOUBLE_EQ(headerAmount().toDouble(), 12);
}

// The checks run in a fixed order, description first and amount second, and each one moves the
// focus to the field that is lacking. The second save passes the first check and so reaches the
// second.
TEST_F(LabourLineTest, SaveNeedsDescriptionAndAmount)
{
    TestLineOwner owner(db(), Order);
    auto form = openEditor(owner);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Eerst een omschrijving en bedrag ingegeven");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "OmschrijvingDBEdit");
    type(*form, "OmschrijvingDBEdit", "Poetsen");
    prompts.expect(Kind::Information, "Bedrag of 0 invoeren a.u.b. ! ");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(focusedName(), "PrysDBEdit");
    EXPECT_EQ(count("RGLWERKP"), 0);
}

TEST_F(LabourLineTest, CancelEscapeAndCloseBoxEndRepeatedEntry)
{
    const std::function<void(TZoekenWerkzaamhedenForm &)> ends[] = {
        [](TZoekenWerkzaamhedenForm &f) { click(f, "AnnulerenBitBtn"); },
        [](TZoekenWerkzaamhedenForm &f) { pressKey(f, "CodeDBEdit", Qt::Key_Escape); },
        [](TZoekenWerkzaamhedenForm &f) { f.close(); }};
    for (const auto &end : ends) {
        ModalFormScript forms;
        int opened = 0;
        // The first editor of each round saves code 1 and the second one is ended in the way under
        // test, so a round opens two editors and stores one line.
        forms.on<TZoekenWerkzaamhedenForm>([&opened, &end](TZoekenWerkzaamhedenForm &f) {
            if (++opened == 1) {
                type(f, "CodeDBEdit", "1");
                click(f, "OpslaanBitBtn");
            } else {
                end(f);
            }
            return QDialog::Rejected;
        });
        TestLineOwner owner(db(), Order);
        EXPECT_EQ(owner.repeat(LineKind::Labour, Hoofdmenu->StopHerhalenWerkzaamheden, true), 2);
    }
    // The three rounds share one order and each leaves its saved line, so ending the entry does
    // not undo what was stored before.
    EXPECT_EQ(count("RGLWERKP"), 3);
}

TEST_F(LabourLineTest, ZoekenTakesTheChosenCode)
{
    ModalFormScript forms;
    forms.on<TZoekenCoderingForm>([](TZoekenCoderingForm &f) {
        // The lower-case text must find "Remmen stellen", the only description among the codes
        // with these letters in it.
        type(f, "CoderingZoekveldEdit", "rem");
        pressKey(f, "CoderingZoekveldEdit", Qt::Key_Return);
        return QDialog::Accepted;
    });
    TestLineOwner owner(db(), Order);
    auto form = openEditor(owner);
    click(*form, "ZoekenBitBtn");
    EXPECT_EQ(text(*form, "CodeDBEdit"), "4");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Remmen stellen");
}
