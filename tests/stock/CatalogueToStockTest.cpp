/*
 * Operates the form that copies marked catalogue rows to stock through its own controls, and then
 * checks both the messages and the stored rows. A test seeds the tables, creates and activates the
 * form, and announces each prompt to the PromptRecorder before the click or focus change that
 * raises it. Copying and marking run on every engine in the list, because they depend on how
 * writes and failures behave there. Input checks, grid editing and the supplier look-up run on
 * SQLite only.
 */
#include "stock/CatVoor.h"
#include "stock/ZknCatTk.h"

#include "CatalogueStockFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// Adds short readers for the grid and for the two tables. The base depends on the template
// parameter, so typed tests reach inherited members through this->.
template <class Engine> class CatalogueToStockTest : public CatalogueStockFixture<Engine>
{
protected:
    // The rows the grid shows, "LevKey/Code", top to bottom.
    static QStringList shown(TCatalogiNaarVoorraadForm &form)
    {
        QStringList keys;
        QAbstractItemModel *model = form.CatalogiDBGrid->model();
        // A model may load its rows in portions, and rowCount() counts only what is loaded.
        // Fetching to the end first keeps a long view from looking shorter than it is.
        while (model->canFetchMore({}))
            model->fetchMore({});
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 0).data().toString() + QLatin1Char('/') +
                        model->index(row, 1).data().toString();
        return keys;
    }
    QVariant art(const QString &code, const QString &levKey, const char *field)
    {
        return this->stored("ARTIKEL", code, levKey, field);
    }
    QVariant cat(const QString &code, const QString &levKey, const char *field)
    {
        return this->stored("Catalogi", code, levKey, field);
    }
};
// Each TYPED_TEST is repeated per engine. The TEST_F tests use the SQLite alias, whose base is a
// concrete type, so they call fixture members without this->.
TYPED_TEST_SUITE(CatalogueToStockTest, Engines, EngineNames);

using CatalogueToStockSqliteTest = CatalogueToStockTest<SqliteEngine>;

// The form comes back to the front, as after a message box or a dialog it showed.
void reactivate(QWidget &form)
{
    // sendEvent() delivers at once, so the form has handled the activation when this returns,
    // without a real change of window.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&form, &activation);
}

} // namespace

