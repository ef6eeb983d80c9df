/*
 * Works through the counting forms and the overview forms of both kinds of article as a user
 * would. In a counting form an article is looked up, Wijzigen opens the count, and Opslaan or
 * Annuleren ends it; the overview then sets counts beside stock and, for parts, can correct the
 * stock. The tests put articles in the database first, because a form shows the first one as soon
 * as it opens. Afterwards they compare the widgets, the printed lines and the tables. Refusals and
 * failures must leave stock and counts alone.
 */
#include "stock/Stocktaking.h"
#include "stock/VoOndOpn.h"
#include "stock/VoOndOv.h"
#include "stock/VoTweOpn.h"
#include "stock/VoTweOv.h"
#include "stock/ZknArtOm.h"

#include "StocktakingFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

class StocktakingTest : public StocktakingFixture
{
protected:
    // One full count, from finding the article to saving. It is a template because the two
    // counting forms are different classes with the same widget names. Wijzigen must be clicked
    // before the count is typed, since the panel with the count is disabled until then.
    template <class Form>
    static void countArticle(Form &form, const QString &levKey, const QString &code, const QString &n)
    {
        type(form, "ZoekEditLev", levKey);
        type(form, "ZoekEditArt", code);
        click(form, "WijzigenBitBtn");
        type(form, "WerkelijkEdit", n);
        click(form, "OpslaanBitBtn");
    }
};

} // namespace

TEST_F(StocktakingTest, TwoWheelerOverviewListsCountStockAndDifferenceAndChangesNothing)
{
    // The six articles cover the ways count and stock can relate: counted short, not counted, zero
    // and not counted, zero and counted as zero, negative stock, and more counted than in stock.
    // Their stock adds up to 5 + 2 + 0 + 0 - 1 + 1 = 7, which is checked at the end.
    addBikeArticle("A1", "GAZ", 5);
    addBikeArticle("A2", "GAZ", 2);
    addBikeArticle("A3", "GAZ", 0);
    addBikeArticle("A4", "GAZ", 0);
    addBikeArticle("A5", "GAZ", -1);
    addBikeArticle("A6", "GAZ", 1);
    db().exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\") VALUES ('A1', "
              "'GAZ', 1, 'FR1')");
    {
        auto form = ModalForms::create<TVoorraadTweewielersOpnemenForm>();
        activate(*form);
        // Typed in lower case, but saved under the article's own key: the counts at the end show
        // GAZ/A1.
        countArticle(*form, "gaz", "a1", "3");
        EXPECT_EQ(text(*form, "TypeDBEdit"), "Orange");
        EXPECT_EQ(form->SpecificDBGrid->model()->rowCount(), 1);
        countArticle(*form, "GAZ", "A4", "0");
        countArticle(*form, "GAZ", "A5", "1");
    }
    addCount("2WielVO", "a6", "gaz", 4); // stored in another case: still the article's count
    const QStringList before = counts("2WielVO");

    auto overview = ModalForms::create<TVoorraadTweewielersOverzichtForm>();
    activate(*overview);
    EXPECT_EQ(text(*overview, "UitvoerComboBox"), "Beeldscherm");
    for (int run = 0; run < 2; ++run) { // the list is made afresh each time
        click(*overview, "DoorgaanBitBtn");
        // A3 and A4 are left out because count and stock are both 0. A2 was not counted and is
        // listed with 0. With negative stock the difference grows: 1 - (-1) = 2 for A5.
        EXPECT_EQ(printedLines(*overview),
                  QStringList({"GAZ A1 3 5 -2", "GAZ A2 0 2 -2", "GAZ A5 1 -1 2", "GAZ A6 4 1 3"}));
    }
    const ReportLines printed(*overview->previewForm()->QRPreview1->document());
    EXPECT_EQ(printed.text("OptiesQRLabel"), "Opties: Afdrukken / Niet aanpassen");
    EXPECT_TRUE(printed.dump().contains("Voorraad opname overzicht tweewielers"));
    EXPECT_EQ(counts("2WielVO"), before);
    EXPECT_EQ(db().selectValue("SELECT SUM(\"Aantal\") FROM \"2WIELERS\"").toInt(), 7);
    // The overview treats a6 as A6 but leaves the stored key in its own case.
    EXPECT_EQ(counts("2WielVO"), QStringList({"GAZ/A1=3", "GAZ/A4=0", "GAZ/A5=1", "gaz/a6=4"}));
}

