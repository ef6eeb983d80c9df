/*
 * Drives the part dialog from the sales order form's button and grid, and checks what reached the
 * order, the article stock and the stock journal. The steps for the dialog are queued first; a
 * click or double click then opens the dialog and uses them up before it returns, so the checks
 * below it see the finished result. Expected stock counts down from the 10 pieces both articles
 * start with and carries over from check to check within a test, so changing one step shifts the
 * figures after it.
 */
#include "OrderLineFixture.h"
#include "sales/ZknAcces.h"
#include "shell/Menu.h"
#include "stock/ZknArtBC.h"
#include "support/PromptRecorder.h"

#include <QComboBox>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Accessoires = OrderLineFixture::Steps<TZoekenAccessoiresForm>;

namespace
{

// "A&ccessoires" and the part grid of the sales order form with the real part dialog.
class OrderPartLineTest : public OrderLineFixture
{
protected:
    // Adds a bell whose stock is kept (VoorraadMuteren 1) and a cord whose stock is not (0), both
    // with 10 pieces and a purchase price of 1,20. The base class goes first because the inserts
    // need its database.
    void SetUp() override
    {
        OrderLineFixture::SetUp();
        for (const auto &[code, omschrijving, prijs, muteren] :
             {std::tuple{"BEL1", "Bel", 2.5, 1}, std::tuple{"SNOER", "Snoer", 4.0, 0}})
            db().exec(QStringLiteral(
                          "INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"VerkPrys\", "
                          "\"VoorraadMuteren\", \"Voorraad\", \"Inkoopprijs1\", \"Groep\", \"SubGroep\", "
                          "\"Btw\") VALUES (?, 'GAZ', ?, ?, ?, 10, 1.2, 20, 201, 2)"),
                      {code, omschrijving, prijs, muteren});
    }
    int voorraad(const QString &code = QStringLiteral("BEL1"))
    {
        return value(QStringLiteral("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = ?"), {code})
            .toInt();
    }
    // Aantal, Prijs and Totaal of the journal rows, oldest first.
    QList<QList<double>> journal()
    {
        // Rows come back in the order they were booked, so last() on the result is the booking of
        // the latest action.
        QList<QList<double>> rows;
        for (const SqlRow &r :
             db().select(QStringLiteral("SELECT \"Aantal\", \"Prijs\", \"Totaal\" FROM \"VoMut\" "
                                        "ORDER BY rowid")))
            rows << QList<double>{r[0].toDouble(), r[1].toDouble(), r[2].toDouble()};
        return rows;
    }
    QVariant partLine(int order, int sequence, const char *field)
    {
        // A column name cannot be bound as a parameter, so it is quoted into the text; the order
        // and sequence numbers are bound.
        return value(QStringLiteral("SELECT %1 FROM \"RGLONDER\" WHERE \"FactuurNr\" = ? AND \"VolgNr\" = ?")
                         .arg(Database::quoteIdentifier(QString::fromLatin1(field))),
                     {order, sequence});
    }
    // An article typed by its key, with the quantity and, when given, the unit price; then saved.
    static Accessoires::Step article(const char *code, const char *aantal, const char *stukPrijs = nullptr)
    {
        // The two keys go first because naming the article fills in its description and price; a
        // price given here has to follow them to replace the article's own. The step copies the
        // pointers and not the text, so pass string literals.
        return [=](TZoekenAccessoiresForm &f) {
            type(f, "LevKeyDBEdit", "GAZ");
            type(f, "ArtNrDBEdit", code);
            type(f, "AantalEdit", aantal);
            if (stukPrijs)
                type(f, "StukPrysEdit", stukPrijs);
            click(f, "OpslaanBitBtn");
        };
    }
    static Accessoires::Step freeLine(const char *omschrijving, const char *prijs)
    {
        // No article is named and the quantity is left at the 1 the dialog opens with, so Montage
        // is stored as 1xMontage.
        return [=](TZoekenAccessoiresForm &f) {
            type(f, "OmschrijvingDBEdit", omschrijving);
            type(f, "StukPrysEdit", prijs);
            click(f, "OpslaanBitBtn");
        };
    }
};

} // namespace

