/*
 * Checks the deliveries window, where goods on open order lines are booked into stock. The tests
 * put articles, bikes and order lines in the database, open the form, pick a line and press its
 * buttons or keys. They then compare the grid with what the tables hold. Script handlers for the
 * modal dialogs have to be registered before the click that opens them, because that click returns
 * after the dialog has closed. Stock count, bike rows and order line are checked together, since
 * one booking must change all three or none.
 */
#include "PurchasingFixture.h"
#include "platform/db/ConnectionLost.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "stock/Levering.h"
#include "stock/NaarVoor.h"
#include "stock/PurchaseOrders.h"
#include "stock/Purchasing.h"
#include "stock/TwoWheelerStock.h"
#include "shell/ZomDatM.h"
#include "stock/WijBest.h"
#include "support/OwnPostgresServer.h"

#include <QAbstractItemModel>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class DeliveriesTest : public PurchasingFixture
{
protected:
    ModalForms::Holder<TLeveringenForm> openDeliveries() { return open<TLeveringenForm>(); }
    // "LevWk Lev ArtikelNr Besteld Gelev. Nog-lev." of every row, as the grid lists them.
    static QStringList list(TLeveringenForm &form) { return gridRows(form.LeveringenDBGrid, 6); }
    // Makes the line current by its number rather than by its row, so a test doesn't depend on the
    // sort order. A failed ASSERT ends this helper and not the calling test, which runs on with
    // the failure recorded.
    void chooseLine(TLeveringenForm &form, int nummer)
    {
        ASSERT_TRUE(form.LeveringenDBGrid->tableModel()->table().locate("Nummer", nummer));
    }
    // "&Boeken" on the line with these values typed into "Naar voorraad boeken".
    void book(TLeveringenForm &form, int nummer, const QString &nuGeleverd, const QString &datum = "12-03-2026",
              const QString &prijs = "599,95")
    {
        // The booking button works on the current line, so the line is chosen first.
        chooseLine(form, nummer);
        ModalFormScript forms;
        // The handler types into the dialog while it is open. It captures by reference, which
        // holds because the click below finishes before these arguments go out of scope.
        forms.on<TNaarVoorraadForm>([&](TNaarVoorraadForm &dialog) {
            type(dialog, "AantalNaarVoorraadEdit", nuGeleverd);
            type(dialog, "DatumBoekingMaskEdit", datum);
            type(dialog, "InkoopprijsEdit", prijs);
            click(dialog, "BoekenBitBtn");
            // A successful booking closes the dialog. After a refusal it is still open and has to
            // be cancelled, or the modal call wouldn't come back to the test.
            if (dialog.isVisible()) // refused: nothing is booked
                click(dialog, "AnnulerenBitBtn");
            return QDialog::Rejected;
        });
        click(form, "BoekenBitBtn");
        // Shown exactly once, also for refused input: the refusal happens inside the open dialog
        // and doesn't bring up a second one.
        EXPECT_EQ(forms.timesShown<TNaarVoorraadForm>(), 1);
    }
    // "SpecNr FrameNr Datum Inkoopprys Afdruk" of the article's bikes.
    QStringList bikes(const QString &artikelNr, const QString &levKey)
    {
        QStringList texts;
        // Sorted by SpecNr so that the expected lists can be written in the order the numbers were
        // handed out.
        for (const SqlRow &row : db().select("SELECT \"SpecNr\", \"FrameNr\", \"Datum\", \"Inkoopprys\", \"Afdruk\" "
                                             "FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ? ORDER BY "
                                             "\"SpecNr\"",
                                             {artikelNr, levKey}))
            texts << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(row.value(0).toString(), row.value(1).toString(),
                              row.value(2).toDate().toString("dd-MM-yyyy"), row.value(3).toString(),
                              row.value(4).toString());
        return texts;
    }
    int aantal(const QString &artikelNr, const QString &levKey)
    {
        return articleValue(artikelNr, levKey, "Aantal").toInt();
    }
};

} // namespace

