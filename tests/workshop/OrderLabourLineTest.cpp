/*
 * Checks labour entry from the sales order form down to the stored rows: a button click or a
 * double click in the grid opens the real editor, and the form then has to show the new rows and
 * total. What happens in the editors is scripted beforehand, one step for each editor that opens,
 * so the steps must be queued before the click that uses them. The results are read back with
 * labourLines, which puts each labour line beside its booking row.
 */
#include "sales/OrderLineFixture.h"
#include "shell/Menu.h"
#include "support/PromptRecorder.h"
#include "workshop/WorkshopModule.h"
#include "workshop/ZknWerk.h"

#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Werkzaamheden = OrderLineFixture::Steps<TZoekenWerkzaamhedenForm>;

namespace
{

// "&Werkzaamheden" and the labour grid of the sales order form with the real labour editor, which
// the workshop registers.
class OrderLabourLineTest : public OrderLineFixture
{
protected:
    void SetUp() override
    {
        WorkshopModule::declare();
        OrderLineFixture::SetUp();
        // The tuples in the braced list must all have the same type, which is why the rate and VAT
        // code are wrapped in QVariant even where a number is given.
        for (const auto &[code, subgroep, omschrijving, tijd, tarief, btwKode] :
             {std::tuple{1, 16, "Band plakken", 45, QVariant(), QVariant()},
              std::tuple{2, 17, "Buitenband vervangen", 45, QVariant(30), QVariant(1)},
              std::tuple{3, 18, "Kleine beurt", 30, QVariant(0), QVariant(3)}})
            db().exec(QStringLiteral(
                          "INSERT INTO \"CODERING\" (\"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\", "
                          "\"Tarief\", \"BtwKode\") VALUES (?, ?, ?, ?, ?, ?)"),
                      {code, subgroep, omschrijving, tijd, tarief, btwKode});
    }
    // Sequence, description, minutes (0 for none), amount and VAT of the labour lines, and the booking
    // groups, price and VAT of their booking rows, by sequence.
    QList<SqlRow> labourLines(int order)
    {
        // The left join keeps a labour line that has no booking row and shows empty booking
        // columns for it, so a missing row fails the comparison instead of hiding the line.
        return db().select(
            QStringLiteral(
                "SELECT W.\"VolgNr\", W.\"Omschrijving\", COALESCE(W.\"Tijd\", 0), W.\"Prys\", W.\"Btw\", "
                "B.\"Klant\", B.\"Hoofdgroep\", B.\"SubGroep\", B.\"Prijs\", B.\"BTW\" "
                "FROM \"RGLWERKP\" W LEFT JOIN \"FACTRGL\" B ON B.\"VerkoopNr\" = "
                "W.\"FactuurNr\" AND B.\"VolgNr\" = W.\"VolgNr\" WHERE W.\"FactuurNr\" = ? "
                "ORDER BY W.\"VolgNr\""),
            {order});
    }
    // A step that enters one line and saves it. The code is typed before the minutes because it
    // fills in the minutes itself and would overwrite them. Without minutes the ones of the code
    // stand.
    static Werkzaamheden::Step code(const char *typed, const char *minutes = nullptr)
    {
        return [=](TZoekenWerkzaamhedenForm &f) {
            type(f, "CodeDBEdit", typed);
            if (minutes)
                type(f, "TijdDBEdit", minutes);
            click(f, "OpslaanBitBtn");
        };
    }
};

} // namespace