TEST_F(OrderPartLineTest, RepeatedEntryBooksStockPerLineUntilEscape)
{
    // With this set, one click on the button keeps reopening the dialog after a save.
    Hoofdmenu->HerhalenAccessoires = true;
    ModalFormScript forms;
    // Plays the user's choice in the barcode dialog, which the fourth step below opens from inside
    // the part dialog.
    forms.on<TZoekenBarcodeArtikelenForm>([](TZoekenBarcodeArtikelenForm &f) {
        f.Geselecteerd = true;
        f.GekozenLevKey = QStringLiteral("GAZ");
        f.GekozenArtikelNr = QStringLiteral("BEL1");
        return QDialog::Accepted;
    });
    // The handler it registers points back at this object, so it has to stay in scope for as long
    // as the form can open the dialog.
    Accessoires dialogs(forms, "LevKeyDBEdit");
    dialogs.then(article("BEL1", "3"))
        .then(article("SNOER", "2"))
        .then(freeLine("Montage", "5"))
        .then([](TZoekenAccessoiresForm &f) {
            // 871 with Enter asks for a barcode article and saves the choice at once, which is why
            // this step has no click on the save button.
            type(f, "LevKeyDBEdit", "871");
            pressKey(f, "LevKeyDBEdit", Qt::Key_Return);
        });
    auto form = openOrderForm();
    // All five openings happen inside this click: four steps that save, then one with no step
    // left, which Escape ends.
    click(*form, "AccesssoiresBitButton");

    EXPECT_EQ(dialogs.opened, 5);
    EXPECT_TRUE(Hoofdmenu->StopHerhalenAccessoires);
    const int order = form->OrderNummer;
    EXPECT_EQ(form->VolgNummer, 4);
    EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), 4);
    // 3 x 2,50 + 2 x 4,00 + 5,00 + 2,50 = 23,00; the stored header amount below has to agree with
    // it.
    EXPECT_EQ(text(*form, "TotaalEdit"), "23,00");
    EXPECT_DOUBLE_EQ(value("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?", {order}).toDouble(),
                     23);
    EXPECT_EQ(partLine(order, 1, "Omschrijving").toString(), "3xBel");
    EXPECT_EQ(partLine(order, 4, "Omschrijving").toString(), "1xBel"); // the barcode's choice, one piece
    // A free line has no article to take a purchase price from, so its cost is 0.
    EXPECT_DOUBLE_EQ(partLine(order, 3, "InkoopPrys").toDouble(), 0);
    EXPECT_EQ(value("SELECT \"Klant\" FROM \"FACTRGL\" WHERE \"VerkoopNr\" = ? AND \"VolgNr\" = 3", {order})
                  .toInt(),
              1001);
    // Only the counted article moves: 3 and then 1 of the bell, nothing of the cord or the free line.
    EXPECT_EQ(voorraad(), 6);
    EXPECT_EQ(voorraad("SNOER"), 10);
    // Quantities leaving stock are booked as negative, with the total to match: -3 x 2,50 = -7,50.
    EXPECT_EQ(journal(), (QList<QList<double>>{{-3, 2.5, -7.5}, {-1, 2.5, -2.5}}));
    // The order number is given twice because a journal row carries it both as FactuurNr and as
    // KassaBonNr.
    EXPECT_EQ(
        value("SELECT COUNT(*) FROM \"VoMut\" WHERE \"FactuurNr\" = ? AND \"KassaBonNr\" = ?", {order, order})
            .toInt(),
        2);

    // Its own handlers take over from the steps above. The first closes the dialog without saving;
    // the second saves Plakset after the setting, passed by reference, has been turned off. Only
    // that save adds a line, hence 5 rows after the 4.
    expectRepeatEnds<TZoekenAccessoiresForm>(forms, *form, "AccesssoiresBitButton",
                                             Hoofdmenu->HerhalenAccessoires, freeLine("Plakset", "1"));
    EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), 5);
}

