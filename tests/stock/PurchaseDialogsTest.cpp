/*
 * Drives the purchasing dialogs as a user would: typing in named edits, clicking buttons and
 * reading the BESTEL table back as text. The article form opens either the order entry dialog or
 * the list of open lines, while the refusal and change tests create their dialog directly. A modal
 * dialog runs inside the click that opens it, so its script must be registered before that click.
 * Expected prompts are likewise announced first. Several tests build on the rows their earlier
 * steps left behind, so the order of steps matters.
 */
#include "PurchasingFixture.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "stock/InBest.h"
#include "stock/InvBest.h"
#include "stock/OndTwee.h"
#include "stock/PurchaseOrders.h"
#include "stock/WijBest.h"

#include <QAbstractItemModel>
#include <QPushButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class PurchaseDialogsTest : public PurchasingFixture
{
protected:
    // Typing the two search keys is what selects the article. A number that does not exist leaves
    // the form on the article it already held, so a returned form is no proof that the article was
    // found.
    ModalForms::Holder<TOnderhoudVoorraadTweewielersForm> articleForm(const QString &levKey, const QString &artikelNr)
    {
        auto form = ModalForms::create<TOnderhoudVoorraadTweewielersForm>();
        activate(*form);
        type(*form, "ZoekEditLev", levKey);
        type(*form, "ZoekEditArt", artikelNr);
        return form;
    }
    // "Bestellen" on the article form with this quantity and week.
    void order(TOnderhoudVoorraadTweewielersForm &form, const QString &aantal, const QString &week)
    {
        // The click below returns only after the dialog has closed, so the script has to stand
        // ready before it.
        ModalFormScript forms;
        forms.on<TInvoerenBestellingForm>([&](TInvoerenBestellingForm &dialog) {
            type(dialog, "AantalEdit", aantal);
            type(dialog, "LeverweekEdit", week);
            click(dialog, "BestellenBitBtn");
            return QDialog::Rejected;
        });
        click(form, "BestellenBitBtn");
        // Without this count a click that opened nothing would pass here, and the failure would
        // only show up later in the order lines.
        EXPECT_EQ(forms.timesShown<TInvoerenBestellingForm>(), 1);
    }
};

} // namespace

TEST_F(PurchaseDialogsTest, TheProposedWeekIsTheIsoYearAndWeek)
{
    const struct {
        QDate day;
        int week;
    } cases[] = {
        {QDate(2026, 1, 14), 2603}, // week 3: the year's two digits and "03"
        {QDate(2025, 12, 29), 2601}, // already week 1 of 2026
        {QDate(2027, 1, 1), 2653},   // still week 53 of 2026
        {QDate(2026, 6, 15), 2625},
    };
    // The number is the ISO year's last two digits times 100 plus the week. The year has to be the
    // one the week belongs to: 1 January 2027 gives 26 * 100 + 53 = 2653, where the calendar year
    // would give 2753.
    for (const auto &c : cases)
        EXPECT_EQ(PurchaseOrders::proposedWeek(c.day), c.week) << c.day.toString().toStdString();
    // A week kept as a number loses its leading zero, so 512, week 12 of year 05, is padded to
    // four digits.
    EXPECT_EQ(PurchaseOrders::weekText(512), "0512");
    EXPECT_EQ(PurchaseOrders::weekText(2603), "2603");
}

