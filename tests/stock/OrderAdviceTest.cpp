/*
 * Checks the order advice: which articles fall short of their minimum stock and by how many, and
 * how an order is made from a row. Each advice is the minimum less the stock less what open order
 * lines still have to bring. The tests set stock, minimums and lines first, because the form draws
 * up the list when it opens. Ordering goes through a modal dialog that writes a line to BESTEL,
 * after which the advice is calculated again. The list itself sits in a temporary table that
 * exists as long as the form is open.
 */
#include "PurchasingFixture.h"
#include "platform/ui/DataGrid.h"
#include "stock/BestAdv.h"
#include "stock/NaarBest.h"
#include "stock/PurchaseOrders.h"

#include <QAbstractItemModel>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class OrderAdviceTest : public PurchasingFixture
{
protected:
    ModalForms::Holder<TBesteladviesForm> openAdvice() { return open<TBesteladviesForm>(); }
    // "LevKey ArtikelNr Minimum Aantal InBestelling Advies" of every advice row, as the grid lists them.
    static QStringList advice(TBesteladviesForm &form) { return gridRows(form.AdviesDBGrid, 6); }
    // Chooses by position, so the caller has to know the order of the list: by supplier and then
    // by article number in these tests.
    void chooseRow(TBesteladviesForm &form, int row)
    {
        form.AdviesDBGrid->setCurrentIndex(form.AdviesDBGrid->model()->index(row, 0));
    }
};

} // namespace

TEST_F(OrderAdviceTest, TheAdviceIsTheMinimumLessStockAndWhatIsStillOnOrder)
{
    // Minimum 3, stock 1 and 2-1=1 still to come: 3-1-1 leaves an advice of 1.
    addArticle("A-ON-ORDER", "GAZ", 1);
    setMinimum("A-ON-ORDER", "GAZ", 3);
    addLine(1, "A-ON-ORDER", "GAZ", 2, 1); // one of two still to come
    addLine(2, "A-ON-ORDER", "GAZ", 5, 0, 2610, "Nee"); // closed: does not count
    // Negative stock adds to the need: 3-(-2)=5.
    addArticle("B-SOLD-AHEAD", "GAZ", -2);
    setMinimum("B-SOLD-AHEAD", "GAZ", 3);
    // A shortage of 4 but no minimum set, so the article gets no advice at all.
    addArticle("C-NO-MINIMUM", "GAZ", -4);
    addArticle("D-AT-MINIMUM", "GAZ", 2);
    setMinimum("D-AT-MINIMUM", "GAZ", 2);
    addArticle("E-ABOVE", "GAZ", 3);
    setMinimum("E-ABOVE", "GAZ", 2);
    addArticle("F-CASE", "GAZ", 1);
    setMinimum("F-CASE", "GAZ", 3);
    addLine(3, "f-case", "GAZ", 2, 0); // another key: does not count
    addLine(4, "F-CASE", "gaz", 2, 0);
    // 2-0-2=0. An advice of zero isn't listed, just as for the article at its minimum.
    addArticle("G-COVERED", "BAT", 0, "Mambo", "Nieuw", 2);
    setMinimum("G-COVERED", "BAT", 2);
    addLine(5, "G-COVERED", "BAT", 2, 0); // all that is missing is on order

    auto form = openAdvice();
    EXPECT_EQ(text(*form, "MerkComboBox"), "Alle merken");
    EXPECT_EQ(advice(*form), QStringList({"GAZ A-ON-ORDER 3 1 1 1", "GAZ B-SOLD-AHEAD 3 -2 0 5",
                                          "GAZ F-CASE 3 1 0 2"}));
    EXPECT_EQ(form->AdviesDBGrid->model()->headerData(5, Qt::Horizontal).toString(), "Adv");
}

