#include "DbTestSupport.h"

#include "platform/db/DbValue.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SchemaUpgrade.h"

#include <QDate>
#include <QTime>

namespace
{

// A table of its own per test run: the upgrade test changes its registered definition.
TableDef notes(const QString &name, bool upgraded = false)
{
    TableDef def;
    def.name = name;
    def.fields = {FieldDef::integer(QStringLiteral("Nummer")), FieldDef::text(QStringLiteral("Tekst"), 6),
                  FieldDef::number(QStringLiteral("Bedrag"))};
    if (upgraded)
        def.fields = {FieldDef::integer(QStringLiteral("Nummer")), FieldDef::date(QStringLiteral("Datum")),
                      FieldDef::text(QStringLiteral("Tekst"), 8)};
    def.primaryKey = {QStringLiteral("Nummer")};
    return def;
}

template <class Engine> class RowWriterTest : public DbTest<Engine>
{
protected:
    void createTables() override
    {
        table = QStringLiteral("RW_%1").arg(Engine::postgres ? "PG" : "LITE");
        TableDefs::add(notes(table));
        this->db->dropTable(table);
        this->db->createTable(table);
    }
    void TearDown() override
    {
        if (this->db)
            this->db->dropTable(table);
        DbTest<Engine>::TearDown();
    }
    QList<SqlRow> rows(Database &db, const QString &columns)
    {
        return db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(columns, Database::quoteIdentifier(table)));
    }
    QString table;
};

TYPED_TEST_SUITE(RowWriterTest, Engines, EngineNames);

// Values, and the conditions that find them, are stored as a cursor's post stores them: text cut to
// the field's size, amounts rounded to cents; the same write again runs the same statement text.
TYPED_TEST(RowWriterTest, WritesStoreValuesAsAPostAndRepeatTheirStatement)
{
    Database &db = *this->db;
    QStringList sent;
    db.setStatementObserver([&](const QString &sql, const QVariantList &) { sent << sql; });
    RowWriter::insert(db, this->table, {{"Nummer", 1}, {"Tekst", "Fietsbel"}, {"Bedrag", 12.345}});
    RowWriter::insert(db, this->table, {{"Nummer", 2}, {"Tekst", "Slot"}, {"Bedrag", 0.004}});
    RowWriter::insert(db, this->table, {{"Tekst", "Lamp"}, {"Nummer", 3}});
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_NE(sent[0], sent[2]) << "the fields in another order are another statement";

    // A condition on a text longer than the field matches the cut value stored.
    EXPECT_TRUE(RowWriter::exists(db, this->table, {{"Tekst", "Fietsbel"}}));
    EXPECT_EQ(RowWriter::update(db, this->table, {{"Bedrag", 7.255}}, {{"Tekst", "Fietsbellen"}}), 1);
    EXPECT_EQ(RowWriter::update(db, this->table, {{"Bedrag", 1.0}}, {{"Nummer", 99}}), 0);
    EXPECT_EQ(RowWriter::update(db, this->table, {}, {{"Nummer", 1}}), 0);
    db.setStatementObserver({});

    const QList<SqlRow> stored = this->rows(db, R"("Nummer", "Tekst", "Bedrag")");
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("Fietsb"));
    EXPECT_DOUBLE_EQ(stored[0][2].toDouble(), 7.26);
    EXPECT_DOUBLE_EQ(stored[1][2].toDouble(), 0.0);
    EXPECT_TRUE(stored[2][2].isNull());

    EXPECT_EQ(RowWriter::remove(db, this->table, {{"Nummer", 2}}), 1);
    EXPECT_FALSE(RowWriter::exists(db, this->table, {{"Nummer", 2}}));
    EXPECT_EQ(RowWriter::column(db, this->table, "tekst"), QStringLiteral("\"Tekst\""));
}