TEST_F(PurchaseDialogsTest, BestellenEntersALineWithTheArticlesKeyAndPricesOfTheMoment)
{
    addArticle("GZ-A1", "GAZ", 0);
    auto form = articleForm("GAZ", "gz-a1"); // found ignoring case
    // No line is open for this article yet. The same button must turn red once one has been
    // ordered.
    EXPECT_EQ(form->InBestellingBitBtn->styleSheet(), "");

    ModalFormScript forms;
    forms.on<TInvoerenBestellingForm>([](TInvoerenBestellingForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Invoeren bestelling");
        EXPECT_EQ(text(dialog, "AantalEdit"), "1");
        // The proposal depends on today's date, so it is compared with the function whose fixed
        // cases are tested above. A fixed week is then typed over it to keep the stored line
        // predictable.
        EXPECT_EQ(text(dialog, "LeverweekEdit"), QString::number(PurchaseOrders::proposedWeek(QDate::currentDate())));
        type(dialog, "LeverweekEdit", "2612");
        click(dialog, "BestellenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "BestellenBitBtn");
    // The first line of an empty BESTEL gets 1, under the key as the article stores it.
    EXPECT_EQ(lines(), QStringList({"1 GZ-A1 GAZ 1 2612 0 Ja"}));
    // The line carries its own copy of the article's group, supplier number and prices, which is
    // what lets it keep 612.5 when the article changes later.
    EXPECT_EQ(rowText(db().select("SELECT \"GroepNr\", \"LeverancierNr\", \"Hoofdgroep\", \"Inkoopprys\", "
                                  "\"Verkoopprys\" FROM \"BESTEL\"")
                          .value(0)),
              "1 1 1 612.5 999");
    EXPECT_EQ(lineValue(1, "Datum").toDate(), QDate::currentDate());
    // The form that was already open shows the new state; it is not reopened in between.
    EXPECT_EQ(form->InBestellingBitBtn->styleSheet(), "color: red");

    // A later price change leaves the line as ordered; the next line takes the new price.
    db().exec("UPDATE \"2WIELERS\" SET \"Inkoopprys\" = 640 WHERE \"ArtikelNr\" = 'GZ-A1'");
    // The form is still the one opened before the price change. A line at 640 therefore shows that
    // the price is read when ordering and not taken from what the form loaded.
    order(*form, "3", "2614");
    EXPECT_EQ(lines(), QStringList({"1 GZ-A1 GAZ 1 2612 0 Ja", "2 GZ-A1 GAZ 3 2614 0 Ja"}));
    EXPECT_EQ(lineValue(1, "Inkoopprys").toDouble(), 612.5);
    EXPECT_EQ(lineValue(2, "Inkoopprys").toDouble(), 640.0);
}

TEST_F(PurchaseDialogsTest, BestellenWithoutTheArticleNamedOpensNothing)
{
    addArticle("GZ-A1", "GAZ", 0);
    auto form = articleForm("GAZ", "GZ-A9"); // no such article: the form still holds GZ-A1
    ModalFormScript forms;
    PromptRecorder prompts;
    // One expectation for each of the two clicks below, since both buttons refuse with the same
    // message.
    prompts.expect(Kind::Information, "Geen juist artikel geselecteerd !");
    prompts.expect(Kind::Information, "Geen juist artikel geselecteerd !");
    click(*form, "BestellenBitBtn");
    click(*form, "InBestellingBitBtn");
    EXPECT_EQ(forms.timesShown<TInvoerenBestellingForm>() + forms.timesShown<TInBestellingForm>(), 0);
    EXPECT_EQ(count("BESTEL"), 0);
}

TEST_F(PurchaseDialogsTest, AQuantityBelowOneOrAValueThatIsNoWholeNumberIsRefused)
{
    addArticle("GZ-A1", "GAZ", 0);
    auto dialog = ModalForms::create<TInvoerenBestellingForm>(QStringLiteral("GAZ"), QStringLiteral("GZ-A1"));
    activate(*dialog);
    const struct {
        const char *aantal, *week, *message, *focus;
    } cases[] = {
        {"0", "2612", "Aantal moet minimaal 1 zijn !", "AantalEdit"},
        {"-1", "2612", "Aantal moet minimaal 1 zijn !", "AantalEdit"},
        {"", "2612", "Eerst aantal invullen !", "AantalEdit"},
        {"1.5", "2612", "'1,5' is geen geldig geheel getal.", "AantalEdit"}, // the point became a comma
        {"2", "26,1", "'26,1' is geen geldig geheel getal.", "LeverweekEdit"},
        {"2", "", "Eerst leverweek invullen !", "LeverweekEdit"},
    };
    // All six cases use the same dialog, so a refusal must leave it open and fit for another try.
    // Both edits are typed anew each round, which keeps a bad value from leaking into the next
    // case.
    for (const auto &c : cases) {
        PromptRecorder prompts;
        prompts.expect(Kind::Error, c.message);
        type(*dialog, "AantalEdit", c.aantal);
        type(*dialog, "LeverweekEdit", c.week);
        click(*dialog, "BestellenBitBtn");
        // The focus goes to the edit that caused the refusal, so the week cases must end in
        // LeverweekEdit although the quantity was valid.
        EXPECT_EQ(focusedName(), c.focus) << c.message;
        EXPECT_TRUE(dialog->isVisible()) << c.message;
    }
    EXPECT_EQ(count("BESTEL"), 0);
}

TEST_F(PurchaseDialogsTest, InBestellingListsTheOpenLinesOfTheExactKey)
{
    addArticle("A1", "GAZ", 0);
    addLine(1, "A1", "GAZ", 2, 0, 512);
    addLine(2, "A1", "GAZ", 2, 2, 2608, "Nee");
    addLine(3, "a1", "GAZ", 1, 0, 2611);
    addLine(4, "A2", "GAZ", 1, 0, 2612);
    addLine(5, "A1", "GAZ", 4, 1, 2614);
    auto form = articleForm("GAZ", "A1");
    ModalFormScript forms;
    forms.on<TInBestellingForm>([](TInBestellingForm &dialog) {
        const QAbstractItemModel *model = dialog.BestelDBGrid->model();
        EXPECT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Week");
        EXPECT_EQ(model->index(0, 0).data().toString(), "0512"); // four digits, as everywhere
        EXPECT_EQ(model->index(1, 0).data().toInt(), 2614);
        EXPECT_EQ(model->index(1, 2).data().toInt(), 1);
        click(dialog, "OkBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "InBestellingBitBtn");
    EXPECT_EQ(forms.timesShown<TInBestellingForm>(), 1);
}

TEST_F(PurchaseDialogsTest, WijzigenShowsTheWeekWithFourDigitsAndReopensOrClosesTheLine)
{
    addLine(1, "A1", "GAZ", 3, 2, 512);
    const struct {
        const char *shownWeek, *aantal, *expected;
    } cases[] = {
        {"0512", "2", "1 A1 GAZ 2 2615 2 Nee"}, // all delivered now
        {"2615", "4", "1 A1 GAZ 4 2615 2 Ja"},  // two more to come
    };
    // The second case starts from what the first one wrote, hence its shown week of 2615. With 2
    // delivered, a quantity of 2 leaves nothing to come and closes the line, while 4 leaves 2 and
    // opens it again.
    for (const auto &c : cases) {
        auto dialog = ModalForms::create<TWijzigenBestellingForm>(1);
        activate(*dialog);
        EXPECT_EQ(text(*dialog, "LeverweekEdit"), c.shownWeek);
        {
            // The recorder lives only for the refused zero. The dialog stays open after it, and
            // the valid values are then typed into that same dialog.
            PromptRecorder prompts;
            prompts.expect(Kind::Error, "Aantal moet minimaal 1 zijn !");
            type(*dialog, "AantalEdit", "0");
            click(*dialog, "BoekenBitBtn");
        }
        type(*dialog, "AantalEdit", c.aantal);
        type(*dialog, "LeverweekEdit", "2615");
        click(*dialog, "BoekenBitBtn");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(lines(), QStringList({c.expected}));
    }

    // A line that is gone is not written again.
    auto gone = ModalForms::create<TWijzigenBestellingForm>(7);
    activate(*gone);
    type(*gone, "AantalEdit", "2");
    type(*gone, "LeverweekEdit", "2615");
    click(*gone, "BoekenBitBtn");
    EXPECT_EQ(count("BESTEL"), 1);
}