// Covers both outcomes of a copy in one run: the article of a marked row is created when it does
// not exist and updated when it does. Group and subgroup apply to new articles only.
TYPED_TEST(CatalogueToStockTest, MarkedRowsBecomeNewArticlesInTheChosenGroupOrRefreshTheirArticle)
{
    const QString fifty = QStringLiteral("Koplamp LED 30 lux met sensor en standlicht, zwart");
    // The exact length matters: the article is expected to hold the first 40 characters, ending in
    // "standli", so the text must be longer than that.
    ASSERT_EQ(fifty.size(), 50);
    // E1 has an article and its catalogue row lacks a sale price and barcode. N1 is new and
    // complete. N2 has a supplier key that is in no supplier row, no prices and a lower-case mark,
    // which must count as marked. U1 and U2 cover "N" and NULL, which must not be copied.
    this->article("E1", "HUL", 4, "8710001", 20, 8);
    this->catalogueRow("E1", "HUL", "Bestaand artikel", 0, 10);
    this->catalogueRow("N1", "HUL", fifty, 15, 10, "8719991");
    this->catalogueRow("N2", "XYZ", "Zonder prijzen", -1, -1, {}, "j");
    this->catalogueRow("U1", "HUL", "Niet gemarkeerd", 5, 2, {}, "N");
    this->catalogueRow("U2", "HUL", "Geen markering", 5, 2, {}, {});

    auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
    activate(*form);
    EXPECT_EQ(form->windowTitle(), "Catalogi naar voorraad onderdelen overbrengen");
    EXPECT_EQ(text(*form, "GroepComboBox"), "Banden");
    EXPECT_EQ(form->GroepComboBox->count(), 2); // the parts groups only
    // Choosing a group refills the subgroup box, so the subgroup has to be chosen after it.
    // "Overig" now means 212, under group 21, and not 201.
    choose(*form, "GroepComboBox", "Verlichting");
    EXPECT_EQ(text(*form, "SubGroepComboBox"), "Koplampen");
    choose(*form, "SubGroepComboBox", "Overig");

    PromptRecorder prompts;
    // Answering No must leave the marks alone. If U1 and U2 were marked after all, the copy below
    // would report 5 instead of 3.
    prompts.expect(Kind::YesNo, "\"Overbrengen\" op \"J\" zetten?", Answer::No);
    click(*form, "AllesSelecterenBitBtn");
    // Coming back to the front may refresh the boxes, but it must not put them back to the first
    // group and subgroup.
    reactivate(*form);
    EXPECT_EQ(text(*form, "GroepComboBox"), "Verlichting");
    EXPECT_EQ(text(*form, "SubGroepComboBox"), "Overig");

    // Three marked rows, one of them an article already.
    prompts.expect(Kind::Information, "3 onderdelen zijn naar het voorraadbestand overgebracht!");
    click(*form, "OverbrengenBitBtn");
    // The question and the result, so no warning about failed rows came with them.
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(form->OverbrengenBitBtn->isEnabled());
    EXPECT_EQ(this->articles(), QStringList({"HUL/E1", "HUL/N1", "XYZ/N2"}));

    // The existing article keeps its sale price and barcode where the catalogue has none.
    EXPECT_EQ(this->art("E1", "HUL", "VerkPrys").toDouble(), 20);
    // The purchase price does come from the catalogue, 10 in place of 8. The margin is taken over
    // the purchase price with the sale price that was kept: (20 - 10) / 10 is 100%. With the old
    // purchase price it would have been 150%.
    EXPECT_EQ(this->art("E1", "HUL", "Inkoopprijs1").toDouble(), 10);
    EXPECT_EQ(this->art("E1", "HUL", "Barcode").toString(), "8710001");
    // The article was seeded without a supplier barcode, so this value was filled from the barcode
    // it kept.
    EXPECT_EQ(this->art("E1", "HUL", "Barcode1").toString(), "8710001");
    EXPECT_EQ(this->art("E1", "HUL", "Marge1").toDouble(), 100);
    // The existing article stays in group 20 although group 21 is chosen on the form, and its
    // stock count is not reset.
    EXPECT_EQ(this->art("E1", "HUL", "Groep").toInt(), 20);
    EXPECT_EQ(this->art("E1", "HUL", "Voorraad").toInt(), 4);

    // The subgroup "Overig" of the chosen group, not the first "Overig" of all.
    const std::pair<const char *, QVariant> created[] = {{"Omschryving", fifty.left(40)},
                                                         {"Groep", 21},
                                                         {"SubGroep", 212},
                                                         {"VerkPrys", 15.0},
                                                         {"Inkoopprijs1", 10.0},
                                                         {"Marge1", 50.0},
                                                         {"Marge2", 0.0},
                                                         {"Marge3", 0.0},
                                                         {"Btw", 1},
                                                         {"Barcode", "8719991"},
                                                         {"Barcode1", "8719991"},
                                                         {"Bestelnr1", "N1"},
                                                         {"Leverancier1", 2},
                                                         {"Voorkeur", 1},
                                                         {"Voorraad", 0},
                                                         {"Minimum", 0},
                                                         {"VoorraadMuteren", 0},
                                                         {"VerkoopTeller1", 0},
                                                         {"VerkoopTeller2", 0}};
    // Compared as text, so that 15.0 and 15 are equal whatever number type the engine returns.
    // Margin 50 is (15 - 10) / 10, and supplier 2 is the exact match on "HUL"; 1 would mean that
    // "HU" was taken.
    for (const auto &[field, value] : created)
        EXPECT_EQ(this->art("N1", "HUL", field).toString(), value.toString()) << field;
    // No supplier of that key, no prices: 0.
    EXPECT_EQ(this->art("N2", "XYZ", "Leverancier1").toInt(), 0);
    EXPECT_EQ(this->art("N2", "XYZ", "VerkPrys").toDouble(), 0);
    // With a purchase price of 0 there is nothing to divide by, and the margin is 0.
    EXPECT_EQ(this->art("N2", "XYZ", "Marge1").toDouble(), 0);

    // Copied rows are "V" and stay marked; the others are untouched.
    for (const char *code : {"E1", "N1"})
        EXPECT_EQ(this->cat(code, "HUL", "Gemuteerd").toString() +
                      this->cat(code, "HUL", "NaarVoorraad").toString(),
                  "VJ")
            << code;
    // The mark keeps the case it was entered in; copying does not rewrite it to "J".
    EXPECT_EQ(this->cat("N2", "XYZ", "NaarVoorraad").toString(), "j");
    EXPECT_EQ(this->cat("U1", "HUL", "Gemuteerd").toString(), "N");
}