TEST_F(DeliveriesTest, ABookedDeliveryRaisesStockAddsPlaceholdersAfterTheLastBikeAndClosesTheLine)
{
    // Stock may be negative. Booking 2 on -1 gives a stock of 1, so one bike row is expected and
    // not two.
    addArticle("SOLD-AHEAD", "GAZ", -1); // one sold before it came in, no bikes
    addLine(1, "SOLD-AHEAD", "GAZ", 2, 0, 2610);
    addArticle("GAPS", "GAZ", 2);
    // Numbers 3 and 7 leave holes on purpose: they tell numbering after the highest apart from
    // filling the gaps.
    addBike("GAPS", "GAZ", 3);
    addBike("GAPS", "GAZ", 7);
    addLine(2, "GAPS", "GAZ", 3, 0, 2611);
    addArticle("MORE", "BAT", 0);
    addLine(3, "more", "bat", 2, 0, 2612); // ordered under another case: the article is found
    auto form = openDeliveries();
    ASSERT_EQ(list(*form), QStringList({"2610 GAZ SOLD-AHEAD 2 0 2", "2611 GAZ GAPS 3 0 3", "2612 bat more 2 0 2"}));

    ModalFormScript forms;
    forms.on<TNaarVoorraadForm>([](TNaarVoorraadForm &dialog) {
        EXPECT_EQ(text(dialog, "AantalBesteldEdit"), "3");
        EXPECT_EQ(text(dialog, "LeverweekEdit"), "2611");
        EXPECT_EQ(text(dialog, "AantalGeleverdEdit"), "0");
        EXPECT_EQ(text(dialog, "AantalNaarVoorraadEdit"), "3");
        EXPECT_EQ(text(dialog, "InkoopprijsEdit"), "600,00");
        EXPECT_EQ(text(dialog, "DatumBoekingMaskEdit"), QDate::currentDate().toString("dd-MM-yyyy"));
        click(dialog, "AnnulerenBitBtn");
        return QDialog::Rejected;
    });
    chooseLine(*form, 2);
    // Return in the grid opens the same dialog as the booking button.
    pressKey(*form, "LeveringenDBGrid", Qt::Key_Return);
    EXPECT_EQ(forms.timesShown<TNaarVoorraadForm>(), 1);
    EXPECT_EQ(aantal("GAPS", "GAZ"), 2); // cancelled: nothing booked

    // The typed price 599,95 is stored as 599.95, and the new bike gets number 1, "~" for a frame
    // number and "N" in Afdruk. With 2 of 2 delivered the line closes.
    book(*form, 1, "2");
    EXPECT_EQ(aantal("SOLD-AHEAD", "GAZ"), 1);
    EXPECT_EQ(bikes("SOLD-AHEAD", "GAZ"), QStringList({"1 ~ 12-03-2026 599.95 N"}));
    EXPECT_EQ(lineValue(1, "Geleverd").toInt(), 2);
    EXPECT_EQ(lineValue(1, "Open").toString(), "Nee");

    // Stock goes from 2 to 4, and the new bikes get 8 and 9, following 7. Of 3 ordered 1 is left,
    // so Open stays "Ja".
    book(*form, 2, "2"); // less than ordered: the rest stays to come
    EXPECT_EQ(aantal("GAPS", "GAZ"), 4);
    EXPECT_EQ(bikeNumbers("GAPS", "GAZ"), QList<int>({3, 7, 8, 9}));
    EXPECT_EQ(lineValue(2, "Open").toString(), "Ja");

    // Stock goes from 0 to 3 and Geleverd to 3 with 2 ordered: the delivered number isn't cut off
    // at the ordered one. The article is MORE/BAT although the line says more/bat.
    book(*form, 3, "3"); // more than ordered closes the line with more delivered
    EXPECT_EQ(aantal("MORE", "BAT"), 3);
    EXPECT_EQ(bikeNumbers("MORE", "BAT"), QList<int>({1, 2, 3}));
    EXPECT_EQ(lineValue(3, "Geleverd").toInt(), 3);
    EXPECT_EQ(lineValue(3, "Open").toString(), "Nee");

    EXPECT_EQ(list(*form), QStringList({"2611 GAZ GAPS 3 2 1"}));
}

TEST_F(DeliveriesTest, AnythingThatCannotBeBookedBooksNothing)
{
    addArticle("A1", "GAZ", 1);
    addBike("A1", "GAZ", 1);
    addLine(1, "A1", "GAZ", 2, 0);
    addLine(2, "GONE", "GAZ", 2, 0); // its article was deleted
    auto form = openDeliveries();
    // One faulty value per row, the others being valid, so a refusal can be put down to that
    // value. Zero and a negative number book nothing without a message. The last row has valid
    // input but an article that doesn't exist.
    const struct {
        int nummer;
        const char *nuGeleverd, *datum, *prijs;
        const char *message; // nullptr: none
    } cases[] = {
        {1, "0", "12-03-2026", "599,95", nullptr},
        {1, "-1", "12-03-2026", "599,95", nullptr},
        {1, "", "12-03-2026", "599,95", "Eerst aantal invullen !"},
        {1, "1,5", "12-03-2026", "599,95", "'1,5' is geen geldig geheel getal."},
        {1, "2", "31-02-2026", "599,95", "'31-02-2026' is geen geldige datum."},
        {1, "2", "12-03-2026", "-", "'-' is geen geldig bedrag."},
        {2, "2", "12-03-2026", "599,95", "Let op : voorraad niet bijgewerkt, artikel niet meer aanwezig"},
    };
    // The rows share one database and one form. The checks after each pass therefore also prove
    // that the next row starts from unchanged data.
    for (const auto &c : cases) {
        PromptRecorder prompts;
        if (c.message)
            prompts.expect(Kind::Error, c.message);
        book(*form, c.nummer, c.nuGeleverd, c.datum, c.prijs);
        EXPECT_EQ(aantal("A1", "GAZ"), 1) << c.nuGeleverd;
        EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1})) << c.nuGeleverd;
        EXPECT_EQ(lines(), QStringList({"1 A1 GAZ 2 2610 0 Ja", "2 GONE GAZ 2 2610 0 Ja"})) << c.nuGeleverd;
    }
}

