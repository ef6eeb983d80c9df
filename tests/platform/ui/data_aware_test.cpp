/*
 * Moves data between a table in a temporary SQLite database, a panel of bound widgets and a grid,
 * and checks both directions. Moving through the table or setting a field refreshes the widgets by
 * itself; what the user typed reaches the record only through the binder's store(), and the
 * database only with the post() after it. The table must be in edit or insert before store() can
 * succeed. Each test gets a fresh database with two rows and starts on the first.
 */
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FieldBinder.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Has a field for each kind of widget the panel binds. Nummer is the primary key, so findKey and
// setRange below take its values.
TableDef groupDef()
{
    TableDef def;
    def.name = QStringLiteral("BINDTEST");
    def.fields = {
        FieldDef::integer("Nummer"),      FieldDef::text("Naam", 10),  FieldDef::number("Bedrag"),
        FieldDef::date("Datum"),          FieldDef::logical("Actief"), FieldDef::text("Kontant", 1),
        FieldDef::shortInt("Hoofdgroep"), FieldDef::text("Kleur", 10), FieldDef::shortInt("Aantal")};
    def.primaryKey = {QStringLiteral("Nummer")};
    return def;
}

// A data panel as a maintenance form has one, bound to its table.
class GroupPanel : public QWidget
{
public:
    // The widgets are children of the panel, so Qt deletes them with it.
    QLineEdit *NaamDBEdit = new QLineEdit(this);
    AmountEdit *BedragDBEdit = new AmountEdit(this);
    DateEdit *DatumDBEdit = new DateEdit(this);
    QCheckBox *ActiefDBCheckBox = new QCheckBox(this);
    QCheckBox *KontantDBCheckBox = new QCheckBox(this);
    QComboBox *HoofdGroepenDBLookupComboBox = new QComboBox(this);
    QComboBox *KleurDBComboBox = new QComboBox(this);
    QLineEdit *AantalDBEdit = new QLineEdit(this);
    // As a member the binder is destroyed before the QWidget base deletes the widgets it is bound
    // to. The table has to outlive the panel; the tests see to that by making the panel a local
    // while the fixture owns the table.
    FieldBinder binder;

    explicit GroupPanel(Table &table) : binder(table)
    {
        auto *layout = new QVBoxLayout(this);
        const std::pair<QWidget *, const char *> named[] = {
            {NaamDBEdit, "NaamDBEdit"},
            {BedragDBEdit, "BedragDBEdit"},
            {DatumDBEdit, "DatumDBEdit"},
            {ActiefDBCheckBox, "ActiefDBCheckBox"},
            {KontantDBCheckBox, "KontantDBCheckBox"},
            {HoofdGroepenDBLookupComboBox, "HoofdGroepenDBLookupComboBox"},
            {KleurDBComboBox, "KleurDBComboBox"},
            {AantalDBEdit, "AantalDBEdit"}};
        // FormDriver finds the widgets by these object names, so a name changed here must change
        // in the tests too.
        for (const auto &[widget, name] : named) {
            widget->setObjectName(name);
            layout->addWidget(widget);
        }
        // The number beside each text is what the record holds. It is one more than the item's
        // index, so mixing up the two shows: Werkplaats has index 2 but must be stored as 3.
        HoofdGroepenDBLookupComboBox->addItem("Tweewielers", 1);
        HoofdGroepenDBLookupComboBox->addItem("Onderdelen", 2);
        HoofdGroepenDBLookupComboBox->addItem("Werkplaats", 3);
        KleurDBComboBox->addItems({"Rood", "Blauw"});
        binder.bind(NaamDBEdit, "Naam");
        binder.bind(BedragDBEdit, "Bedrag");
        binder.bind(DatumDBEdit, "Datum");
        binder.bind(ActiefDBCheckBox, "Actief");
        // Kontant is a text field of one character, so the check box is told which text stands for
        // checked and which for unchecked.
        binder.bind(KontantDBCheckBox, "Kontant", "J", "N");
        // The record holds the item's number here, while Kleur below holds the text that is shown.
        binder.bind(HoofdGroepenDBLookupComboBox, "Hoofdgroep", FieldBinder::ComboValue::ItemData);
        binder.bind(KleurDBComboBox, "Kleur");
        binder.bind(AantalDBEdit, "Aantal");
    }
};

