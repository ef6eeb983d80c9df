#include "platform/db/DbTestSupport.h"
#include "platform/db/TestTables.h"

#include "platform/db/SqlName.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeysetModel.h"
#include "support/FormDriver.h"

#include <QDialog>
#include <QVBoxLayout>
#include <algorithm>

using namespace FormDriver;

namespace
{

constexpr int Customers = 300;
const QStringList Places = {"Assen", "Breda", "Delft", "Emmen"};

// Customer i: a place (none for every fifth), a date (none for every third), so that the order
// on place, date and number holds runs of NULL, runs of equal values and every tie.
QVariant placeOf(int i)
{
    return i % 5 == 0 ? QVariant() : QVariant(Places[i % Places.size()]);
}
QVariant dateOf(int i)
{
    return i % 3 == 0 ? QVariant() : QVariant(QDate(2026, 1, 1).addDays(i % 7));
}

} // namespace

template <class E> class KeysetModelTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        this->db->createTable("KLANT");
        const FieldDef datum = FieldDef::date("Datum");
        Transaction tx(*this->db);
        for (int i = 1; i <= Customers; ++i)
            this->db->exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Plaats\", \"Datum\") VALUES (?, ?, ?, ?)",
                           {i, QString("Klant %1").arg(i), placeOf(i), this->db->toDb(datum, dateOf(i))});
        tx.commit();
        // The list as the order gives it, NULL first.
        for (int i = 1; i <= Customers; ++i)
            expected << i;
        const auto key = [](int i) {
            return std::tuple{!placeOf(i).isNull(), placeOf(i).toString(), !dateOf(i).isNull(), dateOf(i).toDate(), i};
        };
        std::sort(expected.begin(), expected.end(), [&](int a, int b) { return key(a) < key(b); });
    }

    std::unique_ptr<KeysetModel> model()
    {
        KeysetModel::Selection selection;
        selection.columns = {q("Nummer"), q("Naam")};
        selection.from = q("KLANT");
        selection.where = q("Naam") + " <> ?";
        selection.params = {"nobody"};
        selection.order = {{q("Plaats"), true}, {q("Datum"), true}, {q("Nummer")}};
        return std::make_unique<KeysetModel>(
            *this->db, selection, QList<KeysetModel::Column>{{"Nummer", true}, {"Naam"}},
            [](const SqlRow &row) { return QStringList{row[0].toString(), row[1].toString()}; });
    }
    static QList<int> numbers(const KeysetModel &m)
    {
        QList<int> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.values(r).value(0).toInt();
        return out;
    }
    int reads(const std::function<void()> &step)
    {
        int count = 0;
        this->db->setStatementObserver([&count](const QString &sql, const QVariantList &) {
            count += sql.contains("FROM \"KLANT\"");
        });
        step();
        this->db->setStatementObserver({});
        return count;
    }

    QList<int> expected;
};
TYPED_TEST_SUITE(KeysetModelTest, Engines, EngineNames);

// Read on from either end or from the middle, a window a statement, the rows join up into the
// whole list in its order, NULL first, every tie broken by the key, and none read twice.
TYPED_TEST(KeysetModelTest, ReadsTheWholeListAWindowAtATimeFromEitherEndOrTheMiddle)
{
    auto m = this->model();
    EXPECT_EQ(this->reads([&] { m->readFirst(); }), 1);
    EXPECT_EQ(m->rowCount(), KeysetModel::WindowRows);
    EXPECT_FALSE(m->canFetchBefore());
    while (m->canFetchMore())
        EXPECT_EQ(this->reads([&] { m->fetchMore(); }), 1);
    EXPECT_EQ(this->numbers(*m), this->expected);

    m->readLast();
    EXPECT_FALSE(m->canFetchMore());
    EXPECT_EQ(this->numbers(*m), this->expected.mid(Customers - KeysetModel::WindowRows));
    while (m->canFetchBefore())
        EXPECT_GT(this->reads([&] { m->fetchBefore(); }), 0);
    EXPECT_EQ(this->numbers(*m), this->expected);

    // From the first row of Delft on 03-01-2026 or later: that row, the window before it above.
    const int first = int(std::find_if(this->expected.begin(), this->expected.end(),
                                       [](int i) {
                                           return placeOf(i) == "Delft" && !dateOf(i).isNull() &&
                                                  dateOf(i).toDate() >= QDate(2026, 1, 3);
                                       }) -
                          this->expected.begin());
    int at = -1;
    EXPECT_EQ(this->reads([&] {
        at = m->readFrom({"Delft", this->db->toDb(FieldDef::date("Datum"), QDate(2026, 1, 3))});
    }),
              2);
    ASSERT_EQ(at, KeysetModel::WindowRows);
    EXPECT_EQ(this->numbers(*m), this->expected.mid(first - KeysetModel::WindowRows, 2 * KeysetModel::WindowRows));
    while (m->canFetchBefore())
        m->fetchBefore();
    while (m->canFetchMore())
        m->fetchMore();
    EXPECT_EQ(this->numbers(*m), this->expected);

    // From a place with no customer: the first of the next place; past the last: the last rows.
    at = m->readFrom({"Beek"});
    EXPECT_EQ(placeOf(m->values(at).value(0).toInt()), "Breda");
    EXPECT_EQ(m->readFrom({"Zwolle"}), -1);
    EXPECT_EQ(this->numbers(*m).last(), this->expected.last());
    EXPECT_EQ(m->data(m->index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Naam");
}

// Up from the first row held, in a grid, reads the rows before it: the cursor goes to the row just
// before, the rows in view stay where they were.
TYPED_TEST(KeysetModelTest, TheGridReadsTheRowsBeforeWhenMovedUpFromTheFirstHeld)
{
    auto m = this->model();
    m->readLast();
    QDialog dialog;
    auto *grid = new DataGrid(&dialog);
    grid->setObjectName("Grid");
    (new QVBoxLayout(&dialog))->addWidget(grid);
    grid->setModel(m.get());
    activate(dialog);
    grid->setCurrentIndex(m->index(0, 0));
    const int firstHeld = m->values(0).value(0).toInt();
    EXPECT_EQ(this->reads([&] { pressKey(dialog, "Grid", Qt::Key_Up); }), 1);
    EXPECT_EQ(m->rowCount(), 2 * KeysetModel::WindowRows);
    const int shown = m->values(grid->currentRow()).value(0).toInt();
    EXPECT_EQ(shown, this->expected[this->expected.indexOf(firstHeld) - 1]);
    EXPECT_EQ(grid->rowAt(0), KeysetModel::WindowRows - 1); // the row that was at the top is one down
}