TEST_F(DeliveriesTest, AFailureAfterTheStockStepLeavesStockBikesAndLineAsTheyWere)
{
    addArticle("A1", "GAZ", 1);
    addBike("A1", "GAZ", 1);
    addLine(1, "A1", "GAZ", 2, 0);
    auto form = openDeliveries();
    // Breaks the booking off at two points: once when a bike row is inserted and once when the
    // order line is updated. Stock must be back at 1 in both cases, so the steps have to be undone
    // as a whole.
    for (const char *failing : {"INSERT INTO \"SPECIFIC\"", "UPDATE \"BESTEL\""}) {
        // The observer is given the text of a statement and throws when it begins with the chosen
        // words. Other statements pass, so the dialog can open and the booking can get as far as
        // the chosen step.
        db().setStatementObserver([failing](const QString &sql, const QVariantList &) {
            if (sql.startsWith(QLatin1String(failing)))
                throw DatabaseError("Schijf vol");
        });
        PromptRecorder prompts;
        prompts.expect(Kind::Error, "Schijf vol");
        book(*form, 1, "2");
        // Removed before the checks, so that reading the tables and the cleaning up after the test
        // don't go through it.
        db().setStatementObserver({});
        EXPECT_EQ(aantal("A1", "GAZ"), 1) << failing;
        EXPECT_EQ(bikeNumbers("A1", "GAZ"), QList<int>({1})) << failing;
        EXPECT_EQ(lines(), QStringList({"1 A1 GAZ 2 2610 0 Ja"})) << failing;
    }
}

TEST_F(DeliveriesTest, SortedByArticleNumberAnArticlesLinesFollowEachOtherByWeek)
{
    addLine(1, "B1", "GAZ", 1, 0, 2620);
    addLine(2, "A1", "GAZ", 1, 0, 2630);
    addLine(3, "B1", "GAZ", 1, 0, 2605);
    addLine(4, "A1", "BAT", 1, 0, 2610);
    addLine(5, "A1", "GAZ", 1, 0, 2615);
    // A closed line. Its week 2601 is the earliest, so it would come first if closed lines were
    // listed.
    addLine(6, "A1", "GAZ", 1, 1, 2601, "Nee");
    auto form = openDeliveries();
    // The list opens in week order, whatever the supplier or article.
    EXPECT_EQ(list(*form), QStringList({"2605 GAZ B1 1 0 1", "2610 BAT A1 1 0 1", "2615 GAZ A1 1 0 1",
                                        "2620 GAZ B1 1 0 1", "2630 GAZ A1 1 0 1"}));
    // Now the article number leads and the week decides within it: A1 with 2610, 2615 and 2630,
    // then B1 with 2605 and 2620.
    click(*form, "ArtikelnummerRadioButton");
    EXPECT_EQ(list(*form), QStringList({"2610 BAT A1 1 0 1", "2615 GAZ A1 1 0 1", "2630 GAZ A1 1 0 1",
                                        "2605 GAZ B1 1 0 1", "2620 GAZ B1 1 0 1"}));
    EXPECT_EQ(form->LeveringenDBGrid->model()->headerData(5, Qt::Horizontal).toString(), "Nog lev.");
}