TEST_F(StocktakingTest, CountingKeepsOneRowPerArticleWithItsLatestCount)
{
    addArticle("P1", "GAZ", "Fietsbel", "871001", 10, 201);
    addArticle("P2", "GAZ", "Bandenlichter", "871002", 4);
    addCount("ARTVO", "p2", "gaz", 6);
    auto form = ModalForms::create<TVoorraadOnderdelenOpnemenForm>();
    activate(*form);
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    EXPECT_FALSE(form->OpslaanBitBtn->isEnabled());
    // Nothing can be typed or saved until Wijzigen has been clicked.
    EXPECT_FALSE(form->WerkelijkPanel->isEnabled());

    type(*form, "ZoekEditLev", "GAZ");
    type(*form, "ZoekEditArt", "p1");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Fietsbel");
    EXPECT_EQ(text(*form, "SubGroepEdit"), "Buitenbanden");
    // Without a count the field is empty, not 0, so an article that was never counted can be told
    // from one that was counted as zero.
    EXPECT_EQ(text(*form, "WerkelijkEdit"), "");
    click(*form, "WijzigenBitBtn");
    EXPECT_TRUE(form->counting());
    EXPECT_EQ(focusedName(), "WerkelijkEdit");
    // The search fields and the close button are locked while counting, so the count cannot end up
    // with another article and the form cannot close over it.
    EXPECT_FALSE(form->ZoekPanel->isEnabled());
    EXPECT_FALSE(form->AfsluitenBitBtn->isEnabled());
    type(*form, "WerkelijkEdit", "7");
    click(*form, "OpslaanBitBtn");
    EXPECT_FALSE(form->counting());
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    // Counts P1 a second time: 9 takes the place of 7 instead of adding a second row.
    countArticle(*form, "GAZ", "P1", "9");
    // A count stored in another case shows and is the one counted again.
    type(*form, "ZoekEditArt", "P2");
    EXPECT_EQ(text(*form, "WerkelijkEdit"), "6");
    // Saving an empty field stores 0. The row keeps its lower-case key, so it was updated and not
    // inserted anew.
    countArticle(*form, "GAZ", "P2", "");
    EXPECT_EQ(counts("ARTVO"), QStringList({"GAZ/P1=9", "gaz/p2=0"}));
    // A new count takes description, barcode and subgroup over from the article. In SQL, joining
    // with a null gives null, so one missing value would empty the whole text and fail the
    // comparison.
    EXPECT_EQ(
        db().selectValue("SELECT \"Omschryving\" || '|' || \"Barcode\" || '|' || \"SubGroep\" FROM \"ARTVO\" "
                         "WHERE \"Code\" = 'P1'")
            .toString(),
        "Fietsbel|871001|201");

    // Cancelling leaves the count as it was.
    type(*form, "ZoekEditArt", "P1");
    click(*form, "WijzigenBitBtn");
    type(*form, "WerkelijkEdit", "5");
    click(*form, "AnnulerenBitBtn");
    EXPECT_EQ(text(*form, "WerkelijkEdit"), "9");
    EXPECT_EQ(counts("ARTVO"), QStringList({"GAZ/P1=9", "gaz/p2=0"}));
}