// Opens the table on two contrasting rows: Fietsen has every field filled and both boxes checked,
// Banden has a negative amount, no date and both boxes unchecked.
class FieldBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        // The definition has to be registered first, because createTable and Table are given only
        // the name.
        TableDefs::add(groupDef());
        db->createTable(QStringLiteral("BINDTEST"));
        table = std::make_unique<Table>(*db, "BINDTEST");
        table->open();
        addRow(1, "Fietsen", 1234.5, QDate(2024, 3, 1), true, "J", 1, "Rood", 4);
        addRow(2, "Banden", -2.25, QDate(), false, "N", 2, "Blauw", 0);
        // Adding rows leaves the table on the last one; the tests count on starting at Fietsen.
        table->first();
    }

    void addRow(int nummer, const QString &naam, double bedrag, const QDate &datum, bool actief,
                const QString &kontant, int hoofdgroep, const QString &kleur, int aantal)
    {
        table->insert();
        table->field("Nummer").setValue(nummer);
        table->field("Naam").setValue(naam);
        table->field("Bedrag").setValue(bedrag);
        // An invalid date is not set at all, so the field stays null and its edit shows empty.
        if (datum.isValid())
            table->field("Datum").setValue(datum);
        table->field("Actief").setValue(actief);
        table->field("Kontant").setValue(kontant);
        table->field("Hoofdgroep").setValue(hoofdgroep);
        table->field("Kleur").setValue(kleur);
        table->field("Aantal").setValue(aantal);
        table->post();
    }

    // Members are destroyed in reverse order: the table goes first, then the database it uses, and
    // last the folder that holds the database's files.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Table> table;
};

} // namespace

// No store() is called here: everything shown comes from the table's side, through moving,
// inserting, setting a field, cancelling and closing.
TEST_F(FieldBinderTest, ShowsTheCurrentRecordAndFollowsTheTable)
{
    GroupPanel panel(*table);
    EXPECT_EQ(panel.NaamDBEdit->text(), "Fietsen");
    // The limit comes from the field's size, text of 10, and not from the panel.
    EXPECT_EQ(panel.NaamDBEdit->maxLength(), 10);
    EXPECT_EQ(panel.BedragDBEdit->text(), "1234,50");
    EXPECT_EQ(panel.DatumDBEdit->text(), "01-03-2024");
    EXPECT_TRUE(panel.ActiefDBCheckBox->isChecked());
    EXPECT_TRUE(panel.KontantDBCheckBox->isChecked());
    EXPECT_EQ(panel.HoofdGroepenDBLookupComboBox->currentText(), "Tweewielers");
    EXPECT_EQ(panel.KleurDBComboBox->currentText(), "Rood");
    EXPECT_EQ(panel.AantalDBEdit->text(), "4");

    table->next();
    EXPECT_EQ(panel.NaamDBEdit->text(), "Banden");
    EXPECT_EQ(panel.BedragDBEdit->text(), "-2,25");
    EXPECT_EQ(panel.DatumDBEdit->text(), "");
    EXPECT_FALSE(panel.ActiefDBCheckBox->isChecked());
    EXPECT_FALSE(panel.KontantDBCheckBox->isChecked());
    EXPECT_EQ(panel.HoofdGroepenDBLookupComboBox->currentText(), "Onderdelen");

    table->insert();
    EXPECT_EQ(panel.NaamDBEdit->text(), "");
    EXPECT_EQ(panel.BedragDBEdit->text(), "");
    // A null field matches no item, so the box shows none rather than its first.
    EXPECT_EQ(panel.HoofdGroepenDBLookupComboBox->currentIndex(), -1);
    table->field("Naam").setValue("Van code");
    EXPECT_EQ(panel.NaamDBEdit->text(), "Van code");
    // Cancelling drops the new record and goes back to the one that was current before the insert,
    // Banden.
    table->cancel();
    EXPECT_EQ(panel.NaamDBEdit->text(), "Banden");

    table->close();
    EXPECT_EQ(panel.NaamDBEdit->text(), "");
}

TEST_F(FieldBinderTest, StoresWhatTheUserTypedIntoTheRecord)
{
    GroupPanel panel(*table);
    table->edit();
    FormDriver::type(panel, "NaamDBEdit", "Fietsen en meer");
    FormDriver::type(panel, "BedragDBEdit", "99.95");
    // The year is left out, so the date edit adds the current one; the expected date below is
    // worked out the same way.
    FormDriver::type(panel, "DatumDBEdit", "15-6");
    // The first row has Actief set, so one click clears it.
    FormDriver::click(panel, "ActiefDBCheckBox");
    FormDriver::setChecked(panel, "KontantDBCheckBox", false);
    FormDriver::choose(panel, "HoofdGroepenDBLookupComboBox", "Werkplaats");
    FormDriver::choose(panel, "KleurDBComboBox", "Blauw");
    FormDriver::type(panel, "AantalDBEdit", "12");
    ASSERT_TRUE(panel.binder.store());
    table->post();

    // Reads the row afresh and looks it up by key, so that the checks see what was posted and not
    // what the widgets still hold.
    table->refresh();
    ASSERT_TRUE(table->findKey({1}));
    EXPECT_EQ(table->field("Naam").asString(), "Fietsen en"); // cut to the field's size by the edit
    EXPECT_DOUBLE_EQ(table->field("Bedrag").asFloat(), 99.95);
    EXPECT_EQ(table->field("Datum").asDate(), QDate(QDate::currentDate().year(), 6, 15));
    EXPECT_FALSE(table->field("Actief").asBoolean());
    EXPECT_EQ(table->field("Kontant").asString(), "N");
    EXPECT_EQ(table->field("Hoofdgroep").asInteger(), 3);
    EXPECT_EQ(table->field("Kleur").asString(), "Blauw");
    EXPECT_EQ(table->field("Aantal").asInteger(), 12);
}