// Copying sets Gemuteerd to "V", which takes the row out of the view "Nieuwe" while the copy is
// still going through it. A loop that steps on after a row has dropped out would pass over the one
// that moved into its place.
TYPED_TEST(CatalogueToStockTest, InTheViewNieuweEveryMarkedRowIsMetOnceAndAFailedRowKeepsItsMarks)
{
    for (const auto &[code, omschrijving] :
         {std::pair{"A1", "Alfa"}, std::pair{"B1", "Beta"}, std::pair{"D1", "Delta"},
          std::pair{"E1", "Epsilon"}, std::pair{"G1", "Gamma"}})
        this->catalogueRow(code, "KRU", omschrijving, 12, 6);
    // This row is marked too, but its "W" keeps it out of the view, so it must be neither copied
    // nor changed.
    this->catalogueRow("W1", "KRU", "Gewijzigd", 12, 6, {}, "J", "W");
    // Beta's article cannot be written; Delta's article can, but its catalogue row cannot.
    this->refuse("ARTIKEL", "INSERT", "B1");
    // This refusal strikes after the article has been written, so it shows whether the two writes
    // stand or fall together.
    this->refuse("Catalogi", "UPDATE", "D1");

    auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
    activate(*form);
    click(*form, "NieuweRadioButton");
    EXPECT_EQ(this->shown(*form), QStringList({"KRU/A1", "KRU/B1", "KRU/D1", "KRU/E1", "KRU/G1"}));
    PromptRecorder prompts;
    // Five rows are in view: A1, E1 and G1 succeed, B1 and D1 fail. One failure does not stop the
    // rows after it, and the total of successes is shown before the warning.
    prompts.expect(Kind::Information, "3 onderdelen zijn naar het voorraadbestand overgebracht!");
    prompts.expect(Kind::Warning, "2 onderdelen konden niet naar het voorraadbestand worden overgebracht");
    click(*form, "OverbrengenBitBtn");

    // Epsilon and Gamma follow each other in the view: both copied.
    EXPECT_EQ(this->articles(), QStringList({"KRU/A1", "KRU/E1", "KRU/G1"}));
    // D1 has no article in the list above, so its insert was undone when the catalogue row could
    // not be updated. Both failed rows are still "N" and "J", ready for another attempt.
    for (const char *code : {"B1", "D1"})
        EXPECT_EQ(this->cat(code, "KRU", "Gemuteerd").toString() +
                      this->cat(code, "KRU", "NaarVoorraad").toString(),
                  "NJ")
            << code;
    // The view has followed the changes without another click: just the failed rows are left.
    EXPECT_EQ(this->shown(*form), QStringList({"KRU/B1", "KRU/D1"}));
    EXPECT_EQ(this->cat("W1", "KRU", "Gemuteerd").toString(), "W");
}

// Marking, copying and clearing marks all work on the rows in view, so each row outside the filter
// serves as a check that it is left alone.
TYPED_TEST(CatalogueToStockTest, TheSupplierFilterAndTheDescriptionNarrowWhatIsMarkedAndCopied)
{
    this->article("K1", "KRU", 2, "8715550001", 25, 11);
    this->catalogueRow("K1", "KRU", "Ketting 9-speed", 30, 12, "8715559999", "N");
    this->catalogueRow("K2", "KRU", "kettingspanner", 8, 3, {}, {});
    this->catalogueRow("K3", "KRU", "Bel", 4, 1, {}, {});
    // J1 and KR1 are marked from the start and match the description, so only the supplier filter
    // can keep them from being copied. "KRA" differs from "KRU" in its last letter alone.
    this->catalogueRow("J1", "JUN", "Kettingslot", 20, 9);
    this->catalogueRow("KR1", "KRA", "Kettingkast", 20, 9);

    auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
    activate(*form);
    type(*form, "OmschrijvingZoekveldEdit", "KETTING");
    // The search ignores case, and the rows come in order of description, not of supplier or code.
    // "Bel" drops out.
    EXPECT_EQ(this->shown(*form), QStringList({"KRU/K1", "KRA/KR1", "JUN/J1", "KRU/K2"}));
    type(*form, "LevKeyZoekveldEdit", "kru");
    EXPECT_EQ(this->shown(*form).size(), 4); // typing alone filters nothing
    click(*form, "FilterBitBtn");
    EXPECT_EQ(this->shown(*form), QStringList({"KRU/K1", "KRU/K2"}));

    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "\"Overbrengen\" op \"J\" zetten?", Answer::Yes);
    click(*form, "AllesSelecterenBitBtn");
    // K2 had no mark at all and now has one. K3 is of the same supplier but falls outside the
    // description, so it keeps its NULL.
    EXPECT_EQ(this->cat("K2", "KRU", "NaarVoorraad").toString(), "J");
    EXPECT_TRUE(this->cat("K3", "KRU", "NaarVoorraad").isNull());
    // K1 and K2 only; counting the marked rows of the other suppliers would give 4.
    prompts.expect(Kind::Information, "2 onderdelen zijn naar het voorraadbestand overgebracht!");
    click(*form, "OverbrengenBitBtn");
    EXPECT_EQ(this->articles(), QStringList({"KRU/K1", "KRU/K2"}));
    // The catalogue's prices and barcode replace the article's; the supplier barcode follows.
    EXPECT_EQ(this->art("K1", "KRU", "VerkPrys").toDouble(), 30);
    EXPECT_EQ(this->art("K1", "KRU", "Inkoopprijs1").toDouble(), 12);
    EXPECT_EQ(this->art("K1", "KRU", "Barcode").toString(), "8715559999");
    EXPECT_EQ(this->art("K1", "KRU", "Barcode1").toString(), "8715559999");
    // Both prices are the catalogue's now: (30 - 12) / 12 is 150%.
    EXPECT_EQ(this->art("K1", "KRU", "Marge1").toDouble(), 150);

    // A row that cannot take the mark keeps its own, and the user hears of it.
    this->refuse("Catalogi", "UPDATE", "K2");
    prompts.expect(Kind::YesNo, "\"Overbrengen\" op \"N\" zetten?", Answer::Yes);
    prompts.expect(Kind::Warning, "1 onderdelen konden niet op \"N\" worden gezet.");
    click(*form, "NietsSelecterenBitBtn");
    // The refused row does not hold up the other one: K1 is cleared, K2 keeps "J", and J1 is
    // outside the filter.
    EXPECT_EQ(this->cat("K1", "KRU", "NaarVoorraad").toString(), "N");
    EXPECT_EQ(this->cat("K2", "KRU", "NaarVoorraad").toString(), "J");
    EXPECT_EQ(this->cat("J1", "JUN", "NaarVoorraad").toString(), "J");
}

