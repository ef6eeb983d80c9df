/*
 * Runs each statement down the direct read roads of Database or Query and compares the outcome
 * with the road through QtSql, whose result is the expected side. A typed fixture builds a table
 * with one column per kind and four rows of ordinary, extreme, null and empty values, and the
 * typed tests below run against it per engine. Most of them hand SQL to expectSameRead(), which
 * collects the rows of each road and passes them down to expectSameRows() and expectSameValue().
 * Failures, locks and Query objects have tests of their own. The last two tests need no database
 * and check two text conversions against fixed tables of cases.
 */
#include "platform/db/DbTestSupport.h"
#include "platform/db/DbValue.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

// A table's windows, the reports' selections and the long reads go straight through sqlite3 and
// libpq: every value must come back exactly as select() reads it through QtSql, type and NULL
// included.
template <class E> class WindowReadTest : public DbTest<E>
{
protected:
    // The order of the fields is tied to createTables(), which fills them by position: a column
    // added or moved here shifts the values there.
    static TableDef allTypes()
    {
        TableDef def;
        def.name = QStringLiteral("ALLTYPES");
        def.fields = {FieldDef::autoInc(QStringLiteral("Id")),
                      FieldDef::text(QStringLiteral("Naam"), 30),
                      FieldDef::memo(QStringLiteral("Memo")),
                      FieldDef::number(QStringLiteral("Bedrag"), QStringLiteral("0.00")),
                      FieldDef::shortInt(QStringLiteral("Kort")),
                      FieldDef::integer(QStringLiteral("Geheel")),
                      FieldDef::date(QStringLiteral("Datum")),
                      FieldDef::time(QStringLiteral("Tijd")),
                      FieldDef::timestamp(QStringLiteral("Moment")),
                      FieldDef::logical(QStringLiteral("Vlag"))};
        def.primaryKey = {QStringLiteral("Id")};
        def.indexes = {{QStringLiteral("NaamIdx"), {QStringLiteral("Naam")}, true, false}};
        return def;
    }

    // The definition has to be registered first, because createTable() and Table both receive
    // nothing but the name. Tests rely on the four rows getting Ids 1 to 4 in the order they are
    // added.
    void createTables() override
    {
        TableDefs::add(allTypes());
        this->db->createTable(QStringLiteral("ALLTYPES"));
        Table t(*this->db, QStringLiteral("ALLTYPES"));
        t.open();
        // Field 0 is the auto-increment Id and is left alone, so value i goes to field i + 1: the
        // nine values fill Naam up to Vlag.
        const auto add = [&t](const QVariantList &values) {
            t.insert();
            for (int i = 0; i < values.size(); ++i)
                t.field(i + 1).setValue(values[i]);
            t.post();
        };
        // An ordinary row with awkward details: a line break in the memo, a leap day,
        // milliseconds, and a moment at 02:30 on a night when Central European clocks skip that
        // hour. Its 5 milliseconds need padding to .005 when written as text.
        add({QStringLiteral("Jansen"), QStringLiteral("regel 1\nregel 2"), 12.5, 7, 123456,
             QDate(2024, 2, 29), QTime(13, 45, 7, 250), QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 5)),
             true});
        // The low end of the ranges. The smallest 32-bit integer is written as -2147483647 - 1
        // because 2147483648 does not fit an int, so negating it would put a wider type in the
        // variant. The name mixes characters outside Latin-1 with one that takes two UTF-16 units.
        add({QStringLiteral("Ĳzerman-Müller ß € 😀"), QString(), -0.1, -32768, -2147483647 - 1,
             QDate(1900, 1, 1), QTime(0, 0), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), false});
        // Every column but Id without a value: null strings for the texts, invalid variants for
        // the rest.
        add({QString(), QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant()});
        // The high end, with an empty text as against the null one above. Near 1e15 neighbouring
        // doubles lie 0.125 apart, so the added 0.25 is held exactly and is lost by a road that
        // rounds to 15 digits.
        add({QStringLiteral(""), QStringLiteral("  "), 1e15 + 0.25, 32767, 2147483647, QDate(9999, 12, 31),
             QTime(23, 59, 59, 999), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), false});
    }

    // Equality of variants alone is too lenient, so type and null-ness are compared apart from it:
    // an int 7 and a qlonglong 7 compare equal, for example.
    static void expectSameValue(const QVariant &d, const QVariant &q)
    {
        EXPECT_EQ(d.metaType(), q.metaType()) << d.typeName() << " / " << q.typeName();
        EXPECT_EQ(d.isNull(), q.isNull());
        EXPECT_EQ(d, q) << d.toString().toStdString() << " / " << q.toString().toStdString();
        // A variant holding a null QString is not itself null, and a null QString equals an empty
        // one. Without this check a road could turn NULL into an empty text unnoticed.
        if (q.metaType().id() == QMetaType::QString)
            EXPECT_EQ(d.toString().isNull(), q.toString().isNull());
        // Two QDateTime values are equal when they mean the same instant, even if one is local
        // time and the other UTC, so the time specification is compared as well.
        if (q.metaType().id() == QMetaType::QDateTime)
            EXPECT_EQ(d.toDateTime().timeSpec(), q.toDateTime().timeSpec());
    }

    // The sizes are asserted before the indexing they protect. A failed assertion leaves this
    // function alone, so the caller goes on to the other roads, and the trace tells which road,
    // row and column differed.
    static void expectSameRows(const char *road, const QList<SqlRow> &direct, const QList<SqlRow> &viaQtSql)
    {
        SCOPED_TRACE(road);
        ASSERT_EQ(direct.size(), viaQtSql.size());
        for (int r = 0; r < direct.size(); ++r) {
            ASSERT_EQ(direct[r].size(), viaQtSql[r].size());
            for (int c = 0; c < direct[r].size(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
                expectSameValue(direct[r][c], viaQtSql[r][c]);
            }
        }
    }

    // The columns as QtSql's driver describes them.
    QSqlRecord qtSqlRecord(const QString &sql, const QVariantList &params)
    {
        QSqlQuery q(this->db->connection());
        q.setForwardOnly(true);
        // The checks here are EXPECT and not ASSERT, since a fatal assertion can't be used in a
        // function that returns a value.
        EXPECT_TRUE(q.prepare(sql));
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, DbValue::bindable(params[i], this->db->isPostgres()));
        EXPECT_TRUE(q.exec());
        // The record is copied before the rows are stepped through. The loop discards the rows and
        // brings the forward-only statement to its end.
        const QSqlRecord record = q.record();
        while (q.next()) {
        }
        return record;
    }

    // select() reads through QtSql; selectWindow(), selectRows(), forEachRow() and streamRows() give
    // the same rows, each value of the same type and null-ness, and selectRows() the same columns.
    void expectSameRead(const QString &sql, const QVariantList &params = {})
    {
        SCOPED_TRACE(sql.toStdString());
        const QList<SqlRow> viaQtSql = this->db->select(sql, params);
        // One list for each callback road. The callbacks append copies, so the lists do not depend
        // on what happens to a row after its callback returns.
        QList<SqlRow> streamed, stepped, sent;
        QSqlRecord columns;
        this->db->selectRows(
            sql, params, [&](SqlRow &row) { streamed.append(row); },
            [&](const QSqlRecord &r) { columns = r; });
        this->db->forEachRow(sql, params, [&](const SqlRow &row) { stepped.append(row); });
        this->db->streamRows(sql, params, [&](const SqlRow &row) { sent.append(row); });
        expectSameRows("selectWindow", this->db->selectWindow(sql, params), viaQtSql);
        expectSameRows("selectRows", streamed, viaQtSql);
        expectSameRows("forEachRow", stepped, viaQtSql);
        expectSameRows("streamRows", sent, viaQtSql);
        // select() returns rows without their columns, so the expected column description takes a
        // query of its own. It is compared even when there are no rows, which is where a type
        // can't be taken from a value.
        const QSqlRecord record = qtSqlRecord(sql, params);
        ASSERT_EQ(columns.count(), record.count());
        for (int c = 0; c < record.count(); ++c) {
            EXPECT_EQ(columns.fieldName(c), record.fieldName(c));
            EXPECT_EQ(columns.field(c).metaType(), record.field(c).metaType())
                << record.fieldName(c).toStdString() << ": " << columns.field(c).metaType().name() << " / "
                << record.field(c).metaType().name();
        }
    }
};
// Each TYPED_TEST below is instantiated once per type in Engines. The base class depends on that
// type, which is why inherited members are reached through this->.
TYPED_TEST_SUITE(WindowReadTest, Engines, EngineNames);