TEST_F(FieldBinderTest, InsertWritesOnlyWhatWasFilledIn)
{
    GroupPanel panel(*table);
    table->insert();
    // No widget is bound to the key, so the code fills it in before the post.
    table->field("Nummer").setValue(3);
    FormDriver::type(panel, "NaamDBEdit", "Sloten");
    ASSERT_TRUE(panel.binder.store());
    table->post();
    ASSERT_TRUE(table->findKey({3}));
    EXPECT_EQ(table->field("Naam").asString(), "Sloten");
    // Untouched widgets leave null behind, not 0 or an empty date.
    EXPECT_TRUE(table->field("Bedrag").isNull());
    EXPECT_TRUE(table->field("Datum").isNull());
    EXPECT_TRUE(table->field("Hoofdgroep").isNull());
}

// Storing is all or nothing: Naam is bound before Datum and "Anders" is a good value, yet the bad
// date keeps it out of the record as well.
TEST_F(FieldBinderTest, UnreadableValueWritesNothingAndSaysWhyWithoutShowingIt)
{
    GroupPanel panel(*table);
    table->edit();
    FormDriver::type(panel, "NaamDBEdit", "Anders");
    FormDriver::type(panel, "DatumDBEdit", "31-02-2024");
    PromptRecorder prompts;
    const FieldBinder::Result result = panel.binder.store();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, "'31-02-2024' is geen geldige datum.");
    // The result names the widget at fault and carries the text, so the caller decides how to show
    // it; the binder itself raises no prompt.
    EXPECT_EQ(result.widget.data(), static_cast<QWidget *>(panel.DatumDBEdit));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(table->field("Naam").asString(), "Fietsen");

    // The table is still in edit, so once the date is emptied the same store succeeds. Emptied
    // edits become null: Aantal goes from 4 to null, not to 0.
    FormDriver::type(panel, "DatumDBEdit", "");
    FormDriver::type(panel, "AantalDBEdit", "");
    ASSERT_TRUE(panel.binder.store());
    EXPECT_TRUE(table->field("Datum").isNull());
    EXPECT_TRUE(table->field("Aantal").isNull());
}

TEST_F(FieldBinderTest, NothingIsStoredWhileBrowsingAndEditableSwitchesTheWidgets)
{
    GroupPanel panel(*table);
    // Line edits turn read-only; check boxes and combo boxes have no such state in Qt and are
    // disabled instead.
    panel.binder.setEditable(false);
    EXPECT_TRUE(panel.NaamDBEdit->isReadOnly());
    EXPECT_TRUE(panel.DatumDBEdit->isReadOnly());
    EXPECT_FALSE(panel.ActiefDBCheckBox->isEnabled());
    EXPECT_FALSE(panel.HoofdGroepenDBLookupComboBox->isEnabled());
    panel.binder.setEditable(true);
    EXPECT_FALSE(panel.NaamDBEdit->isReadOnly());
    EXPECT_TRUE(panel.KleurDBComboBox->isEnabled());

    panel.NaamDBEdit->setText("Niet opgeslagen");
    // The widgets are editable but the table was never put in edit, so store() fails and the
    // record keeps its old name.
    EXPECT_FALSE(panel.binder.store());
    EXPECT_EQ(table->field("Naam").asString(), "Fietsen");
}

TEST_F(FieldBinderTest, GridAndTableShareTheCurrentRecord)
{
    addRow(3, "Sloten", 5, QDate(), false, "N", 2, "Rood", 1);
    // Each column names its field first and then its heading, so Naam appears under
    // "Omschrijving".
    TableModel model(*table, {{"Nummer", "Nummer", {}}, {"Naam", "Omschrijving", {}}});
    DataGrid grid;
    grid.setTableModel(&model);
    grid.resize(300, 200);
    grid.show();
    QSignalSpy chosen(&grid, &DataGrid::activatedRow);

    // From here on the two take turns: a move in the table must move the grid's row, and an arrow
    // key in the grid must move the table's record.
    table->first();
    EXPECT_EQ(grid.currentRow(), 0);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(table->field("Nummer").asInteger(), 2);
    table->last();
    EXPECT_EQ(grid.currentRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    // Rows count from 0: last() stands on row 2, Up goes to row 1, and that is the record with
    // Nummer 2, Banden.
    EXPECT_EQ(chosen[0][0].toInt(), 1);
    EXPECT_EQ(table->field("Naam").asString(), "Banden");

    // The range holds both ends, so 3 to 3 leaves one record. Grid rows are counted within the
    // range, which makes that record row 0 instead of 2.
    table->setRange({3}, {3});
    EXPECT_EQ(model.rowCount(), 1);
    table->first();
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Omschrijving");
}