// Names the table lacks are refused before any statement, also once a write of that table ran.
TYPED_TEST(RowWriterTest, UnknownTablesAndFieldsAreRefused)
{
    Database &db = *this->db;
    RowWriter::insert(db, this->table, {{"Nummer", 1}, {"Tekst", "A"}});
    const struct {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"insert", [&] { RowWriter::insert(db, this->table, {{"Nummer", 2}, {"Kleur", "rood"}}); }},
        {"update value", [&] { RowWriter::update(db, this->table, {{"Kleur", "rood"}}, {{"Nummer", 1}}); }},
        {"update condition", [&] { RowWriter::update(db, this->table, {{"Tekst", "B"}}, {{"Kleur", "rood"}}); }},
        {"remove", [&] { RowWriter::remove(db, this->table, {{"Kleur", "rood"}}); }},
        {"exists", [&] { RowWriter::exists(db, this->table, {{"Kleur", "rood"}}); }},
        {"column", [&] { RowWriter::column(db, this->table, "Kleur"); }},
        {"table", [&] { RowWriter::insert(db, "GEEN_TABEL", {{"Nummer", 1}}); }},
    };
    for (const auto &c : cases) {
        QStringList sent;
        db.setStatementObserver([&](const QString &sql, const QVariantList &) { sent << sql; });
        EXPECT_THROW(c.write(), DatabaseError) << c.what;
        db.setStatementObserver({});
        EXPECT_TRUE(sent.isEmpty()) << c.what;
    }
    EXPECT_EQ(this->rows(db, R"("Nummer")").size(), 1);
}

// A table upgraded under a connection that wrote it already: the writes follow the new
// definition (a field gone is refused, a new one written, a new size cut to), on that
// connection and on another one.
TYPED_TEST(RowWriterTest, WritesFollowATableUpgradedUnderTheConnection)
{
    Database &db = *this->db;
    auto other = this->connect();
    for (Database *each : {&db, other.get()}) {
        RowWriter::insert(*each, this->table, {{"Nummer", each == &db ? 1 : 2}, {"Tekst", "Voor"}, {"Bedrag", 1.5}});
        EXPECT_TRUE(RowWriter::exists(*each, this->table, {{"Bedrag", 1.5}}));
    }

    TableDefs::add(notes(this->table, true));
    SchemaUpgrade::upgrade(db, *TableDefs::find(this->table));
    other->forgetPreparedStatements();

    for (Database *each : {&db, other.get()}) {
        const int nummer = each == &db ? 3 : 4;
        EXPECT_THROW(RowWriter::insert(*each, this->table, {{"Nummer", nummer}, {"Tekst", "Na"}, {"Bedrag", 1.5}}),
                     DatabaseError);
        EXPECT_THROW(RowWriter::exists(*each, this->table, {{"Bedrag", 1.5}}), DatabaseError);
        RowWriter::insert(*each, this->table, {{"Nummer", nummer}, {"Datum", QDate(2026, 5, 4)}, {"Tekst", "Nadien!!x"}});
    }
    const QList<SqlRow> stored = this->rows(db, R"("Nummer", "Tekst")");
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("Voor"));
    EXPECT_EQ(stored[2][1].toString(), QStringLiteral("Nadien!!"));
    EXPECT_EQ(stored[3][1].toString(), QStringLiteral("Nadien!!"));
    TableDefs::add(notes(this->table));
}

} // namespace

// SQLite holds dates and times as the text Qt writes for them; the writer formats them itself.
TEST(StoredValueText, DatesAndTimesOnSqliteAreTheTextQtWrites)
{
    for (const QDate &date : {QDate(2026, 12, 17), QDate(999, 1, 5), QDate(1, 2, 3), QDate(9999, 12, 31),
                              QDate(-44, 3, 15), QDate(10000, 1, 1), QDate()})
        EXPECT_EQ(DbValue::toDb(FieldDef::date("Datum"), date, false).toString(), date.toString(Qt::ISODate))
            << date.toString().toStdString();
    for (const QTime &time : {QTime(0, 0), QTime(9, 5, 3, 7), QTime(23, 59, 59, 999), QTime(12, 30, 0, 40)})
        EXPECT_EQ(DbValue::toDb(FieldDef::time("Tijd"), time, false).toString(),
                  time.toString(QStringLiteral("HH:mm:ss.zzz")));
}
