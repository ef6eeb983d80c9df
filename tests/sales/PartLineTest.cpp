/*
 * Tests the part dialog on its own, with a TestLineOwner in place of the order form to hold the
 * order and its last sequence number. A test opens the dialog, types into its fields and saves or
 * deletes, then reads the tables back. One save touches the line rows in RGLONDER and FACTRGL, the
 * header amount in FACTUUR and, for an article whose stock is kept, the stock in ARTIKEL and a row
 * in VoMut. These must change together or, when a save is refused or fails, not at all.
 */
#include "sales/ZknAcces.h"

#include "LineDialogFixture.h"
#include "platform/ui/ModalForms.h"
#include "sales/DocumentMoves.h"
#include "shell/ZomDatM.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtOm.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;
using SalesDocuments::LineKind;

namespace
{

// Adds three articles to the line-dialog shop, and helpers that type a line and read back the
// stock and journal.
class PartLineTest : public LineDialogFixture
{
protected:
    // The bell has its stock kept and the cord does not. The lamp is put in subgroup 999, which
    // the shop does not know, so that a save can be refused over it.
    void SetUp() override
    {
        LineDialogFixture::SetUp();
        addArticle("BEL1", "GAZ", "Bel", 2.5, 1, 10, 201);
        addArticle("SNOER", "GAZ", "Snoer", 4, 0, 10, 201);
        addArticle("LAMP", "HUL", "Koplamp", 20, 1, 10, 999);
    }
    void addArticle(const QString &code, const QString &levKey, const QString &omschrijving, double verkPrys,
                    int muteren, int voorraad, int subGroep)
    {
        // Purchase price 1,20, group 20 and VAT code 2 are the same for all articles; the
        // parameters must keep the order of the remaining columns.
        db().exec(QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Omschryving\", \"VerkPrys\", "
                                 "\"VoorraadMuteren\", \"Voorraad\", \"Inkoopprijs1\", \"Groep\", \"SubGroep\", "
                                 "\"Btw\") VALUES (?, ?, ?, ?, ?, ?, 1.2, 20, ?, 2)"),
                  {code, levKey, omschrijving, verkPrys, muteren, voorraad, subGroep});
    }
    int voorraad(const QString &code = QStringLiteral("BEL1"))
    {
        return value(QStringLiteral("SELECT \"Voorraad\" FROM \"ARTIKEL\" WHERE \"Code\" = ?"), {code}).toInt();
    }
    // Aantal, Prijs and Totaal of the journal rows, oldest first.
    QList<QList<double>> journal()
    {
        // A negative quantity has left the stock, a positive one has come back.
        QList<QList<double>> rows;
        for (const SqlRow &r : db().select(QStringLiteral("SELECT \"Aantal\", \"Prijs\", \"Totaal\" FROM \"VoMut\" "
                                                          "ORDER BY rowid")))
            rows << QList<double>{r[0].toDouble(), r[1].toDouble(), r[2].toDouble()};
        return rows;
    }
    std::unique_ptr<TZoekenAccessoiresForm> openDialog(TestLineOwner &owner)
    {
        // The dialog is activated and handed back while still open, so a test can look at the
        // fields between two entries and read result() afterwards.
        auto form = ModalForms::create<TZoekenAccessoiresForm>(owner);
        activate(*form);
        return form;
    }
    // A new line typed in: article key, quantity and, when given, the unit price.
    void saveNewLine(TestLineOwner &owner, const QString &code, const QString &aantal,
                     const QString &stukPrijs = QString())
    {
        auto form = openDialog(owner);
        // The key is typed in lower case on purpose; the dialog turns it into GAZ.
        type(*form, "LevKeyDBEdit", "gaz");
        type(*form, "ArtNrDBEdit", code);
        type(*form, "AantalEdit", aantal);
        // Comes after the article, whose own price it replaces. A negative price makes the line a
        // return.
        if (!stukPrijs.isEmpty())
            type(*form, "StukPrysEdit", stukPrijs);
        click(*form, "OpslaanBitBtn");
        // Shows at this spot that the save went through; otherwise a refusal would only surface
        // later as wrong stock.
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    static void saveFreeLine(QWidget &form)
    {
        // Description and price are the least a line without an article needs; the quantity stays
        // 1.
        type(form, "OmschrijvingDBEdit", "Montage");
        type(form, "StukPrysEdit", "1");
        click(form, "OpslaanBitBtn");
    }
};

} // namespace

