/*
 * Drives the staff look-up form through simulated typing, key presses and clicks, and checks which
 * rows the grid shows and which number the form reports as chosen. The fixture fills PERSONL with
 * six names before each test. A test then builds the form on that database and activates it before
 * sending input. Results are read from the grid's model and from Geselecteerd and GekozenNummer,
 * which stay false and 0 when nothing is chosen.
 */
#include "shell/StaffTestSupport.h"

#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "shell/ZknPers.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QAbstractItemModel>
#include <QTest>

using namespace FormDriver;

class StaffLookup : public StaffTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it opens the database and creates PERSONL, into which
        // addStaff inserts.
        StaffTest::SetUp();
        addStaff(1, "Bakker");
        addStaff(2, "bos");
        addStaff(3, "Abels");
        addStaff(4, "O'Brien");
        // Starts with a wildcard of SQL LIKE, so a filter that passed "%" on unescaped would show
        // all six names instead of this one.
        addStaff(5, "%korting");
        addStaff(6, "Oud");
    }
    // Reads the names from column 1 of the model in row order, so a test checks the filter and the
    // sorting together.
    QStringList namesShown(TZoekenPersoneelForm &form)
    {
        QAbstractItemModel *model = form.Grid->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 1).data().toString();
        return names;
    }
};

TEST_F(StaffLookup, TypingNarrowsToNamesBeginningWithTheTextIgnoringCase)
{
    TZoekenPersoneelForm form(*db);
    activate(form);
    EXPECT_EQ(focusedName(), "PersoneelZoekveldEdit");
    EXPECT_EQ(namesShown(form).size(), 6);
    type(form, "PersoneelZoekveldEdit", "b");
    EXPECT_EQ(text(form, "PersoneelZoekveldEdit"), "B"); // shown in capitals
    EXPECT_EQ(namesShown(form), QStringList({"Bakker", "bos"}));
    type(form, "PersoneelZoekveldEdit", "");
    EXPECT_EQ(namesShown(form).size(), 6);
}

TEST_F(StaffLookup, QuotesAndPercentSignsAreTakenLiterally)
{
    TZoekenPersoneelForm form(*db);
    activate(form);
    const std::pair<QString, QStringList> cases[] = {
        {"o'", {"O'Brien"}}, {"%", {"%korting"}}, {"'", {}}, {"_", {}}, {"o", {"O'Brien", "Oud"}}};
    for (const auto &[typed, names] : cases) {
        type(form, "PersoneelZoekveldEdit", typed);
        EXPECT_EQ(namesShown(form), names) << typed.toStdString();
    }
    // Searching with a quote in the text must leave the table itself as it was.
    EXPECT_EQ(count("PERSONL"), 6);
}

TEST_F(StaffLookup, EnterChoosesTheCurrentRowAndArrowsMoveThroughTheList)
{
    TZoekenPersoneelForm form(*db);
    activate(form);
    type(form, "PersoneelZoekveldEdit", "b");
    // The filter leaves Bakker (1) and bos (2) with the first one current, so one step down makes
    // Return choose number 2.
    pressKey(form, "PersoneelZoekveldEdit", Qt::Key_Down);
    pressKey(form, "PersoneelZoekveldEdit", Qt::Key_Return);
    EXPECT_TRUE(form.Geselecteerd);
    EXPECT_EQ(form.GekozenNummer, 2);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(StaffLookup, ADoubleClickChoosesTheRowClicked)
{
    TZoekenPersoneelForm form(*db);
    activate(form);
    DataGrid *grid = form.Grid;
    // Rows count from 0, so row 2 is the third record, Abels with number 3. Sorted by name, Abels
    // would have come first.
    const QModelIndex third = grid->model()->index(2, 1);
    // A user's double click starts with a press: Qt Test's double click sends only the second one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(third).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(third).center());
    EXPECT_TRUE(form.Geselecteerd);
    EXPECT_EQ(form.GekozenNummer, 3); // listed by number
}

TEST_F(StaffLookup, NothingToChooseOrAfsluitenLeavesNoChoice)
{
    {
        TZoekenPersoneelForm form(*db);
        activate(form);
        type(form, "PersoneelZoekveldEdit", "XYZ");
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Er is geen nummer geselecteerd");
        click(form, "SelecterenBitBtn");
        EXPECT_FALSE(form.Geselecteerd);
        EXPECT_FALSE(form.isVisible());
    }
    {
        TZoekenPersoneelForm form(*db);
        activate(form);
        click(form, "AfsluitenBitBtn");
        EXPECT_FALSE(form.Geselecteerd);
        EXPECT_EQ(form.GekozenNummer, 0);
        // Closing leaves the table in key order and unfiltered.
        EXPECT_EQ(form.PersoneelTable->recordCount(), 6);
    }
}

TEST_F(StaffLookup, TheGridNeverShowsThePasswordHashNorTheSocialSecurityNumber)
{
    // addStaff stored no hash for these people, so one is put in every row; otherwise the search
    // for "argon2" below could not fail.
    db->exec("UPDATE \"PERSONL\" SET \"Paswoord\" = '$argon2id$geheim'");
    TZoekenPersoneelForm form(*db);
    activate(form);
    QAbstractItemModel *model = form.Grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString header = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_NE(header, "Paswoord");
        EXPECT_NE(header, "SOFINummer");
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->index(row, column).data().toString();
            // 123456782 is the number addStaff gives everyone, so it is looked for in every cell,
            // whatever the column is called.
            EXPECT_FALSE(cell.contains("argon2") || cell == "123456782") << cell.toStdString();
        }
    }
    // Hiding the column is not enough: the form's table must not have the field at all.
    EXPECT_THROW(form.PersoneelTable->field("Paswoord"), DatabaseError);
}