TEST_F(StocktakingTest, TheSpinButtonStepsTheCountAndABadCountWritesNothing)
{
    addArticle("P1", "GAZ", "Fietsbel", QString(), 10);
    auto form = ModalForms::create<TVoorraadOnderdelenOpnemenForm>();
    activate(*form);
    type(*form, "ZoekEditLev", "GAZ");
    type(*form, "ZoekEditArt", "P1");
    click(*form, "WijzigenBitBtn");
    // Three digits allow 0 to 999, the same range the spin buttons keep to below.
    EXPECT_EQ(form->WerkelijkEdit->maxLength(), 3);
    // Each row gives the typed text, the button and the text expected after it. An empty field
    // steps as if it were 0, so up gives 1. At the ends the value stays put: 0 down remains 0, and
    // 999 up remains 999.
    for (const auto &[typed, button, shown] :
         {std::tuple{"127", "WerkelijkSpinButtonUp", "128"},
          std::tuple{"150", "WerkelijkSpinButtonUp", "151"}, std::tuple{"", "WerkelijkSpinButtonUp", "1"},
          std::tuple{"5", "WerkelijkSpinButtonDown", "4"}, std::tuple{"0", "WerkelijkSpinButtonDown", "0"},
          std::tuple{"999", "WerkelijkSpinButtonUp", "999"}}) {
        type(*form, "WerkelijkEdit", typed);
        click(*form, button);
        EXPECT_EQ(text(*form, "WerkelijkEdit"), shown) << typed << " " << button;
    }
    // Pasted text that is no whole number.
    form->WerkelijkEdit->setText("1,5");
    {
        PromptRecorder prompts;
        // Registered twice, once for the spin button and once for saving; both have to refuse the
        // text.
        prompts.expect(Kind::Error, "geen geheel getal");
        prompts.expect(Kind::Error, "geen geheel getal");
        click(*form, "WerkelijkSpinButtonUp");
        click(*form, "OpslaanBitBtn");
    }
    // After the refusal the form is still counting, so the user can correct the number without
    // choosing the article again.
    EXPECT_TRUE(form->counting());
    EXPECT_TRUE(counts("ARTVO").isEmpty());

    click(*form, "AnnulerenBitBtn");
    // There is no P9, so Wijzigen has no article to count. It refuses, does not start counting and
    // sends the focus back to the search.
    type(*form, "ZoekEditArt", "P9");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Geen juist artikel geselecteerd !");
    click(*form, "WijzigenBitBtn");
    EXPECT_FALSE(form->counting());
    EXPECT_EQ(focusedName(), "ZoekEditLev");
}

TEST_F(StocktakingTest, PartsCorrectionSetsEveryStockToItsCountAndEmptiesTheCounts)
{
    // P1 is counted short, P2 not at all, P3 has no stock and no count, and P4 is counted higher
    // under a lower-case key.
    addArticle("P1", "GAZ", "Fietsbel", QString(), 10);
    addArticle("P2", "GAZ", "Bandenlichter", QString(), 4);
    addArticle("P3", "GAZ", "Ventiel", QString(), 0);
    addArticle("P4", "GAZ", "Lamp", QString(), 2);
    addCount("ARTVO", "P1", "GAZ", 7);
    addCount("ARTVO", "p4", "gaz", 3);
    auto overview = ModalForms::create<TVoorraadOnderdelenOverzichtForm>();
    activate(*overview);
    EXPECT_FALSE(overview->AanpassenCheckBox->isChecked());
    {
        // Without the option, and with No to the question, nothing changes.
        click(*overview, "DoorgaanBitBtn");
        setChecked(*overview, "AanpassenCheckBox", true);
        PromptRecorder prompts;
        // With the option on the question comes, and No must leave the tables just as untouched as
        // the run without the option.
        prompts.expect(Kind::YesNo, "Voorraad onderdelen aanpassen ??", Prompts::Answer::No);
        click(*overview, "DoorgaanBitBtn");
    }
    EXPECT_EQ(stock(), QStringList({"P1=10", "P2=4", "P3=0", "P4=2"}));
    EXPECT_EQ(counts("ARTVO"), QStringList({"GAZ/P1=7", "gaz/p4=3"}));

    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Voorraad onderdelen aanpassen ??", Prompts::Answer::Yes);
    prompts.expect(Kind::Information, "Voorraad onderdelen is aangepast");
    click(*overview, "DoorgaanBitBtn");
    // P3 is not printed, having 0 counted and 0 in stock.
    EXPECT_EQ(printedLines(*overview), QStringList({"GAZ P1 7 10 -3", "GAZ P2 0 4 -4", "GAZ P4 3 2 1"}));
    EXPECT_EQ(ReportLines(*overview->previewForm()->QRPreview1->document()).text("OptiesQRLabel"),
              "Opties: Afdrukken en aanpassen");
    // P2 was never counted and still goes from 4 to 0: the correction takes a missing count as
    // nothing found. Anyone who corrects after counting only part of the shop clears the stock of
    // the rest.
    EXPECT_EQ(stock(), QStringList({"P1=7", "P2=0", "P3=0", "P4=3"}));
    EXPECT_TRUE(counts("ARTVO").isEmpty());
    EXPECT_EQ(count("VoMut"), 3); // one per changed stock: P1, P2 and P4
}