// The boxes accept typed text, so a name can be unknown, belong elsewhere or be missing. Unknown
// names are refused on leaving the box, empty ones when the copy is started.
TEST_F(CatalogueToStockSqliteTest, GroupAndSubgroupMustBeKnownPartsGroupsBeforeACopy)
{
    catalogueRow("K1", "KRU", "Ketting", 30, 12);
    auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
    activate(*form);
    PromptRecorder prompts;
    // A group that is no parts group is refused when the box is left, and so is a subgroup of
    // another group: the focus stays in the box.
    type(*form, "GroepComboBox", "Fietsen");
    // Moving the focus is what triggers the check, so the prompt has to be announced first.
    prompts.expect(Kind::Information, "Onbekende groep!");
    focus(*form, "OmschrijvingZoekveldEdit");
    EXPECT_EQ(QApplication::focusWidget(), form->GroepComboBox);
    // The form comes back to the front when the message closes: the refused box keeps the focus,
    // and the refusal is not shown again.
    reactivate(*form);
    EXPECT_EQ(QApplication::focusWidget(), form->GroepComboBox);
    EXPECT_EQ(prompts.shown().size(), 1u);
    choose(*form, "GroepComboBox", "Verlichting");
    // "Buitenbanden" exists, but as subgroup 202 of "Banden", so it is unknown under
    // "Verlichting".
    type(*form, "SubGroepComboBox", "Buitenbanden");
    prompts.expect(Kind::Information, "Onbekende subgroep!");
    focus(*form, "OmschrijvingZoekveldEdit");
    EXPECT_EQ(QApplication::focusWidget(), form->SubGroepComboBox);
    EXPECT_EQ(prompts.shown().size(), 2u);
    choose(*form, "SubGroepComboBox", "Overig");
    type(*form, "GroepComboBox", "");
    // An empty box gets its own message, asking for a choice instead of calling the group unknown.
    prompts.expect(Kind::Information, "Eerst groep selecteren");
    click(*form, "OverbrengenBitBtn");
    // The group is filled in again so that the copy gets past that check and reaches the one on
    // the subgroup.
    choose(*form, "GroepComboBox", "Banden");
    type(*form, "SubGroepComboBox", "");
    prompts.expect(Kind::Information, "Eerst subgroep selecteren");
    click(*form, "OverbrengenBitBtn");
    // Neither attempt wrote anything: there is no article, and the marked row does not count as
    // copied.
    EXPECT_TRUE(articles().isEmpty());
    EXPECT_EQ(cat("K1", "KRU", "Gemuteerd").toString(), "N");
}