TYPED_TEST(WindowReadTest, EveryColumnTypeReadsAsThroughQtSql)
{
    if (!this->db)
        return;
    // Every column, the folded copy the index reads included, in the orders a table's windows use.
    this->expectSameRead(QStringLiteral("SELECT * FROM \"ALLTYPES\" ORDER BY \"Id\""));
    // The descending order with a limit gives the rows with Ids 4 and 3: the high values, then the
    // nulls.
    this->expectSameRead(QStringLiteral("SELECT * FROM \"ALLTYPES\" ORDER BY \"Id\" DESC LIMIT 2"));
    // PostgreSQL reads times and moments through QtSql; without them every column is read directly.
    this->expectSameRead(
        QStringLiteral("SELECT \"Id\", \"Naam\", \"Memo\", \"Bedrag\", \"Kort\", \"Geheel\", "
                       "\"Datum\", \"Vlag\", CAST(\"Geheel\" AS BIGINT) * 3, "
                       "CAST(\"Kort\" AS REAL) / 3 FROM \"ALLTYPES\" ORDER BY \"Naam\""));
    // Computed columns have no declared column type in SQLite, so their type has to come from
    // elsewhere. The aggregates skip the null row, while count(*) includes it.
    this->expectSameRead(QStringLiteral("SELECT count(*), min(\"Datum\"), max(\"Naam\") FROM \"ALLTYPES\""));
    // Result types particular to PostgreSQL: an object id, a four-byte real, an eight-byte integer
    // and a text made by concatenation.
    if (this->db->isPostgres())
        this->expectSameRead(QStringLiteral("SELECT CAST(\"Id\" AS oid), CAST(\"Bedrag\" AS REAL), "
                                            "CAST(\"Kort\" AS BIGINT), \"Naam\" || '' FROM \"ALLTYPES\""));
    // No row: the columns are typed without one.
    this->expectSameRead(QStringLiteral("SELECT \"Id\", \"Naam\", \"Bedrag\", \"Vlag\", \"Geheel\" * 2, 'x' "
                                        "FROM \"ALLTYPES\" WHERE \"Id\" < 0"));
    Table t(*this->db, QStringLiteral("ALLTYPES"));
    t.open();
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.field(QStringLiteral("Naam")).asString();
    // The last two names were written as null and as empty. QString equality does not tell these
    // apart, so QString() matches both here.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Jansen"), QStringLiteral("Ĳzerman-Müller ß € 😀"), QString(),
                                  QString()}));
}