TEST_F(OrderPartLineTest, DoubleClickChangesOrDeletesTheClickedLineAndTheOrderDeleteGivesPartsBack)
{
    ModalFormScript forms;
    Hoofdmenu->HerhalenAccessoires = true;
    Accessoires dialogs(forms, "LevKeyDBEdit");
    dialogs.then(freeLine("Montage", "5")).then(article("BEL1", "3")).then(article("BEL1", "1", "-2,50"));
    dialogs.then([](TZoekenAccessoiresForm &f) { // 3 pieces for 10,00
        type(f, "LevKeyDBEdit", "GAZ");
        type(f, "ArtNrDBEdit", "BEL1");
        type(f, "AantalEdit", "3");
        // The total goes in last, since a change of quantity recalculates it: it would read 7,50
        // for three bells.
        type(f, "PrysDBEdit", "10,00");
        click(f, "OpslaanBitBtn");
    });
    auto form = openOrderForm();
    click(*form, "AccesssoiresBitButton");
    const int order = form->OrderNummer;
    EXPECT_EQ(voorraad(), 5); // 3 sold, 1 taken back, 3 sold
    // From here one dialog is wanted per double click, each with exactly one step queued before
    // it.
    Hoofdmenu->HerhalenAccessoires = false;

    // The second line, 3 to 5: two more leave, in one more journal row.
    dialogs.then([](TZoekenAccessoiresForm &f) {
        // The dialog splits the stored text 3xBel into a quantity and a description again, and
        // offers the delete because the line exists.
        EXPECT_TRUE(f.VerwijderenBitBtn->isEnabled());
        EXPECT_EQ(text(f, "OmschrijvingDBEdit"), "Bel");
        EXPECT_EQ(text(f, "AantalEdit"), "3");
        type(f, "AantalEdit", "5");
        click(f, "OpslaanBitBtn");
    });
    doubleClickRow(form->RglOnderDBGrid, 1);
    EXPECT_EQ(partLine(order, 2, "Omschrijving").toString(), "5xBel");
    EXPECT_EQ(voorraad(), 3);
    EXPECT_EQ(journal().size(), 4);
    // Only the difference is booked: 3 to 5 gives -2, and stock goes from 5 to 3.
    EXPECT_EQ(journal().last(), (QList<double>{-2, 2.5, -5}));
    EXPECT_EQ(text(*form, "TotaalEdit"), "25,00");

    // The fourth line, opened and saved with a new description, keeps its 10,00.
    dialogs.then([](TZoekenAccessoiresForm &f) {
        // 10,00 / 3 shows as 3,33, but 3 x 3,33 is 9,99; recalculating on save would lose a cent,
        // so an untouched total has to be kept.
        EXPECT_EQ(text(f, "StukPrysEdit"), "3,33");
        type(f, "OmschrijvingDBEdit", "Bel chroom");
        click(f, "OpslaanBitBtn");
    });
    doubleClickRow(form->RglOnderDBGrid, 3);
    EXPECT_DOUBLE_EQ(partLine(order, 4, "Prys").toDouble(), 10);
    EXPECT_EQ(partLine(order, 4, "Omschrijving").toString(), "3xBel chroom");
    // The quantity did not change, so no journal row is added.
    EXPECT_EQ(journal().size(), 4);

    // Deleting the second line gives its 5 back.
    dialogs.then([](TZoekenAccessoiresForm &f) { click(f, "VerwijderenBitBtn"); });
    {
        PromptRecorder prompts;
        // The question is asked while the double click is still running, so the answer must be in
        // place before it.
        prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
        doubleClickRow(form->RglOnderDBGrid, 1);
    }
    EXPECT_EQ(voorraad(), 8);
    EXPECT_EQ(journal().last(), (QList<double>{5, 2.5, 12.5}));
    EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), 3);
    // 25,00 less the deleted 5 x 2,50 leaves 12,50.
    EXPECT_EQ(text(*form, "TotaalEdit"), "12,50");

    // The order delete gives back what its part lines hold: 1 taken back, 3 sold.
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt u alle regels verwijderen van de order ??", Prompts::Answer::Yes);
    click(*form, "VerwijderenBitBtn");
    // From 8, the piece taken back leaves again and the three sold return: 8 - 1 + 3 = 10. That
    // adds two journal rows to the five there were; the free line adds none.
    EXPECT_EQ(voorraad(), 10);
    EXPECT_EQ(journal().size(), 7);
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"RGLONDER\"").toInt() +
                  value("SELECT COUNT(*) FROM \"FACTRGL\"").toInt(),
              0);
    // Four entries, the Escape that ended them, and three double clicks.
    EXPECT_EQ(dialogs.opened, 8);
}

TEST_F(OrderPartLineTest, RefusedAndFailedSavesLeaveOrderAndStockAsTheyWere)
{
    ModalFormScript forms;
    Accessoires dialogs(forms, "LevKeyDBEdit");
    // One opening goes through all the refusals, because a save that is refused or fails leaves
    // the dialog on screen. The order form must then look as if the dialog had never been used.
    dialogs.then([this](TZoekenAccessoiresForm &f) {
        PromptRecorder prompts;
        // A code that names no article leaves no subgroup.
        type(f, "ArtNrDBEdit", "ONBEKEND");
        // Description and price are filled in so that the subgroup is all that is left to refuse.
        type(f, "OmschrijvingDBEdit", "Iets");
        type(f, "StukPrysEdit", "5");
        prompts.expect(Kind::Information, "Eerst subgroep invoeren !");
        click(f, "OpslaanBitBtn");
        // Naming a real article supplies the subgroup, which lets the next save get as far as the
        // quantity.
        type(f, "LevKeyDBEdit", "GAZ");
        type(f, "ArtNrDBEdit", "BEL1");
        type(f, "AantalEdit", "0");
        prompts.expect(Kind::Information, "Aantal moet minstens 1 zijn.");
        click(f, "OpslaanBitBtn");
        type(f, "AantalEdit", "2");
        // An engine failure after the line's rows, its stock and journal row: at the header.
        breakHeaderWrites();
        prompts.expect(Kind::Error, "schijf vol");
        click(f, "OpslaanBitBtn");
        EXPECT_TRUE(f.isVisible());
        // The trigger has done its work once the error is shown; it goes before the dialog is
        // left, so header writes work again.
        db().exec(QStringLiteral("DROP TRIGGER kapot"));
        pressKey(f, "LevKeyDBEdit", Qt::Key_Escape);
    });
    auto form = openOrderForm();
    click(*form, "AccesssoiresBitButton");
    EXPECT_EQ(dialogs.opened, 1);
    // The failed save has not used up a sequence number either.
    EXPECT_EQ(form->VolgNummer, 0);
    EXPECT_EQ(form->RglOnderDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(text(*form, "TotaalEdit"), "0,00");
    EXPECT_EQ(voorraad(), 10);
    for (const char *table : {"RGLONDER", "FACTRGL", "VoMut", "FACTUUR"})
        EXPECT_EQ(count(table), 0) << table;
}