TEST_F(StocktakingTest, AFailingCorrectionLeavesEveryStockAndCountAsItWas)
{
    addArticle("P1", "GAZ", "Fietsbel", QString(), 10);
    addArticle("P2", "GAZ", "Bandenlichter", QString(), 4);
    addArticle("P3", "GAZ", "Ventiel", QString(), 1);
    addCount("ARTVO", "P1", "GAZ", 7);
    addCount("ARTVO", "P3", "GAZ", 2);
    // The lock is on P2, while P1 would go from 10 to 7 and P3 from 1 to 2. Whatever order the
    // articles are updated in, neither change may remain.
    lockArticle("P2");
    auto overview = ModalForms::create<TVoorraadOnderdelenOverzichtForm>();
    activate(*overview);
    setChecked(*overview, "AanpassenCheckBox", true);
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Voorraad onderdelen aanpassen ??", Prompts::Answer::Yes);
    prompts.expect(Kind::Error, "Voorraad onderdelen is niet aangepast");
    click(*overview, "DoorgaanBitBtn");
    EXPECT_EQ(stock(), QStringList({"P1=10", "P2=4", "P3=1"}));
    EXPECT_EQ(counts("ARTVO"), QStringList({"GAZ/P1=7", "GAZ/P3=2"}));
    // The form must be usable again after the failure, so the user can retry.
    EXPECT_TRUE(overview->DoorgaanBitBtn->isEnabled());
}

TEST_F(StocktakingTest, NoCorrectionIsOfferedWhenTheListDidNotPrint)
{
    // Skipped where a printer exists, because the test depends on printing being refused.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers; the test would print";
    addArticle("P1", "GAZ", "Fietsbel", QString(), 10);
    addCount("ARTVO", "P1", "GAZ", 7);
    auto overview = ModalForms::create<TVoorraadOnderdelenOverzichtForm>();
    activate(*overview);
    // The correction is switched on as well, so only the failed print can hold the question back.
    // Stock may not be changed from a list nobody has on paper.
    choose(*overview, "UitvoerComboBox", "Printer");
    setChecked(*overview, "AanpassenCheckBox", true);
    PromptRecorder prompts; // the question would fail the test
    prompts.expect(Kind::Error, "Er is geen printer beschikbaar.");
    click(*overview, "DoorgaanBitBtn");
    EXPECT_EQ(stock(), QStringList{"P1=10"});
    EXPECT_EQ(counts("ARTVO"), QStringList{"GAZ/P1=7"});
    EXPECT_TRUE(overview->DoorgaanBitBtn->isEnabled());
}

// Each form opens on the first article and shows it as it shows every article reached later.
TEST_F(StocktakingTest, BothFormsOpenShowingTheFirstArticle)
{
    addArticle("K-88", "SPA", "Claxon", QString(), 2);
    addCount("ARTVO", "K-88", "SPA", 5);
    addBikeArticle("A1", "GAZ", 4);
    {
        auto form = ModalForms::create<TVoorraadOnderdelenOpnemenForm>();
        activate(*form);
        // Nothing has been typed yet: the form itself fills in the key of its first article, with
        // the count that belongs to it.
        EXPECT_EQ(text(*form, "ZoekEditLev") + "/" + text(*form, "ZoekEditArt"), "SPA/K-88");
        EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Claxon");
        EXPECT_EQ(text(*form, "VoorraadDBEdit"), "2");
        EXPECT_EQ(text(*form, "WerkelijkEdit"), "5");
    }
    auto form = ModalForms::create<TVoorraadTweewielersOpnemenForm>();
    activate(*form);
    EXPECT_EQ(text(*form, "ZoekEditLev") + "/" + text(*form, "ZoekEditArt"), "GAZ/A1");
    EXPECT_EQ(text(*form, "TypeDBEdit"), "Orange");
    EXPECT_EQ(text(*form, "AantalDBEdit"), "4");
}