TEST_F(DeliveriesTest, WeeksShowFourDigitsAndChangingOrDeletingALineRebuildsTheList)
{
    // Week 512 is stored as a number without its leading zero. It has to be shown as 0512, both in
    // the grid and in the dialogs.
    addLine(1, "A1", "GAZ", 3, 1, 512);
    addLine(2, "B1", "GAZ", 1, 0, 2620);
    auto form = openDeliveries();
    EXPECT_EQ(list(*form), QStringList({"0512 GAZ A1 3 1 2", "2620 GAZ B1 1 0 1"}));
    chooseLine(*form, 1);
    ModalFormScript forms;
    forms.on<TNaarVoorraadForm>([](TNaarVoorraadForm &dialog) {
        EXPECT_EQ(text(dialog, "LeverweekEdit"), "0512");
        click(dialog, "AnnulerenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "BoekenBitBtn");
    // The line is chosen again after the cancelled booking, so the next step doesn't rely on which
    // row is current by then.
    chooseLine(*form, 1);
    // Changes the order from 3 to 2 pieces and the week from 0512 to 2625. With 1 already
    // delivered, 1 is still to come, and the line moves below that of week 2620.
    forms.on<TWijzigenBestellingForm>([](TWijzigenBestellingForm &dialog) {
        EXPECT_EQ(text(dialog, "LeverweekEdit"), "0512");
        type(dialog, "AantalEdit", "2");
        type(dialog, "LeverweekEdit", "2625");
        click(dialog, "BoekenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "WijzigenBitBtn");
    EXPECT_EQ(list(*form), QStringList({"2620 GAZ B1 1 0 1", "2625 GAZ A1 2 1 1"}));

    // The same question comes twice, so the answers are laid down in order: No for the button, Yes
    // for the Delete key.
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt u deze bestelling verwijderen ?", Prompts::Answer::No);
    prompts.expect(Kind::YesNo, "Wilt u deze bestelling verwijderen ?", Prompts::Answer::Yes);
    chooseLine(*form, 2);
    click(*form, "VerwijderenBitBtn");
    // After the answer No both lines are still there.
    EXPECT_EQ(count("BESTEL"), 2);
    chooseLine(*form, 2);
    pressKey(*form, "LeveringenDBGrid", Qt::Key_Delete);
    EXPECT_EQ(lines(), QStringList({"1 A1 GAZ 2 2625 1 Ja"}));
    EXPECT_EQ(list(*form), QStringList({"2625 GAZ A1 2 1 1"}));
    // Focus returns to the grid after the deletion, so the user can go on with the keyboard.
    EXPECT_EQ(focusedName(), "LeveringenDBGrid");
}

TEST_F(DeliveriesTest, TheDemoShopHasAdviceAndLinesToDeliverOneOfThemInPart)
{
    fillTwoWheelerDemo(db());
    fillPurchasingDemo(db());
    fillPurchasingDemo(db()); // a second run adds nothing
    EXPECT_GE(PurchaseOrders::buildAdvice(db(), std::nullopt), 1);
    auto form = openDeliveries();
    // The still-to-come column follows from the two before it: 4-1=3, 3-1=2 and 2-0=2. Had the
    // second run added lines, they would show up here.
    EXPECT_EQ(list(*form), QStringList({"2638 GAZ GZ-MISS-GRACE 4 1 3", "2640 BAT BT-MAMBO-N7 3 1 2",
                                        "2642 GAZ GZ-MISS-GRACE 2 0 2"}));
}

// The list lives in the connection: one replaced after the server was lost (here a session its
// administrator ended, met by another window first) is made again from the tables before a
// booking, and the user told to choose again.
TEST_F(DeliveriesTest, AListLostWithTheConnectionIsMadeAgainBeforeABooking)
{
    // Ending a session needs a server of the test's own. Where none can be had, the test stops
    // here without checking anything.
    const auto server = OwnPostgresServer::make();
    if (!server)
        return;
    delete RovenaDataModule;
    // The global data module is replaced by one on that server. Its tables must be created before
    // the first article can be added.
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(server->settings()));
    RovenaDataModule->CreateMissingTables();
    addArticle("GAPS", "GAZ", 2);
    addLine(2, "GAPS", "GAZ", 3, 0, 2611);
    auto form = openDeliveries();
    const QStringList shown = list(*form);
    ASSERT_EQ(shown.size(), 1);
    // The generation tells one connection from the next. It is noted before the session is ended,
    // so that the replacement can be proved below.
    const quint64 before = db().connectionGeneration();
    server->terminate(db());
    // The first statement after the session was ended may meet the loss, and this exception is
    // expected. The statement after it must succeed, on the new connection.
    try {
        db().selectValue("SELECT 1");
    } catch (const ConnectionLost &) {
    }
    db().selectValue("SELECT 1");
    ASSERT_GT(db().connectionGeneration(), before);
    {
        // An answer is ready in case the booking dialog does appear, so a failure ends in the
        // count below and not in a dialog that waits.
        ModalFormScript forms;
        forms.answer<TNaarVoorraadForm>(QDialog::Rejected);
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "De verbinding met de databaseserver was verbroken; de lijst wordt "
                                          "opnieuw gemaakt. Kies de regel opnieuw.");
        click(*form, "BoekenBitBtn");
        EXPECT_EQ(forms.timesShown<TNaarVoorraadForm>(), 0);
    }
    // The list is rebuilt with the same content, and a booking now works as usual: stock goes from
    // 2 to 3.
    EXPECT_EQ(list(*form), shown);
    book(*form, 2, "1");
    EXPECT_EQ(aantal("GAPS", "GAZ"), 3);
}