TEST_F(OrderAdviceTest, OrderingFewerThanAdvisedLeavesTheRestAdvised)
{
    addArticle("A1", "GAZ", -2);
    setMinimum("A1", "GAZ", 3);
    addArticle("B1", "BAT", 0, "Mambo", "Nieuw", 2);
    setMinimum("B1", "BAT", 1);
    // An unrelated line whose number 4 is the highest, so the new order must become number 5.
    addLine(4, "X", "GAZ", 1, 0);
    auto form = openAdvice();
    ASSERT_EQ(advice(*form), QStringList({"BAT B1 1 0 0 1", "GAZ A1 3 -2 0 5"}));
    // Row 1 is A1, since BAT comes before GAZ.
    chooseRow(*form, 1);

    ModalFormScript forms;
    // The dialog proposes the full advice of 5. Ordering 3 of them puts 3 on order and leaves
    // 3-(-2)-3=2 advised.
    forms.on<TNaarBestellingForm>([](TNaarBestellingForm &dialog) {
        EXPECT_EQ(text(dialog, "AantalEdit"), "5");
        EXPECT_EQ(text(dialog, "LeverweekEdit"), QString::number(PurchaseOrders::proposedWeek(QDate::currentDate())));
        type(dialog, "AantalEdit", "3");
        type(dialog, "LeverweekEdit", "2620");
        click(dialog, "BestellenBitBtn");
        return QDialog::Rejected;
    });
    pressKey(*form, "AdviesDBGrid", Qt::Key_Return);
    // The highest line + 1, with the article's values of the advice.
    EXPECT_EQ(lines().value(1), "5 A1 GAZ 3 2620 0 Ja");
    // These values aren't typed anywhere in the dialog. They must reach the order line from the
    // article by way of the advice row.
    EXPECT_EQ(rowText(db().select("SELECT \"GroepNr\", \"LeverancierNr\", \"Inkoopprys\", \"Verkoopprys\", "
                                  "\"Hoofdgroep\" FROM \"BESTEL\" WHERE \"Nummer\" = 5")
                          .value(0)),
              "1 1 612.5 999 1");
    EXPECT_EQ(advice(*form), QStringList({"BAT B1 1 0 0 1", "GAZ A1 3 -2 3 2"}));

    // Cancelled: nothing is ordered, the advice stays.
    forms.on<TNaarBestellingForm>([](TNaarBestellingForm &dialog) {
        click(dialog, "AnnulerenBitBtn");
        return QDialog::Rejected;
    });
    chooseRow(*form, 0);
    click(*form, "BestellenBitBtn");
    // Still the line from the start and the one just ordered.
    EXPECT_EQ(count("BESTEL"), 2);
    EXPECT_EQ(advice(*form), QStringList({"BAT B1 1 0 0 1", "GAZ A1 3 -2 3 2"}));

    // A quantity below 1 is refused as in the other order dialogs.
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Aantal moet minimaal 1 zijn !");
    forms.on<TNaarBestellingForm>([](TNaarBestellingForm &dialog) {
        type(dialog, "AantalEdit", "0");
        click(dialog, "BestellenBitBtn");
        // The refused dialog stays open, so the user can correct the quantity.
        EXPECT_TRUE(dialog.isVisible());
        return QDialog::Rejected;
    });
    click(*form, "BestellenBitBtn");
    EXPECT_EQ(count("BESTEL"), 2);
}

TEST_F(OrderAdviceTest, TheBrandChoiceLimitsTheAdviceAndAnUnknownBrandIsTold)
{
    addArticle("A1", "GAZ", 0);
    setMinimum("A1", "GAZ", 1);
    addArticle("B1", "BAT", 0, "Mambo", "Nieuw", 2);
    setMinimum("B1", "BAT", 1);
    auto form = openAdvice();
    ASSERT_EQ(advice(*form).size(), 2);

    choose(*form, "MerkComboBox", "Batavus");
    EXPECT_EQ(advice(*form), QStringList({"BAT B1 1 0 0 1"}));
    // Typed text takes effect on Return, while choosing from the list works at once.
    type(*form, "MerkComboBox", "gazelle"); // typed, found ignoring case
    pressKey(*form, "MerkComboBox", Qt::Key_Return);
    EXPECT_EQ(advice(*form), QStringList({"GAZ A1 1 0 0 1"}));

    PromptRecorder prompts;
    prompts.expect(Kind::Error, "Merk bestaat niet !");
    type(*form, "MerkComboBox", "Fantasie");
    pressKey(*form, "MerkComboBox", Qt::Key_Return);
    prompts.expect(Kind::Error, "Eerst een merk selecteren a.u.b. !");
    type(*form, "MerkComboBox", "");
    pressKey(*form, "MerkComboBox", Qt::Key_Return);
    // Both messages have been shown: one for an unknown brand and another for an empty edit.
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(focusedName(), "MerkComboBox");
}

TEST_F(OrderAdviceTest, OrderingFromAnEmptyAdviceSaysNothingIsSelected)
{
    // No articles exist, so the form opens with an empty list and there is no current row to
    // order.
    auto form = openAdvice();
    EXPECT_EQ(advice(*form), QStringList());
    ModalFormScript forms;
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Er is geen artikel geselecteerd");
    click(*form, "BestellenBitBtn");
    EXPECT_EQ(forms.timesShown<TNaarBestellingForm>(), 0);
}

TEST_F(OrderAdviceTest, TheAdviceIsPrivateToTheFormAndGoesWithIt)
{
    addArticle("A1", "GAZ", 0);
    setMinimum("A1", "GAZ", 1);
    auto form = openAdvice();
    // The table can be read here because the test uses the same connection as the form. It holds
    // the one advice.
    EXPECT_EQ(db().selectValue("SELECT COUNT(*) FROM \"TempBsad\"").toInt(), 1);
    click(*form, "AfsluitenBitBtn");
    // Closing the form removes the table and not just its rows, so reading it fails.
    EXPECT_THROW(db().select("SELECT COUNT(*) FROM \"TempBsad\""), DatabaseError);
}
