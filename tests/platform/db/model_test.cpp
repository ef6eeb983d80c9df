/*
 * Drives a TableModel over an open Table on each engine in Engines and reads cells, headers and
 * row counts back through the model. The tests change the Table itself, by filter, index, field
 * list or reopening, and expect the model to show the result without being rebuilt. The two share
 * one current row: selecting a row in the model moves the table's cursor. KLANT is created by the
 * fixture, and each test fills it before the model reads it.
 */
#include "platform/db/DbTestSupport.h"
#include "platform/db/TestTables.h"

#include "platform/db/TableModel.h"

template <class E> class ModelTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        // db belongs to a base class that depends on E, so without this-> the name would not be
        // found there.
        this->db->createTable("KLANT");
    }
};
TYPED_TEST_SUITE(ModelTest, Engines, EngineNames);

TYPED_TEST(ModelTest, FetchesAsTheViewScrollsAndFormatsDutch)
{
    Table t(*this->db, "KLANT");
    t.open();
    {
        Transaction tx(*this->db);
        // 150 rows are more than one FetchSize, so the first count is partial and the two
        // fetchMore() calls below have to bring in the rest.
        for (int i = 1; i <= 150; ++i) {
            t.insert();
            t.field("Nummer").setValue(i);
            t.field("Naam").setValue(QString("Klant %1").arg(i, 3, 10, QChar('0')));
            t.field("geld crediet").setValue(i * 1000 + 0.5);
            t.field("Datum").setValue(QDate(2026, 3, 1));
            t.post();
        }
        tx.commit();
    }
    TableModel model(t, {{"Naam", "Naam", {}}, {"geld crediet", "Krediet", "#,##0.00"}, {"Datum", {}, {}}});
    EXPECT_EQ(model.rowCount(), TableModel::FetchSize);
    EXPECT_TRUE(model.canFetchMore());
    model.fetchMore();
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 150);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString("Krediet"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QString("Datum"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString("2.000,50"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QString("01-03-2026"));

    // Rows count from 0 and Nummer from 1, so row 120 is customer 121.
    EXPECT_TRUE(model.selectRow(120));
    EXPECT_EQ(t.field("Nummer").asInteger(), 121);
    EXPECT_EQ(model.currentRow(), 120);

    t.setPrefixFilter("Naam", "klant 01", true); // the grid follows the table
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString("Klant 010"));
}

TYPED_TEST(ModelTest, ALookUpColumnShowsTheFoundRowsFieldAndFollowsAReload)
{
    // "geld crediet" holds the number of another customer here.
    this->db->exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"geld crediet\") VALUES (1, 'Jansen', 2), "
                   "(2, 'Bakker', 9), (3, 'Smit', NULL)");
    Table t(*this->db, "KLANT");
    Table names(*this->db, "KLANT");
    t.open();
    names.open();
    TableModel model(t, {{"Naam", {}, {}}, {"geld crediet", "Naar", {}}});
    // The value of "geld crediet" is sought as a key in names: Jansen holds 2, so his cell shows
    // customer 2, Bakker.
    model.setLookup(1, &names, "Naam");
    const auto column = [&model] {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row, 1)).toString();
        return shown;
    };
    EXPECT_EQ(column(), (QStringList{"Bakker", "", ""})); // no customer 9, no number at all
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole), QVariant());
    this->db->exec("UPDATE \"KLANT\" SET \"Naam\" = 'Bakker-de Wit' WHERE \"Nummer\" = 2");
    EXPECT_EQ(column().first(), "Bakker"); // read once per reload
    names.refresh();
    t.refresh();
    EXPECT_EQ(column().first(), "Bakker-de Wit");
}

TYPED_TEST(ModelTest, AColumnKeepsItsFieldWhenTheTableReadsOtherColumns)
{
    this->db->exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Plaats\") VALUES (1, 'Bakker', 'Delft'), "
                   "(2, 'Jansen', 'Assen')");
    Table t(*this->db, "KLANT");
    t.setFieldList({"Nummer", "Naam"});
    t.open();
    TableModel model(t, {{"Naam", "Naam", {}}});
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString("Bakker"));
    // An order by a field the table did not read yet: it reads it from now on.
    t.setIndexName("PlaatsIdx");
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString("Jansen")); // Assen before Delft
    t.setPrefixFilter("Naam", "b", true);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString("Bakker"));
    // Reopened with the field at another place.
    t.clearFilters();
    t.close();
    // Naam moves from position 1 to 2, where Nummer now takes position 1. A model that kept the
    // old position would show a number here.
    t.setFieldList({"Plaats", "Nummer", "Naam"});
    t.open();
    t.setPrefixFilter("Naam", "j", true);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString("Jansen"));
}