TEST_F(PartLineTest, StockedArticleSavesLineBookingStockAndJournalRow)
{
    TestLineOwner owner(db(), Order);
    auto form = openDialog(owner);
    EXPECT_EQ(form->windowTitle(), "Zoeken accessoires");
    // A new line has nothing to delete yet.
    EXPECT_FALSE(form->VerwijderenBitBtn->isEnabled());
    // The VAT box opens at 9 and moves to 21 below once the article, with VAT code 2, is named.
    EXPECT_EQ(text(*form, "BtwComboBox"), "9");
    EXPECT_EQ(text(*form, "GroepComboBox"), "Accessoires");
    EXPECT_EQ(focusedName(), "LevKeyDBEdit");
    type(*form, "LevKeyDBEdit", "gaz");
    type(*form, "ArtNrDBEdit", "bel1");
    EXPECT_EQ(text(*form, "LevKeyDBEdit"), "GAZ");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Bel");
    EXPECT_EQ(text(*form, "StukPrysEdit"), "2,50");
    EXPECT_EQ(text(*form, "BtwComboBox"), "21");
    EXPECT_EQ(text(*form, "SubGroepComboBox"), "Bellen");
    type(*form, "AantalEdit", "3");
    // The total follows the quantity at once: 3 x 2,50.
    EXPECT_EQ(text(*form, "PrysDBEdit"), "7,50");
    click(*form, "OpslaanBitBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);

    EXPECT_EQ(owner.volgNummer, 1);
    EXPECT_EQ(lineField("RGLONDER", 1, "Omschrijving").toString(), "3xBel");
    EXPECT_DOUBLE_EQ(lineField("RGLONDER", 1, "Prys").toDouble(), 7.5);
    // The purchase price is stored for the whole line and not per piece: 3 x 1,20 = 3,60.
    EXPECT_DOUBLE_EQ(lineField("RGLONDER", 1, "InkoopPrys").toDouble(), 3.6);
    EXPECT_EQ(lineField("RGLONDER", 1, "Btw").toInt(), 2);
    EXPECT_EQ(lineField("FACTRGL", 1, "Klant").toInt(), 1001);
    EXPECT_EQ(lineField("FACTRGL", 1, "Hoofdgroep").toInt(), 2);
    EXPECT_EQ(lineField("FACTRGL", 1, "Groep").toInt(), 20);
    EXPECT_EQ(lineField("FACTRGL", 1, "SubGroep").toInt(), 201);
    EXPECT_DOUBLE_EQ(lineField("FACTRGL", 1, "Prijs").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(headerAmount().toDouble(), 7.5);
    EXPECT_EQ(voorraad(), 7);
    EXPECT_EQ(journal(), (QList<QList<double>>{{-3, 2.5, -7.5}}));
    const QList<SqlRow> row = db().select(QStringLiteral(
        "SELECT \"Soort\", \"KassaBonNr\", \"KassaBonRegel\", \"FactuurNr\", \"FactuurVolgNr\", \"HfdGroep\", "
        "\"SubGroep\", \"Omschrijving\", \"ArtikelCode\", \"LevKey\" FROM \"VoMut\""));
    // The order and sequence numbers each appear twice, in the receipt columns and in the invoice
    // columns. The blank at the end of the first text is part of what is stored.
    EXPECT_EQ(row[0], (SqlRow{"Rep.nota ", Order, 1, Order, 1, 2, 201, "3xBel", "BEL1", "GAZ"}));
}

TEST_F(PartLineTest, UnkeptStockAndFreeLinesBookNoStock)
{
    // Neither line may book stock, each for its own reason: the cord has VoorraadMuteren 0, and
    // the second line names no article.
    TestLineOwner owner(db(), Order);
    saveNewLine(owner, "SNOER", "2");
    {
        auto form = openDialog(owner);
        type(*form, "OmschrijvingDBEdit", "Montage");
        type(*form, "StukPrysEdit", "5");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_EQ(lineField("RGLONDER", 1, "Omschrijving").toString(), "2xSnoer");
    // The cost is kept even where stock is not: 2 x 1,20 = 2,40.
    EXPECT_DOUBLE_EQ(lineField("RGLONDER", 1, "InkoopPrys").toDouble(), 2.4);
    EXPECT_EQ(lineField("RGLONDER", 2, "Omschrijving").toString(), "1xMontage");
    EXPECT_DOUBLE_EQ(lineField("RGLONDER", 2, "InkoopPrys").toDouble(), 0);
    EXPECT_EQ(voorraad("SNOER"), 10);
    EXPECT_EQ(count("VoMut"), 0);
    // 2 x 4,00 + 5,00.
    EXPECT_DOUBLE_EQ(headerAmount().toDouble(), 13);
}

TEST_F(PartLineTest, ChangeBooksTheDifferenceAndDeleteGivesTheQuantityBack)
{
    TestLineOwner owner(db(), Order);
    saveNewLine(owner, "BEL1", "3");
    owner.change(1);
    {
        auto form = openDialog(owner);
        EXPECT_TRUE(form->VerwijderenBitBtn->isEnabled());
        EXPECT_EQ(text(*form, "AantalEdit"), "3");
        EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Bel");
        EXPECT_EQ(text(*form, "StukPrysEdit"), "2,50");
        EXPECT_EQ(text(*form, "SubGroepComboBox"), "Bellen");
        type(*form, "AantalEdit", "5");
        EXPECT_EQ(text(*form, "PrysDBEdit"), "12,50");
        click(*form, "OpslaanBitBtn");
    }
    // A change keeps the line under its number.
    EXPECT_EQ(owner.volgNummer, 1);
    EXPECT_EQ(lineField("RGLONDER", 1, "Omschrijving").toString(), "5xBel");
    EXPECT_EQ(voorraad(), 5);
    // The first booking stays as it was and the difference is added: 5 - 3 = 2 more pieces, so
    // stock goes from 7 to 5.
    EXPECT_EQ(journal(), (QList<QList<double>>{{-3, 2.5, -7.5}, {-2, 2.5, -5}}));
    {
        auto form = openDialog(owner);
        PromptRecorder prompts;
        // The dialog deletes only after this question is answered with yes, and then closes as
        // accepted.
        prompts.expect(Kind::YesNo, "Wilt u deze regel verwijderen ??", Prompts::Answer::Yes);
        click(*form, "VerwijderenBitBtn");
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
    EXPECT_EQ(voorraad(), 10);
    // The full 5 come back in one row, not one row for each of the two earlier bookings.
    EXPECT_EQ(journal().last(), (QList<double>{5, 2.5, 12.5}));
    // The header goes too once its last line is deleted. Counts cannot be negative, so a sum of 0
    // means that all three tables are empty.
    EXPECT_EQ(count("RGLONDER") + count("FACTRGL") + count("FACTUUR"), 0);
    // The number of a deleted line is not handed out again.
    EXPECT_EQ(owner.volgNummer, 1);
}

TEST_F(PartLineTest, DeletingTheOrderGivesItsPartsBack)
{
    TestLineOwner owner(db(), Order);
    saveNewLine(owner, "BEL1", "3");
    saveNewLine(owner, "BEL1", "1", "-2,50");
    saveNewLine(owner, "SNOER", "2");
    // 10 - 3 sold + 1 taken back = 8; the cord's stock is not kept.
    EXPECT_EQ(voorraad(), 8);
    // Called directly, without a form. The return has to be reversed as well: 8 + 3 - 1 = 10.
    DocumentMoves::deleteOrder(db(), Order);
    EXPECT_EQ(voorraad(), 10);
    EXPECT_EQ(voorraad("SNOER"), 10);
    // Two rows from the saves and two from the delete; the cord has none in either.
    EXPECT_EQ(journal().size(), 4);
    EXPECT_EQ(count("RGLONDER") + count("FACTRGL") + count("FACTUUR"), 0);
}

TEST_F(PartLineTest, NegativePriceTakesThePartBackIntoStock)
{
    TestLineOwner owner(db(), Order);
    saveNewLine(owner, "BEL1", "2", "-2,50");
    EXPECT_DOUBLE_EQ(lineField("RGLONDER", 1, "Prys").toDouble(), -5);
    EXPECT_EQ(voorraad(), 12);
    // The total is the line amount with its sign turned, -(2 x -2,50) = 5, so on a return it is
    // not quantity times price. The price column keeps its minus.
    EXPECT_EQ(journal(), (QList<QList<double>>{{2, -2.5, 5}}));
}

TEST_F(PartLineTest, ReopenedLineKeepsItsTotalUnlessQuantityOrPriceIsEdited)
{
    TestLineOwner owner(db(), Order);
    {
        auto form = openDialog(owner);
        type(*form, "LevKeyDBEdit", "GAZ");
        type(*form, "ArtNrDBEdit", "BEL1");
        type(*form, "AantalEdit", "3");
        // Typed after the quantity, because a new quantity would recalculate it to 7,50.
        type(*form, "PrysDBEdit", "10,00");
        click(*form, "OpslaanBitBtn");
    }
    owner.change(1);
    {
        auto form = openDialog(owner);
        // 10,00 / 3 rounded for display. Multiplied back it gives 9,99, so the stored total must
        // be shown as it is.
        EXPECT_EQ(text(*form, "StukPrysEdit"), "3,33");
        EXPECT_EQ(text(*form, "PrysDBEdit"), "10,00");
        type(*form, "OmschrijvingDBEdit", "Bel chroom");
        click(*form, "OpslaanBitBtn");
    }
    EXPECT_DOUBLE_EQ(lineField("RGLONDER", 1, "Prys").toDouble(), 10);
    EXPECT_EQ(lineField("RGLONDER", 1, "Omschrijving").toString(), "3xBel chroom");
    // A new description moves no stock, so the first booking remains the only one.
    EXPECT_EQ(journal().size(), 1);
    {
        auto form = openDialog(owner);
        // Typing the same price still counts as an edit and recalculates the total. This dialog is
        // dropped without saving.
        type(*form, "StukPrysEdit", "3,33");
        EXPECT_EQ(text(*form, "PrysDBEdit"), "9,99");
    }

    // A line text without a quantity (not written here) opens as one piece.
    db().exec(QStringLiteral("UPDATE \"RGLONDER\" SET \"Omschrijving\" = 'Extra bel' WHERE \"VolgNr\" = 1"));
    auto form = openDialog(owner);
    EXPECT_EQ(text(*form, "AantalEdit"), "1");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Extra bel");
}

TEST_F(PartLineTest, RefusedSavesWriteNothing)
{
    // What to fill in, the message to expect at the save, and the field that must then have the
    // focus.
    struct Case {
        const char *name;
        std::function<void(QWidget &)> fill;
        const char *message;
        const char *focus;
    };
    const Case cases[] = {
        {"no description", [](QWidget &f) { type(f, "StukPrysEdit", "5"); }, "Omschrijving invoeren a.u.b. ! ",
         "OmschrijvingDBEdit"},
        {"no total",
         [](QWidget &f) {
             type(f, "OmschrijvingDBEdit", "Bel");
             // Clearing the total is refused, while a 0 would be allowed according to the message.
             type(f, "PrysDBEdit", "");
         },
         "Bedrag of 0 invoeren a.u.b. ! ", "PrysDBEdit"},
        {"quantity 0",
         [](QWidget &f) {
             type(f, "LevKeyDBEdit", "GAZ");
             type(f, "ArtNrDBEdit", "BEL1");
             type(f, "AantalEdit", "0");
         },
         "Aantal moet minstens 1 zijn.", "AantalEdit"},
        {"article of an unknown subgroup",
         [](QWidget &f) {
             type(f, "LevKeyDBEdit", "HUL");
             type(f, "ArtNrDBEdit", "LAMP");
         },
         "Eerst subgroep invoeren !", "SubGroepComboBox"},
        {"code that names no article",
         [](QWidget &f) {
             // The description and price are valid, so that the unknown code alone causes the
             // refusal.
             type(f, "ArtNrDBEdit", "ONBEKEND");
             type(f, "OmschrijvingDBEdit", "Iets");
             type(f, "StukPrysEdit", "5");
         },
         "Eerst subgroep invoeren !", "SubGroepComboBox"},
    };
    // A fresh owner and dialog for each case, so nothing typed in one can help or hinder the next.
    for (const Case &c : cases) {
        TestLineOwner owner(db(), Order);
        auto form = openDialog(owner);
        c.fill(*form);
        // Put in place after the filling, so the message it expects belongs to the save.
        PromptRecorder prompts;
        prompts.expect(Kind::Information, c.message);
        click(*form, "OpslaanBitBtn");
        EXPECT_TRUE(form->isVisible()) << c.name;
        EXPECT_EQ(focusedName(), c.focus) << c.name;
        // No sequence number is taken by a save that is refused.
        EXPECT_EQ(owner.volgNummer, 0) << c.name;
    }
    EXPECT_EQ(count("RGLONDER") + count("FACTRGL") + count("VoMut"), 0);
    EXPECT_EQ(voorraad(), 10);
}

TEST_F(PartLineTest, FailureAfterTheLineRowsLeavesStockAndJournalAsTheyWere)
{
    // Makes the write of the header amount fail. That comes after the line rows, stock and
    // journal, so everything already written has to be undone.
    breakHeaderWrites();
    TestLineOwner owner(db(), Order);
    auto form = openDialog(owner);
    type(*form, "LevKeyDBEdit", "GAZ");
    type(*form, "ArtNrDBEdit", "BEL1");
    PromptRecorder prompts;
    prompts.expect(Kind::Error, "schijf vol");
    click(*form, "OpslaanBitBtn");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(owner.volgNummer, 0);
    // The quantity was left at 1, so a booking that survived would show here, and as a stock of 9
    // below.
    EXPECT_EQ(count("RGLONDER") + count("FACTRGL") + count("VoMut"), 0);
    EXPECT_EQ(voorraad(), 10);
}

TEST_F(PartLineTest, RepeatedEntryReopensAfterSavingUntilCancelledOrClosed)
{
    // Both ways of leaving must end the repetition: Escape in a field and the close box of the
    // window.
    for (const bool byEscape : {true, false}) {
        ModalFormScript forms;
        int opened = 0;
        forms.on<TZoekenAccessoiresForm>([&opened, byEscape](TZoekenAccessoiresForm &f) {
            // The first two openings save a line and the third leaves, so repeat() must report 3
            // openings and the table hold 2 lines.
            if (++opened < 3) {
                saveFreeLine(f);
            } else if (byEscape) {
                pressKey(f, "OmschrijvingDBEdit", Qt::Key_Escape);
            } else {
                f.close();
            }
            return QDialog::Rejected;
        });
        // The new owner starts numbering afresh, so the lines of the previous round must be gone
        // before the count of 2 can hold.
        db().exec(QStringLiteral("DELETE FROM \"RGLONDER\""));
        db().exec(QStringLiteral("DELETE FROM \"FACTRGL\""));
        TestLineOwner owner(db(), Order);
        EXPECT_EQ(owner.repeat(LineKind::Part, Hoofdmenu->StopHerhalenAccessoires, true), 3);
        EXPECT_EQ(count("RGLONDER"), 2);
    }
    // Without repeat entry a save ends it too.
    ModalFormScript forms;
    forms.on<TZoekenAccessoiresForm>([](TZoekenAccessoiresForm &f) {
        saveFreeLine(f);
        return QDialog::Rejected;
    });
    TestLineOwner owner(db(), Order);
    // The handler would save at every opening, so only the missing repeat setting can stop it
    // after one.
    EXPECT_EQ(owner.repeat(LineKind::Part, Hoofdmenu->StopHerhalenAccessoires, false), 1);
}

TEST_F(PartLineTest, BarcodeAfter871AndEnterSavesTheChoiceAtOnce)
{
    ModalFormScript forms;
    // Answers the barcode dialog as the user would, by marking a choice and accepting.
    forms.on<TZoekenBarcodeArtikelenForm>([](TZoekenBarcodeArtikelenForm &f) {
        f.Geselecteerd = true;
        f.GekozenLevKey = QStringLiteral("GAZ");
        f.GekozenArtikelNr = QStringLiteral("BEL1");
        return QDialog::Accepted;
    });
    TestLineOwner owner(db(), Order);
    auto form = openDialog(owner);
    type(*form, "LevKeyDBEdit", "871");
    // Enter does the whole job here: it opens the barcode dialog, takes over the article and saves
    // one piece, leaving 9 in stock without a click on the save button.
    pressKey(*form, "LevKeyDBEdit", Qt::Key_Return);
    EXPECT_EQ(forms.timesShown<TZoekenBarcodeArtikelenForm>(), 1);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(lineField("RGLONDER", 1, "Omschrijving").toString(), "1xBel");
    EXPECT_EQ(lineField("RGLONDER", 1, "LevKey").toString(), "GAZ");
    EXPECT_EQ(voorraad(), 9);

    // Another supplier key moves on with Enter.
    auto next = openDialog(owner);
    type(*next, "LevKeyDBEdit", "GAZ");
    pressKey(*next, "LevKeyDBEdit", Qt::Key_Return);
    EXPECT_EQ(focusedName(), "ArtNrDBEdit");
    // Still 1: Enter after an ordinary supplier key only moves the focus and asks for no barcode.
    EXPECT_EQ(forms.timesShown<TZoekenBarcodeArtikelenForm>(), 1);
}

TEST_F(PartLineTest, ZoekenAsksForPartsAndFillsTheLineKeepingTheQuantity)
{
    ModalFormScript forms;
    QString caller;
    forms.on<TZoekenOmschrijvingArtikelenForm>([&caller](TZoekenOmschrijvingArtikelenForm &f) {
        // Read while the search dialog is open, which is when that dialog would use it to know who
        // is asking.
        caller = Aanroeper;
        f.Geselecteerd = true;
        f.GekozenLevKey = QStringLiteral("GAZ");
        f.GekozenArtikelNr = QStringLiteral("BEL1");
        return QDialog::Accepted;
    });
    TestLineOwner owner(db(), Order);
    auto form = openDialog(owner);
    // Entered before the search, to show that filling in the article does not reset it to 1.
    type(*form, "AantalEdit", "4");
    click(*form, "ZoekenBitBtn");
    EXPECT_EQ(caller, "Onderdelen");
    EXPECT_EQ(text(*form, "ArtNrDBEdit"), "BEL1");
    EXPECT_EQ(text(*form, "AantalEdit"), "4");
    // 4 x 2,50: the price found is applied to the quantity already there.
    EXPECT_EQ(text(*form, "PrysDBEdit"), "10,00");
    EXPECT_EQ(focusedName(), "LevKeyDBEdit");
    // Unlike the barcode choice, a search result is only filled in; the user still has to save.
    EXPECT_EQ(count("RGLONDER"), 0);
}