TEST_F(StocktakingTest, ALookUpOrTheNavigatorShowsTheArticleAndItsCount)
{
    addArticle("K-88", "SPA", "Claxon", QString(), 2);
    addArticle("P1", "GAZ", "Fietsbel", QString(), 1);
    addCount("ARTVO", "K-88", "SPA", 5);
    auto form = ModalForms::create<TVoorraadOnderdelenOpnemenForm>();
    activate(*form);
    ModalFormScript forms;
    // The handler is set before the click, because the look-up is modal and the click does not
    // return until it has closed.
    forms.on<TZoekenOmschrijvingArtikelenForm>([](TZoekenOmschrijvingArtikelenForm &lookup) {
        EXPECT_EQ(Aanroeper, "Artikelen");
        // The description is "Claxon", so the search has to find it from its beginning and in
        // another case.
        type(lookup, "OmschrijvingZoekveldEdit", "CLAX");
        click(lookup, "SelecterenBitBtn");
        return QDialog::Rejected;
    });
    click(*form, "ZoekenOmschrBitBtn");
    EXPECT_EQ(text(*form, "ZoekEditLev") + "/" + text(*form, "ZoekEditArt"), "SPA/K-88");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Claxon");
    EXPECT_EQ(text(*form, "WerkelijkEdit"), "5");
    EXPECT_EQ(focusedName(), "ZoekEditLev");
    click(*form, "WijzigenBitBtn");
    // Looking up another article is blocked during a count, like the search fields.
    EXPECT_FALSE(form->ZoekenOmschrBitBtn->isEnabled());
    click(*form, "AnnulerenBitBtn");

    // The articles in key order: K-88, then P1.
    form->DBNavigator->nextButton()->click();
    // Stepping on from K-88 reaches P1, so the look-up had moved the form's position and not only
    // its texts. The count of 5 must not stay in the field, as P1 has none.
    EXPECT_EQ(text(*form, "ZoekEditLev") + "/" + text(*form, "ZoekEditArt"), "GAZ/P1");
    EXPECT_EQ(text(*form, "OmschrijvingDBEdit"), "Fietsbel");
    EXPECT_EQ(text(*form, "WerkelijkEdit"), "");
}

TEST_F(StocktakingTest, TheDemoShopCountsAFewArticlesOneOfThemShort)
{
    // Four parts and three bikes are offered, while the expected counts cover three of each, so P4
    // stays uncounted.
    for (const auto &[code, stock] :
         {std::pair{"P1", 4}, std::pair{"P2", 2}, std::pair{"P3", 6}, std::pair{"P4", 1}})
        addArticle(code, "GAZ", "Onderdeel", QString(), stock);
    for (const auto &[code, stock] : {std::pair{"B1", 1}, std::pair{"B2", 3}, std::pair{"B3", 2}})
        addBikeArticle(code, "GAZ", stock);
    fillStocktakingDemo(db());
    fillStocktakingDemo(db()); // once
    // In each table the third article is counted one short, 5 against 6 and 1 against 2, so the
    // demo has a difference to show. The second call must neither add rows nor lower the counts
    // again.
    EXPECT_EQ(counts("ARTVO"), QStringList({"GAZ/P1=4", "GAZ/P2=2", "GAZ/P3=5"}));
    EXPECT_EQ(counts("2WielVO"), QStringList({"GAZ/B1=1", "GAZ/B2=3", "GAZ/B3=1"}));
}

TEST_F(StocktakingTest, AnOverviewWithNothingToPrintShowsNoReport)
{
    // There is an article and there is a count, but both are 0, so no line remains for the report.
    addBikeArticle("A1", "GAZ", 0);
    addCount("2WielVO", "A1", "GAZ", 0);
    auto overview = ModalForms::create<TVoorraadTweewielersOverzichtForm>();
    activate(*overview);
    click(*overview, "DoorgaanBitBtn");
    // Without lines the form opens no preview at all, rather than an empty page.
    EXPECT_EQ(overview->previewForm(), nullptr);
    EXPECT_TRUE(overview->DoorgaanBitBtn->isEnabled());
}