TYPED_TEST(WindowReadTest, ParametersOfEveryTypeFindTheSameRows)
{
    if (!this->db)
        return;
    // The order by Id is needed because rows are compared by position, and without it two roads
    // could return the same rows in a different order.
    const QString sql = QStringLiteral("SELECT \"Id\", \"Naam\" FROM \"ALLTYPES\" WHERE %1 ORDER BY \"Id\"");
    // Most conditions split the four rows: Bedrag above 12.25 finds Ids 1 and 4, and Moment after
    // the start of 2000 finds Id 1 but not Id 4, which lies exactly on the limit. Comparing with
    // NULL by = finds nothing, as in the last case, so the null string goes through coalesce,
    // where a NULL on both sides becomes '-' and matches.
    const QList<QPair<QString, QVariant>> cases = {
        {QStringLiteral("\"Naam\" = ?"), QStringLiteral("Jansen")},
        {QStringLiteral("\"Naam\" >= ?"), QStringLiteral("Ĳ")},
        {QStringLiteral("\"Naam\" = ?"), QStringLiteral("")},
        {QStringLiteral("coalesce(\"Naam\", '-') = coalesce(?, '-')"), QVariant(QString())},
        {QStringLiteral("\"Kort\" = ?"), 7},
        {QStringLiteral("\"Geheel\" < ?"), qlonglong(0)},
        {QStringLiteral("\"Bedrag\" > ?"), 12.25},
        {QStringLiteral("\"Vlag\" = ?"), true},
        {QStringLiteral("\"Datum\" < ?"), QDate(2000, 1, 1)},
        {QStringLiteral("\"Tijd\" >= ?"), QTime(13, 0)},
        {QStringLiteral("\"Moment\" > ?"), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {QStringLiteral("\"Geheel\" = ?"), QVariant()},
    };
    for (const auto &[condition, value] : cases)
        this->expectSameRead(sql.arg(condition), {value});
}

TYPED_TEST(WindowReadTest, StoredValuesOfAnotherKindReadAsThroughQtSql)
{
    // SQLite column types are a preference: 'zeven' can't become a number and 2.5 can't become an
    // integer without loss, so both are stored as they are. PostgreSQL refuses such values, so the
    // test does not apply there.
    if (!this->db || this->db->isPostgres())
        return;
    // Written by another program (the stock sqlite3 tool): an integer in a real column, text in a
    // number column, a real in an integer column, a blob, and text whose bytes are no UTF-8.
    this->db->exec(
        QStringLiteral("INSERT INTO \"ALLTYPES\" (\"Naam\", \"Memo\", \"Bedrag\", \"Kort\", \"Geheel\") "
                       "VALUES (CAST(X'4A61E96E' AS TEXT), X'00FF10', 3, 'zeven', 2.5)"));
    // The cast takes a blob's bytes as text without checking them, which is how malformed text
    // gets into the columns. The columns not named here stay NULL.
    this->db->exec(
        QStringLiteral("INSERT INTO \"ALLTYPES\" (\"Naam\", \"Memo\") VALUES (CAST(X'C3' AS TEXT), "
                       "CAST(X'EDA080' AS TEXT))"));
    this->expectSameRead(QStringLiteral("SELECT * FROM \"ALLTYPES\" ORDER BY \"Id\""));
}

TYPED_TEST(WindowReadTest, AFailureReadsAsThroughQtSql)
{
    if (!this->db)
        return;
    enum Road { QtSql, Window, Generic, Stream };
    // Returns the message and native code of the error, or two empty strings when nothing was
    // thrown.
    const auto failure = [this](Road road) {
        // The statement prepares normally and fails while running: 123456 * 0 -
        // 9223372036854775807 - 1 is the lowest 64-bit integer, and its absolute value,
        // 9223372036854775808, does not fit.
        const QString sql =
            QStringLiteral("SELECT abs(\"Geheel\" * 0 - 9223372036854775807 - ?) FROM \"ALLTYPES\"");
        try {
            if (road == Stream)
                this->db->streamRows(sql, {1}, [](const SqlRow &) {});
            else if (road == QtSql)
                this->db->select(sql, {1});
            else
                this->db->selectWindow(sql, {1},
                                       road == Generic ? Database::WindowPlan::Generic
                                                       : Database::WindowPlan::ServerChooses);
        } catch (const DatabaseError &e) {
            return std::pair{e.message(), e.nativeCode()};
        }
        return std::pair{QString(), QString()};
    };
    const auto viaQtSql = failure(QtSql);
    // Without this check the comparisons below would also hold if no road failed at all, since
    // each would then give the same empty pair.
    EXPECT_FALSE(viaQtSql.first.isEmpty());
    EXPECT_EQ(failure(Window), viaQtSql);
    EXPECT_EQ(failure(Stream), viaQtSql);
    // A window run by its generic plan fails alike, and leaves the session planning as before,
    // outside a transaction and in one that is then rolled back.
    const auto planMode = [this] {
        // Reads the setting of the current session. SQLite has no current_setting(), so each call
        // is guarded by isPostgres().
        return this->db->selectValue(QStringLiteral("SELECT current_setting('plan_cache_mode')")).toString();
    };
    EXPECT_EQ(failure(Generic), viaQtSql);
    if (this->db->isPostgres())
        EXPECT_EQ(planMode(), "auto");
    {
        // After an error PostgreSQL refuses further statements until the transaction is rolled
        // back, so the plan mode is asked after this block has closed and not inside it.
        Transaction tx(*this->db);
        EXPECT_EQ(failure(Generic), viaQtSql);
    }
    if (this->db->isPostgres())
        EXPECT_EQ(planMode(), "auto");
    // A statement that failed while stepping holds no lock: the next write goes through.
    this->db->exec(QStringLiteral("UPDATE \"ALLTYPES\" SET \"Kort\" = 1"));
    // The update set Kort in all four rows, so the count is 4, and it arrives as a 64-bit integer.
    EXPECT_EQ(
        this->db->selectWindow(QStringLiteral("SELECT count(*) FROM \"ALLTYPES\" WHERE \"Kort\" = ?"), {1})
            .first()
            .first(),
        QVariant(qlonglong(4)));
    // Run by its generic plan, only the statement's own rows come back, and the mode is reset.
    EXPECT_EQ(this->db
                  ->selectWindow(QStringLiteral("SELECT count(*) FROM \"ALLTYPES\" WHERE \"Kort\" = ?"), {1},
                                 Database::WindowPlan::Generic)
                  .first()
                  .first(),
              QVariant(qlonglong(4)));
    if (this->db->isPostgres())
        EXPECT_EQ(planMode(), "auto");
}

TYPED_TEST(WindowReadTest, AWindowReadLeavesNoLockAndSeesItsOwnTransaction)
{
    if (!this->db)
        return;
    const QString count = QStringLiteral("SELECT count(*) FROM \"ALLTYPES\" WHERE \"Naam\" = ?");
    {
        // The transaction is not committed, so leaving the block takes the insert back: the same
        // count gives 1 inside and 0 after it.
        Transaction tx(*this->db);
        this->db->exec(QStringLiteral("INSERT INTO \"ALLTYPES\" (\"Naam\") VALUES (?)"),
                       {QStringLiteral("Nieuw")});
        EXPECT_EQ(this->db->selectWindow(count, {QStringLiteral("Nieuw")}).first().first().toInt(), 1);
    }
    EXPECT_EQ(this->db->selectWindow(count, {QStringLiteral("Nieuw")}).first().first().toInt(), 0);
    // Another workstation that does not wait writes at once after a window was read.
    ConnectionSettings other = this->settings;
    // With no waiting time, a lock left behind by the window read shows up as an exception at once
    // and not as a delay that ends well.
    other.busyTimeoutMs = 0;
    Database second(other);
    EXPECT_EQ(
        this->db->selectWindow(QStringLiteral("SELECT \"Naam\" FROM \"ALLTYPES\" ORDER BY \"Id\" LIMIT 1"))
            .size(),
        1);
    EXPECT_NO_THROW(second.exec(QStringLiteral("UPDATE \"ALLTYPES\" SET \"Kort\" = 2")));
    // Statements are made again after the structures changed.
    this->db->dropTable(QStringLiteral("ALLTYPES"));
    // The same text ran twice before the table was dropped, so a statement kept from then must not
    // answer now.
    EXPECT_THROW(this->db->selectWindow(count, {QStringLiteral("Nieuw")}), DatabaseError);
}

// A query bound by position reads straight off the engine, one bound by name through QtSql: both
// give the same columns (names and field types) and the same typed values, and read() hands out
// the rows open() keeps.
TYPED_TEST(WindowReadTest, AQueryReadsAsThroughQtSql)
{
    if (!this->db)
        return;
    const QString columns[] = {
        QStringLiteral("*"),
        QStringLiteral(
            "\"Id\", \"Naam\", \"Memo\", \"Bedrag\", \"Kort\", \"Geheel\", \"Datum\", \"Vlag\", "
            "CAST(\"Geheel\" AS BIGINT) * 2 AS \"Dubbel\", \"Bedrag\" / 4 AS \"Kwart\", 'x' AS \"Vast\""),
    };
    for (const QString &list : columns) {
        // The three limits give four rows, two rows (Ids 3 and 4) and none. The empty case checks
        // that names and types do not depend on a row being there.
        for (const int first : {0, 3, 99}) {
            const QString sql =
                QStringLiteral("SELECT %1 FROM \"ALLTYPES\" WHERE \"Id\" >= %2 ORDER BY \"Id\"");
            SCOPED_TRACE(sql.arg(list, QString::number(first)).toStdString());
            // Three separate queries, so that no state of one road reaches another: opened by
            // position, opened by name, and read without being opened.
            Query direct(*this->db), viaQtSql(*this->db), streamed(*this->db);
            direct.setSql(sql.arg(list, QStringLiteral("?")));
            direct.addBindValue(first);
            direct.open();
            // The name carries a colon in the SQL and none in bindValue().
            viaQtSql.setSql(sql.arg(list, QStringLiteral(":eerste")));
            viaQtSql.bindValue(QStringLiteral("eerste"), first);
            viaQtSql.open();
            ASSERT_EQ(direct.fieldCount(), viaQtSql.fieldCount());
            for (int c = 0; c < direct.fieldCount(); ++c) {
                EXPECT_EQ(direct.fieldDef(c).name, viaQtSql.fieldDef(c).name);
                EXPECT_EQ(direct.fieldDef(c).type, viaQtSql.fieldDef(c).type)
                    << direct.fieldDef(c).name.toStdString();
            }
            // Walks an opened query from its first row and copies the fields into plain rows, so
            // that expectSameRows() can compare them. An empty query is at its end right after
            // first() and gives an empty list.
            const auto rowsOf = [](Query &query) {
                QList<SqlRow> rows;
                for (query.first(); !query.eof(); query.next()) {
                    SqlRow row;
                    for (int c = 0; c < query.fieldCount(); ++c)
                        row << query.fieldValue(c);
                    rows << row;
                }
                return rows;
            };
            const QList<SqlRow> expected = rowsOf(viaQtSql);
            // Pins the number of rows, because two roads that both returned nothing would
            // otherwise agree.
            EXPECT_EQ(expected.size(), first == 0 ? 4 : first == 3 ? 2 : 0);
            this->expectSameRows("Query::open", rowsOf(direct), expected);
            streamed.setSql(sql.arg(list, QStringLiteral("?")));
            streamed.addBindValue(first);
            QList<SqlRow> read;
            // The callback gets a row it may change, so it moves the contents out and saves a
            // copy.
            streamed.read([&](SqlRow &row) { read << std::move(row); });
            this->expectSameRows("Query::read", read, expected);
            EXPECT_EQ(streamed.fieldNames(), viaQtSql.fieldNames());
            // read() leaves the field names behind but no rows, unlike open().
            EXPECT_TRUE(streamed.isEmpty());
        }
    }
}

// libpq takes its parameters numbered; a '?' inside a quoted text or name is no parameter.
TEST(NumberedParameters, NumbersTheMarksOutsideQuotes)
{
    // Numbers start at $1 and count the replaced marks, not the skipped ones: the third case has
    // three question marks and ends with $1. The doubled quote in 'it''s ?' does not end the text,
    // so the mark after it stays.
    const QList<QPair<QString, QString>> cases = {
        {"SELECT 1", "SELECT 1"},
        {"SELECT * FROM t WHERE a = ? AND b > ?", "SELECT * FROM t WHERE a = $1 AND b > $2"},
        {"SELECT '?', \"a?b\" FROM t WHERE c = ?", "SELECT '?', \"a?b\" FROM t WHERE c = $1"},
        {"SELECT 'it''s ?' WHERE x IN (?, ?)", "SELECT 'it''s ?' WHERE x IN ($1, $2)"},
    };
    for (const auto &[sql, numbered] : cases)
        EXPECT_EQ(Database::numberedParameters(sql), numbered) << sql.toStdString();
}

// SQLite holds dates as text; a long selection reads one per row, so the usual form is read at
// once, and every other form as before.
TEST(StoredDateText, ReadsAsTheDateItHolds)
{
    // A time part is dropped and surrounding spaces are ignored, and day-month-year is read with
    // or without leading zeros. An impossible date such as 30 February must give no date and not
    // roll over into March.
    const QList<QPair<QString, QDate>> cases = {
        {"2025-03-04", QDate(2025, 3, 4)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2025-12-31T00:00:00", QDate(2025, 12, 31)},
        {"2025-12-31 23:59:59.999", QDate(2025, 12, 31)},
        {" 2025-03-04 ", QDate(2025, 3, 4)},
        {"04-03-2025", QDate(2025, 3, 4)},
        {"4-3-2025", QDate(2025, 3, 4)},
        {"2025-02-30", QDate()},
        {"2025-13-01", QDate()},
        {"2025-0a-01", QDate()},
        {"", QDate()},
    };
    for (const auto &[text, date] : cases) {
        const QVariant value = DbValue::fromDb(FieldDef::date(QStringLiteral("Datum")), text);
        EXPECT_EQ(value.toDate(), date) << text.toStdString();
        // toDate() gives an invalid date for a null and for a text it can't read alike, so this
        // also demands that unreadable input becomes a real null.
        EXPECT_EQ(value.isNull(), !date.isValid()) << text.toStdString();
    }
}