TEST_F(OrderLabourLineTest, RepeatedEntryPricesEachLineAndEndsOnEscape)
{
    // With this setting one click on the button keeps opening editors until one of them is ended
    // without a save.
    Hoofdmenu->HerhalenWerkplaats = true;
    ModalFormScript forms;
    Werkzaamheden editors(forms, "CodeDBEdit");
    editors
        .then(code("1"))       // 45 minutes at 50
        .then(code("2"))       // fixed price
        .then(code("2", "60")) // the minutes edited: priced by time
        .then(code("3"))       // Tarief 0 prices by time; VAT code 3 gives index 2
        .then([](TZoekenWerkzaamhedenForm &f) {
            type(f, "OmschrijvingDBEdit", "Afstellen");
            choose(f, "BtwComboBox", "9");
            type(f, "PrysDBEdit", "12,50");
            click(f, "OpslaanBitBtn");
        });
    auto form = openOrderForm();
    click(*form, "WerkzaamhedenBitButton");

    // Five editors take the queued steps; the sixth finds none left and ends the entry.
    EXPECT_EQ(editors.opened, 6);
    EXPECT_TRUE(Hoofdmenu->StopHerhalenWerkzaamheden);
    const int order = form->OrderNummer;
    EXPECT_EQ(labourLines(order),
              (QList<SqlRow>{{1, "Band plakken", 45, 37.5, 2, 1001, 3, 16, 37.5, 2},
                             {2, "Buitenband vervangen", 45, 30.0, 1, 1001, 3, 17, 30.0, 1},
                             {3, "Buitenband vervangen", 60, 50.0, 1, 1001, 3, 17, 50.0, 1},
                             {4, "Kleine beurt", 30, 25.0, 2, 1001, 3, 18, 25.0, 2},
                             {5, "Afstellen", 0, 12.5, 1, 1001, 3, 16, 12.5, 1}}));
    EXPECT_EQ(form->RglWerkpDBGrid->model()->rowCount(), 5);
    // 37,50 + 30,00 + 50,00 + 25,00 + 12,50 makes 155,00, which the form and the stored header
    // must both show.
    EXPECT_EQ(text(*form, "TotaalEdit"), "155,00");
    EXPECT_DOUBLE_EQ(value("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toDouble(),
                     155);

    expectRepeatEnds<TZoekenWerkzaamhedenForm>(forms, *form, "WerkzaamhedenBitButton",
                                               Hoofdmenu->HerhalenWerkplaats, code("1"));
    // The repeat check saves code 1 once more, which makes six rows.
    EXPECT_EQ(form->RglWerkpDBGrid->model()->rowCount(), 6);
}

TEST_F(OrderLabourLineTest, DoubleClickChangesOrDeletesTheClickedLineAndNumbersAreNotReused)
{
    setHourlyRate(42.5);
    ModalFormScript forms;
    Werkzaamheden editors(forms, "CodeDBEdit");
    // Repeated entry is not switched on here, so each click opens one editor and takes one step.
    editors.then(code("2")).then(code("1"));
    auto form = openOrderForm();
    click(*form, "WerkzaamhedenBitButton");
    click(*form, "WerkzaamhedenBitButton");
    const int order = form->OrderNummer;

    // The second line, 45 to 60 minutes at 42 an hour (42,50 taken as the even whole number).
    editors.then([](TZoekenWerkzaamhedenForm &f) {
        EXPECT_TRUE(f.VerwijderenBitBtn->isEnabled());
        EXPECT_EQ(text(f, "OmschrijvingDBEdit"), "Band plakken");
        EXPECT_EQ(text(f, "SubGroepComboBox"), "Reparatie algemeen");
        type(f, "TijdDBEdit", "60");
        click(f, "OpslaanBitBtn");
    });
    // Rows count from 0, so row 1 is the second line.
    doubleClickRow(form->RglWerkpDBGrid, 1);
    EXPECT_EQ(labourLines(order).last(), (SqlRow{2, "Band plakken", 60, 42.0, 2, 1001, 3, 16, 42.0, 2}));
    // The fixed 30,00 of the first line plus the changed 42,00.
    EXPECT_EQ(text(*form, "TotaalEdit"), "72,00");

    // Deleting it takes its booking row along; the next line does not take its number again.
    editors.then([](TZoekenWerkzaamhedenForm &f) { click(f, "VerwijderenBitBtn"); });
    {
        // The recorder has to be in place before the double click, because the question comes up
        // while the editor is still open.
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
        doubleClickRow(form->RglWerkpDBGrid, 1);
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"FACTRGL\" WHERE \"VolgNr\" = 2").toInt(), 0);
    EXPECT_EQ(text(*form, "TotaalEdit"), "30,00");
    editors.then(code("3"));
    click(*form, "WerkzaamhedenBitButton");
    const QList<SqlRow> lines = labourLines(order);
    ASSERT_EQ(lines.size(), 2);
    // Two lines are left, numbered 1 and 3. The new one takes 30 minutes at 42, which is 21,00.
    EXPECT_EQ(lines[1][0].toInt(), 3);
    EXPECT_DOUBLE_EQ(lines[1][3].toDouble(), 21.0);
    // Two new lines, a change, a deletion and one more new line.
    EXPECT_EQ(editors.opened, 5);
}
