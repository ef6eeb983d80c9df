/*
 * Works the four grids of an insurer's tables as a user would, with keys, cell editors and
 * buttons, once for each engine in Engines. A test puts insurers and rows in the database through
 * the fixture, opens a form, types, and then compares what the grid shows with what rows() reads
 * back from the tables. The two differ in form: the grid shows "250,00" where the table gives
 * "250". Expected prompts and scripted dialogs are set before the key or click that brings them
 * up.
 */
#include "insurance/OndDek.h"
#include "insurance/OndPrem.h"
#include "insurance/OndRis1.h"
#include "insurance/OndRis2.h"
#include "insurance/OndVerz.h"

#include "InsuranceFixture.h"
#include "platform/ui/ModalForms.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{
// The base class depends on Engine, so tests reach the fixture and these helpers through this->.
template <class Engine> class GridsTest : public InsuranceFixture<Engine>
{
protected:
    // Types into a cell as a user does: the cell's editor, the text, Enter.
    static void typeCell(QTableView &grid, int row, int column, const QString &text)
    {
        const QModelIndex cell = grid.model()->index(row, column);
        grid.setFocus();
        // Making the cell current can also move the grid off another row, which stores that row if
        // it was in edit.
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        // A failed assertion leaves this helper only; the test itself goes on.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // The closed editor is deleted later, and processEvents() need not do that. Without this
        // line the next call could find the old editor instead of its own.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void key(QTableView &grid, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        grid.setFocus();
        QTest::keyClick(&grid, k, modifiers);
    }
    // Cells are parted by a space and rows by a bar, as in rows(). An empty cell still adds its
    // space, so a band without its last two premiums ends in two spaces.
    static QString shown(QTableView &grid)
    {
        QStringList rows;
        for (int r = 0; r < grid.model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.model()->columnCount(); ++c)
                cells << grid.model()->index(r, c).data().toString();
            rows << cells.join(' ');
        }
        return rows.join('|');
    }
};
TYPED_TEST_SUITE(GridsTest, Engines, EngineNames);
} // namespace

TYPED_TEST(GridsTest, EachGridShowsAndAddsOnlyTheRowsOfItsInsurer)
{
    if (this->IsSkipped())
        return;
    // The second insurer's rows are there to show up if a grid fails to keep to its own insurer.
    this->addInsurer(3, "KOVA");
    this->addInsurer(5, "Allianz");
    this->addTables(3);
    this->addTables(5);
    // The texts in typed go into the columns from 1 on, as the form fills in column 0. The row in
    // added is how the table gives it back: "52,5" is typed and 52.5 is stored.
    const struct {
        std::function<std::unique_ptr<InsurerRowsForm>()> open;
        const InsurerTables::Detail &detail;
        const char *caption;
        QStringList headers;
        QStringList typed;
        const char *added;
    } cases[] = {
        {[] { return ModalForms::create<TOnderhoudDekkingForm>(3); },
         InsurerTables::Dekking,
         "Onderhoud dekkingen",
         {"Verzekeraar", "Dekking", "Tabel", "Dekkingscode", "Tariefcode"},
         {"Schade", "2", "30", "SC"},
         "3 Schade 2 30 SC"},
        {[] { return ModalForms::create<TOnderhoudRisico1Form>(3); },
         InsurerTables::Risico1,
         "Onderhoud risicogebied 1",
         {"Verzekeraar", "Van postcode", "Tot postcode"},
         {"2000", "2099"},
         "3 2000 2099"},
        {[] { return ModalForms::create<TOnderhoudRisico2Form>(3); },
         InsurerTables::Risico2,
         "Onderhoud risicogebied 2",
         {"Verzekeraar", "Van postcode", "Tot postcode"},
         {"2100", "2199"},
         "3 2100 2199"},
        {[] { return ModalForms::create<TOnderhoudPremieForm>(3); },
         InsurerTables::Premie,
         "Onderhoud premies",
         {"Verzekeraar", "Tabelnr", "Waarde", "PremieR1", "PremieR2", "PremieR3"},
         {"1", "1000", "70", "52,5", "35"},
         "3 1 1000 70 52.5 35"},
    };
    for (const auto &c : cases) {
        // Counts on the rows coming in order of insurer, so that the last one is insurer 5's.
        const QString others = this->rows(c.detail).split('|').last();
        auto form = c.open();
        activate(*form);
        EXPECT_EQ(form->windowTitle(), c.caption);
        QTableView &grid = *form->DBGrid1;
        QStringList headers;
        for (int i = 0; i < grid.model()->columnCount(); ++i)
            headers << grid.model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(headers, c.headers);
        // Every column in view at the form's own size, which fits the smallest screen.
        QCoreApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll to sideways.
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << c.caption;
        EXPECT_LE(form->frameGeometry().width(), 800) << c.caption;
        ASSERT_EQ(grid.model()->rowCount(), 1) << c.caption;
        EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "3");
        // The insurer's number can't be edited, so a row can't be moved to another insurer from
        // here.
        EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);

        // Insert puts a new row below the existing one, with the insurer filled in and the cursor
        // in the first column to type in.
        this->key(grid, Qt::Key_Insert);
        ASSERT_EQ(grid.model()->rowCount(), 2);
        EXPECT_EQ(grid.model()->index(1, 0).data().toString(), "3");
        EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, 1));
        for (int i = 0; i < c.typed.size(); ++i)
            this->typeCell(grid, 1, i + 1, c.typed[i]);
        // The cursor has not left the new row, so closing the form has to store it.
        click(*form, "AfsluitenBitBtn");
        EXPECT_FALSE(form->isVisible());
        const QStringList stored = this->rows(c.detail).split('|');
        EXPECT_TRUE(stored.contains(c.added)) << stored.join('|').toStdString();
        // One row from each addTables() call and the one just typed.
        EXPECT_EQ(stored.size(), 3);
        EXPECT_EQ(stored.last(), others);
    }
}