// The grid is read-only until "Wijzigen" is clicked and becomes so again after "Annuleren".
// Whether a cell can be edited is judged by whether its pick list exists.
TEST_F(CatalogueToStockSqliteTest, TheGridTakesAMarkOnlyAfterWijzigen)
{
    catalogueRow("K1", "KRU", "Ketting", 30, 12, {}, {});
    auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
    activate(*form);
    DataGrid *grid = form->CatalogiDBGrid;
    const QModelIndex mark = grid->model()->index(0, 6);
    // Searches again at each call, since the editor is created when editing starts and destroyed
    // when it ends; nullptr means that no cell is being edited.
    const auto pickList = [grid] { return grid->findChild<QComboBox *>("NaarVoorraadPickList"); };
    grid->setFocus();
    grid->setCurrentIndex(mark);
    grid->edit(mark);
    EXPECT_EQ(pickList(), nullptr);
    EXPECT_FALSE(form->AnnulerenBitBtn->isEnabled());

    click(*form, "WijzigenBitBtn");
    EXPECT_FALSE(form->WijzigenBitBtn->isEnabled());
    grid->setCurrentIndex(mark);
    grid->edit(mark);
    QComboBox *combo = pickList();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText("J"));
    // Return confirms the choice; selecting an item in code does not yet close the editor.
    QTest::keyClick(combo, Qt::Key_Return);
    // The grid takes the value and drops the editor once the key is handled.
    QApplication::processEvents();
    // processEvents() may leave deferred deletions waiting, so they are delivered explicitly.
    // Otherwise the closed editor could still be found as a child of the grid.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pickList(), nullptr);
    // The mark is in the table before any other button is clicked, so confirming the cell is
    // enough to store it.
    EXPECT_EQ(cat("K1", "KRU", "NaarVoorraad").toString(), "J");

    click(*form, "AnnulerenBitBtn");
    EXPECT_TRUE(form->WijzigenBitBtn->isEnabled());
    grid->edit(grid->model()->index(0, 6));
    EXPECT_EQ(pickList(), nullptr);
}

// One action keeps opening the look-up, handles the row selected there and opens it again, until
// it is closed without a selection.
TEST_F(CatalogueToStockSqliteTest,
       AnAlternativeSupplierTakesTheDescriptionAndTheMarkUntilTheLookUpClosesEmpty)
{
    catalogueRow("K1", "KRU", "Ketting 9-speed 114 schakels", 30, 12, {}, {});
    catalogueRow("J1", "JUN", "Ketting negen", 20, 9, {}, {});
    catalogueRow("S1", "SHI", "Ketting Shimano", 20, 9, {}, {});
    ModalFormScript forms;
    int showing = 0;
    forms.on<TZoekenTekstCatalogiForm>([&showing](TZoekenTekstCatalogiForm &lookUp) {
        // The counter tells the rounds apart: the first finds J1, the second S1, and the third
        // closes the look-up. Without that third case the action would go on asking for suppliers.
        if (++showing == 3) {
            click(lookUp, "AfsluitenBitBtn");
            return QDialog::Rejected;
        }
        type(lookUp, "OmschrijvingZoekveldEdit", showing == 1 ? "negen" : "shimano");
        click(lookUp, "StartBitBtn");
        click(lookUp, "SelecterenBitBtn");
        return QDialog::Accepted;
    });
    auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
    activate(*form);
    // Makes K1 the current row, whose description is offered to the rows picked in the look-up.
    type(*form, "OmschrijvingZoekveldEdit", "Ketting 9");
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Wilt U de omschrijving van JUN/J1 aanpassen?", Answer::Yes);
    prompts.expect(Kind::YesNo, "Wilt U van JUN/J1 -naar voorraad overboeken- op -Ja- zetten?", Answer::Yes);
    // After No to the description, the question about the mark is not asked for this row, so two
    // picked rows give three questions.
    prompts.expect(Kind::YesNo, "Wilt U de omschrijving van SHI/S1 aanpassen?", Answer::No);
    // Returns only after the third look-up has closed, so the script and the expected answers must
    // be in place beforehand.
    form->AlternatieveLeveranciersAanpassen->trigger();
    EXPECT_EQ(forms.timesShown<TZoekenTekstCatalogiForm>(), 3);
    EXPECT_EQ(cat("J1", "JUN", "Omschrijving").toString(), "Ketting 9-speed 114 schakels");
    EXPECT_EQ(cat("J1", "JUN", "NaarVoorraad").toString(), "J");
    EXPECT_EQ(cat("S1", "SHI", "Omschrijving").toString(), "Ketting Shimano");
    // The row that supplied the description is not marked itself; the mark goes to the alternative
    // only.
    EXPECT_TRUE(cat("K1", "KRU", "NaarVoorraad").isNull());
}