TYPED_TEST(GridsTest, ATakenKeyKeepsTheRowInEditUntilItIsMendedOrDropped)
{
    if (this->IsSkipped())
        return;
    this->addInsurer(3, "KOVA");
    this->addTables(3);
    auto form = ModalForms::create<TOnderhoudPremieForm>(3);
    activate(*form);
    QTableView &grid = *form->DBGrid1;
    PromptRecorder prompts;

    // Bands come by table and upper bound, however they were typed.
    this->key(grid, Qt::Key_Down);
    for (const auto &[column, value] : {std::pair{1, "1"}, {2, "250"}, {3, "20"}})
        this->typeCell(grid, 1, column, value);
    // Leaving the row stores it and puts it in order, so 250 comes above 500 although it was typed
    // later.
    this->key(grid, Qt::Key_Up);
    EXPECT_EQ(this->shown(grid), "3 1 250,00 20,00  |3 1 500,00 40,00 30,00 20,00");

    // The third row gets table 1 and bound 500, the key the second row already has. Moving away is
    // refused with a prompt and the cursor stays on row 2 with its text intact.
    this->key(grid, Qt::Key_Insert);
    this->typeCell(grid, 2, 1, "1");
    this->typeCell(grid, 2, 2, "500");
    prompts.expect(Kind::Error, "Een regel met deze sleutel bestaat reeds.");
    this->key(grid, Qt::Key_Up);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.model()->index(2, 2).data().toString(), "500,00");
    // Closing tries to store the same row, so the prompt comes again and the form stays open.
    prompts.expect(Kind::Error, "Een regel met deze sleutel bestaat reeds.");
    click(*form, "AfsluitenBitBtn");
    EXPECT_TRUE(form->isVisible());
    // With 750 the key is free and the row is stored on leaving. Its three premiums were never
    // typed, hence the three spaces at the end.
    this->typeCell(grid, 2, 2, "750");
    this->key(grid, Qt::Key_Up);
    EXPECT_EQ(this->rows(InsurerTables::Premie), "3 1 250 20  |3 1 500 40 30 20|3 1 750   ");

    // Esc drops the changes of a row; a deletion asks first.
    this->typeCell(grid, 0, 3, "99");
    this->key(grid, Qt::Key_Escape);
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), "20,00");
    grid.setCurrentIndex(grid.model()->index(1, 1));
    // After No the row must still be there for the second Ctrl+Delete to remove. Had No removed it
    // too, two rows would be gone and the count below would not fit.
    prompts.expect(Kind::YesNo, "Record verwijderen?", Prompts::Answer::No);
    this->key(grid, Qt::Key_Delete, Qt::ControlModifier);
    prompts.expect(Kind::YesNo, "Record verwijderen?", Prompts::Answer::Yes);
    this->key(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(this->rows(InsurerTables::Premie), "3 1 250 20  |3 1 750   ");
    EXPECT_TRUE(form->isVisible());
}

TYPED_TEST(GridsTest, TheInsurerFormOpensTheGridsOfItsCurrentInsurer)
{
    if (this->IsSkipped())
        return;
    this->addInsurer(2, "Allianz");
    this->addInsurer(3, "KOVA");
    auto form = ModalForms::create<TOnderhoudVerzekeraarsForm>();
    activate(*form);
    // The search makes insurer 3 current, and the grid must follow it and not insurer 2.
    type(*form, "ZoekEdit", "3");
    ModalFormScript forms;
    int insurer = 0;
    // Set before the click, because the button opens the grid as a modal form. The number starts
    // at 0, so a grid that never opens fails the test as well.
    forms.on<TOnderhoudPremieForm>([&insurer](TOnderhoudPremieForm &grid) {
        insurer = grid.insurer();
        return QDialog::Accepted;
    });
    click(*form, "PremieBitBtn");
    EXPECT_EQ(insurer, 3);
}

TYPED_TEST(GridsTest, TheDemoInsurerHasTwoCoveragesRegionsAndThreeBandsPerTable)
{
    if (this->IsSkipped())
        return;
    fillInsuranceDemo(this->db());
    auto coverages = ModalForms::create<TOnderhoudDekkingForm>(1);
    // The forms here are not activated: their rows can be read as soon as they are created.
    EXPECT_EQ(coverages->DBGrid1->model()->rowCount(), 2);
    auto bands = ModalForms::create<TOnderhoudPremieForm>(1);
    // Table and upper bound make one text per band, such as "1/500,00", so the comparison covers
    // the order as well as the six values.
    QStringList values;
    for (int row = 0; row < bands->DBGrid1->model()->rowCount(); ++row)
        values << bands->DBGrid1->model()->index(row, 1).data().toString() + "/" +
                      bands->DBGrid1->model()->index(row, 2).data().toString();
    EXPECT_EQ(values,
              (QStringList{"1/500,00", "1/1000,00", "1/1500,00", "2/500,00", "2/1000,00", "2/1500,00"}));
    EXPECT_EQ(ModalForms::create<TOnderhoudRisico1Form>(1)->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(ModalForms::create<TOnderhoudRisico2Form>(1)->DBGrid1->model()->rowCount(), 3);
}
