#include "platform/db/DbTestSupport.h"
#include "platform/db/Query.h"

namespace
{
// More rows than a few batches of a PostgreSQL cursor.
constexpr int RowCount = 3000;

// Names in lower case, so the statements need no quotes on PostgreSQL.
TableDef readDef()
{
    TableDef def;
    def.name = QStringLiteral("sourcerows");
    def.fields = {FieldDef::integer(QStringLiteral("n")),        FieldDef::text(QStringLiteral("naam"), 30),
                  FieldDef::number(QStringLiteral("bedrag")),    FieldDef::date(QStringLiteral("datum")),
                  FieldDef::timestamp(QStringLiteral("moment")), FieldDef::logical(QStringLiteral("contant")),
                  FieldDef::memo(QStringLiteral("opmerking"))};
    def.primaryKey = {QStringLiteral("n")};
    return def;
}

// A whole number as key and a number.
TableDef keyedNumberDef(const QString &name, const QString &key, const QString &number)
{
    TableDef def;
    def.name = name;
    def.fields = {FieldDef::integer(key), FieldDef::number(number)};
    def.primaryKey = {key};
    return def;
}

// What a handler throws that is no database error.
struct Stop {
};

const QString CopyRow = QStringLiteral("INSERT INTO COPIEDROWS (N, Bedrag) VALUES (?, ?)");
const QString ReadAll = QStringLiteral("SELECT N, Bedrag FROM SOURCEROWS ORDER BY N");
} // namespace

template <class E> class ForEachRowTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        this->db->createTable(readDef());
        this->db->createTable(
            keyedNumberDef(QStringLiteral("copiedrows"), QStringLiteral("n"), QStringLiteral("bedrag")));
        Transaction tx(*this->db);
        for (int n = 1; n <= RowCount; ++n)
            this->db->exec(QStringLiteral("INSERT INTO SOURCEROWS (N, Naam, Bedrag) VALUES (?, ?, ?)"),
                           {n, QStringLiteral("rij %1").arg(n), n * 0.5});
        tx.commit();
    }

    int count(Database &db, const QString &table) const
    {
        return db.selectValue(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }
};
TYPED_TEST_SUITE(ForEachRowTest, Engines, EngineNames);

// The handler looks up a value in a scratch table the caller filled, in the caller's transaction
// when there is one, and writes a row for every row read.
TYPED_TEST(ForEachRowTest, HandlerRunsStatementsOnEveryRowAndItsWritesStand)
{
    Database &db = *this->db;
    db.createScratchTable(
        keyedNumberDef(QStringLiteral("factors"), QStringLiteral("id"), QStringLiteral("factor")));
    for (const bool callerTransaction : {false, true}) {
        SCOPED_TRACE(callerTransaction ? "in the caller's transaction" : "in a transaction of its own");
        db.exec(QStringLiteral("DELETE FROM COPIEDROWS"));
        db.exec(QStringLiteral("DELETE FROM FACTORS"));
        std::optional<Transaction> tx;
        if (callerTransaction)
            tx.emplace(db);
        db.exec(QStringLiteral("INSERT INTO FACTORS (Id, Factor) VALUES (1, ?)"), {4.0});

        int read = 0;
        bool inOrder = true;
        db.forEachRow(ReadAll, {}, [&](const SqlRow &row) {
            inOrder = inOrder && row[0].toInt() == ++read;
            const double factor =
                db.selectValue(QStringLiteral("SELECT Factor FROM FACTORS WHERE Id = ?"), {1}).toDouble();
            db.exec(CopyRow, {row[0], row[1].toDouble() * factor});
        });
        EXPECT_EQ(read, RowCount);
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(db.transactionDepth(), callerTransaction ? 1 : 0);
        if (tx)
            tx->commit();

        // Committed: another workstation sees them.
        const std::unique_ptr<Database> other = this->connect();
        EXPECT_EQ(this->count(*other, QStringLiteral("COPIEDROWS")), RowCount);
        EXPECT_EQ(other->selectValue(QStringLiteral("SELECT Bedrag FROM COPIEDROWS WHERE N = ?"), {2999})
                      .toDouble(),
                  2999 * 0.5 * 4.0);
    }
}

// Every value as select() hands it out: its type, NULL, dates, moments, numerics; parameters of
// each kind, and a '?' in a quoted text that is none.
TYPED_TEST(ForEachRowTest, RowsHoldWhatSelectGives)
{
    Database &db = *this->db;
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    db.exec(QStringLiteral("INSERT INTO SOURCEROWS (N, Naam, Bedrag, Datum, Moment, Contant, Opmerking) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {RowCount + 1, QStringLiteral("O'Brien ? Élan ß"), 1234.5678, QDate(2024, 2, 29), moment, true,
             QStringLiteral("regel 1\nregel 2")});
    db.exec(QStringLiteral("INSERT INTO SOURCEROWS (N) VALUES (?)"), {RowCount + 2});
    const QString sql = QStringLiteral(
        "SELECT N, Naam, Bedrag, Datum, Moment, Contant, Opmerking, CAST(Bedrag AS NUMERIC(12, 2)), 'wat?' "
        "FROM SOURCEROWS WHERE N > ? AND (Naam IS NULL OR Naam <> ?) AND (Datum IS NULL OR Datum >= ?) "
        "AND (Moment IS NULL OR Moment <= ?) AND (Contant IS NULL OR Contant = ?) "
        "AND (Bedrag IS NULL OR Bedrag > ?) ORDER BY N");
    const QVariantList params{RowCount, QStringLiteral("it's"), QDate(2024, 2, 1), moment, true, 0.25};

    const QList<SqlRow> expected = db.select(sql, params);
    ASSERT_EQ(expected.size(), 2);
    // forEachRow, and streamRows on its two roads: the moment and the numeric go the cursor's way.
    const QString straight = QString(sql).replace(QStringLiteral("Moment, Contant, Opmerking, CAST(Bedrag AS "
                                                                 "NUMERIC(12, 2))"),
                                                  QStringLiteral("Contant, Opmerking"));
    const struct {
        const char *name;
        QString statement;
        bool streamed;
    } roads[] = {
        {"forEachRow", sql, false}, {"streamRows", sql, true}, {"streamRows straight", straight, true}};
    for (const auto &[name, statement, streamed] : roads) {
        SCOPED_TRACE(name);
        const QList<SqlRow> wanted = db.select(statement, params);
        QList<SqlRow> got;
        const auto keep = [&](const SqlRow &row) { got.append(row); };
        streamed ? db.streamRows(statement, params, keep) : db.forEachRow(statement, params, keep);
        ASSERT_EQ(got.size(), wanted.size());
        for (int r = 0; r < got.size(); ++r)
            for (int c = 0; c < wanted[r].size(); ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
                EXPECT_EQ(got[r][c].metaType(), wanted[r][c].metaType());
                EXPECT_EQ(got[r][c].isNull(), wanted[r][c].isNull());
                EXPECT_EQ(got[r][c], wanted[r][c]);
            }
        EXPECT_EQ(got[0][1].toString(), QStringLiteral("O'Brien ? Élan ß"));
        EXPECT_EQ(got[0].last().toString(), QStringLiteral("wat?"));
    }
}

// A read that fails part-way, by the handler or the engine: the error comes out as it was, nothing
// the handler wrote stands, and the connection reads and writes again.
TYPED_TEST(ForEachRowTest, FailureUndoesTheHandlersWritesAndLeavesTheConnectionUsable)
{
    Database &db = *this->db;
    constexpr int FailingRow = 700; // past the first batch
    struct Case {
        const char *name;
        QString sql;
        bool throws;    // the handler throws a C++ exception at the failing row
        bool duplicate; // the handler writes a key that is there already at the failing row
        bool keyViolation;
    };
    const QString overflow =
        QStringLiteral("SELECT N, abs(CASE WHEN N = %1 THEN -9223372036854775807 - 1 ELSE N "
                       "END) FROM SOURCEROWS ORDER BY N")
            .arg(FailingRow);
    const Case cases[] = {
        {"the handler throws", ReadAll, true, false, false},
        {"the handler's write is refused", ReadAll, false, true, true},
        {"the engine fails a row", overflow, false, false, false},
        {"the statement is refused", QStringLiteral("SELECT Geen FROM SOURCEROWS"), false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int handled = 0;
        const auto handler = [&](const SqlRow &row) {
            if (row[0].toInt() == FailingRow && c.throws)
                throw Stop();
            db.exec(CopyRow, {row[0].toInt() == FailingRow && c.duplicate ? 1 : row[0], 0.0});
            ++handled;
        };
        try {
            db.forEachRow(c.sql, {}, handler);
            ADD_FAILURE() << "no error";
        } catch (const Stop &) {
            EXPECT_TRUE(c.throws);
        } catch (const KeyViolation &) {
            EXPECT_TRUE(c.keyViolation);
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(c.throws || c.keyViolation) << e.message().toStdString();
            if (handled == 0) {
                // Refused as any other statement is.
                try {
                    db.select(c.sql);
                    ADD_FAILURE() << "select runs it";
                } catch (const DatabaseError &selectError) {
                    EXPECT_EQ(e.message(), selectError.message());
                }
            }
        }
        EXPECT_EQ(handled > 0, c.sql == ReadAll || c.sql == overflow);
        EXPECT_EQ(db.transactionDepth(), 0);
        EXPECT_EQ(this->count(db, QStringLiteral("COPIEDROWS")), 0);

        int read = 0;
        db.forEachRow(ReadAll, {}, [&](const SqlRow &row) {
            db.exec(CopyRow, {row[0], 1.0});
            ++read;
        });
        EXPECT_EQ(read, RowCount);
        EXPECT_EQ(this->count(db, QStringLiteral("COPIEDROWS")), RowCount);
        db.exec(QStringLiteral("DELETE FROM COPIEDROWS"));
    }
}

// In the caller's transaction the caller decides: the handler's error closes the cursor and the
// transaction goes on, with what the handler wrote before it.
TYPED_TEST(ForEachRowTest, HandlerErrorInTheCallersTransactionClosesTheCursor)
{
    Database &db = *this->db;
    Transaction tx(db);
    int handled = 0;
    EXPECT_THROW(db.forEachRow(ReadAll, {},
                               [&](const SqlRow &row) {
                                   if (++handled == 600)
                                       throw Stop();
                                   db.exec(CopyRow, {row[0], 0.0});
                               }),
                 Stop);
    EXPECT_EQ(db.transactionDepth(), 1);
    if (db.isPostgres()) {
        EXPECT_EQ(db.selectValue(QStringLiteral("SELECT count(*) FROM pg_cursors")).toInt(), 0);
    }
    db.exec(CopyRow, {RowCount + 1, 0.0});
    tx.commit();
    EXPECT_EQ(this->count(*this->connect(), QStringLiteral("COPIEDROWS")), 600);
}

// A handler may run the very statement it is handed the rows of, through either road, and both
// reads go on where they were.
TYPED_TEST(ForEachRowTest, HandlerMayRunTheSameStatementAgain)
{
    Database &db = *this->db;
    const QString sql = QStringLiteral("SELECT N FROM SOURCEROWS WHERE N <= ? ORDER BY N");
    QList<int> outer;
    int inner = 0;
    db.forEachRow(sql, {5}, [&](const SqlRow &row) {
        outer << row[0].toInt();
        db.forEachRow(sql, {row[0]}, [&](const SqlRow &) { ++inner; });
        db.selectRows(sql, {row[0]}, [&](SqlRow &) { ++inner; });
    });
    QList<int> streamed;
    db.selectRows(sql, {3}, [&](SqlRow &row) {
        streamed << row[0].toInt();
        inner -= int(db.selectWindow(sql, {row[0]}).size());
    });
    EXPECT_EQ(outer, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(streamed, (QList<int>{1, 2, 3}));
    EXPECT_EQ(inner, 2 * 15 - 6);
}

// streamRows: a statement the handler runs on the connection is refused, whichever road it takes,
// and a read that fails part-way (by the handler, its refused statement or the engine) gives its
// error as it was and leaves the connection free, outside a transaction and in the caller's, which
// goes on after the handler's failure.
TYPED_TEST(ForEachRowTest, StreamedReadRefusesTheHandlersStatementsAndEndsCleanly)
{
    Database &db = *this->db;
    constexpr int FailingRow = 700;
    enum Outcome { Thrown, Refused, EngineError };
    const QString overflow =
        QStringLiteral("SELECT N, abs(CASE WHEN N = %1 THEN -9223372036854775807 - 1 ELSE N "
                       "END) FROM SOURCEROWS ORDER BY N")
            .arg(FailingRow);
    const struct {
        const char *name;
        QString sql;
        std::function<void()> atFailingRow;
        Outcome outcome;
    } cases[] = {
        {"the handler throws", ReadAll, [] { throw Stop(); }, Thrown},
        {"a write", ReadAll,
         [&db] {
             db.exec(CopyRow, {1, 0.0});
         },
         Refused},
        {"a value", ReadAll, [&db] { db.selectValue(QStringLiteral("SELECT count(*) FROM COPIEDROWS")); },
         Refused},
        {"a window", ReadAll, [&db] { db.selectWindow(ReadAll); }, Refused},
        {"a long read", ReadAll, [&db] { db.forEachRow(ReadAll, {}, [](const SqlRow &) {}); }, Refused},
        {"another streamed read", ReadAll, [&db] { db.streamRows(ReadAll, {}, [](const SqlRow &) {}); },
         Refused},
        {"a query", ReadAll,
         [&db] {
             Query query(db);
             query.setSql(ReadAll);
             query.open();
         },
         Refused},
        {"a transaction", ReadAll, [&db] { Transaction tx(db); }, Refused},
        {"the engine fails a row", overflow, {}, EngineError},
        {"the statement is refused", QStringLiteral("SELECT Geen FROM SOURCEROWS"), {}, EngineError},
    };
    for (const bool callerTransaction : {false, true})
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (callerTransaction ? ", in the caller's transaction" : ""));
            std::optional<Transaction> tx;
            if (callerTransaction)
                tx.emplace(db);
            int handled = 0;
            try {
                db.streamRows(c.sql, {}, [&](const SqlRow &row) {
                    if (row[0].toInt() == FailingRow && c.atFailingRow)
                        c.atFailingRow();
                    ++handled;
                });
                ADD_FAILURE() << "no error";
            } catch (const Stop &) {
                EXPECT_EQ(c.outcome, Thrown);
            } catch (const DatabaseError &e) {
                EXPECT_NE(c.outcome, Thrown);
                EXPECT_EQ(e.message().contains(QLatin1String("streamRows")), c.outcome == Refused)
                    << e.message().toStdString();
            }
            if (c.outcome != EngineError)
                EXPECT_EQ(handled, FailingRow - 1);
            EXPECT_EQ(db.transactionDepth(), callerTransaction ? 1 : 0);
            // The engine's error breaks the caller's transaction off on PostgreSQL, as any failed
            // statement does: it can only be rolled back.
            if (c.outcome == EngineError)
                tx.reset();
            EXPECT_EQ(this->count(db, QStringLiteral("COPIEDROWS")), 0);
            if (tx) {
                db.exec(CopyRow, {1, 0.0});
                tx->commit();
                EXPECT_EQ(this->count(*this->connect(), QStringLiteral("COPIEDROWS")), 1);
                db.exec(QStringLiteral("DELETE FROM COPIEDROWS"));
            }

            int read = 0;
            db.streamRows(ReadAll, {}, [&](const SqlRow &row) { read += row[0].toInt() == read + 1; });
            EXPECT_EQ(read, RowCount);
        }
}

// A caller that goes on in its transaction after a read failed: a read the engine failed breaks
// the transaction off on PostgreSQL, also when the engine fails a row after the handler threw, so
// its commit must fail rather than report work as done that the server undid.
TYPED_TEST(ForEachRowTest, CommitAfterAFailedReadEitherFailsOrKeepsTheWrite)
{
    Database &db = *this->db;
    const QString overflow =
        QStringLiteral("SELECT N, abs(CASE WHEN N = 700 THEN -9223372036854775807 - 1 ELSE N END) "
                       "FROM SOURCEROWS ORDER BY N");
    const struct {
        const char *name;
        std::function<void()> read;
    } cases[] = {
        {"the engine fails a row", [&] { db.forEachRow(overflow, {}, [](const SqlRow &) {}); }},
        {"the engine fails a row after the handler threw",
         [&] {
             db.streamRows(overflow, {}, [](const SqlRow &row) {
                 if (row[0].toInt() == 100)
                     throw Stop();
             });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool committed = false;
        {
            Transaction tx(db);
            db.exec(CopyRow, {1, 0.0});
            try {
                c.read();
                ADD_FAILURE() << "no error";
            } catch (const Stop &) {
            } catch (const DatabaseError &) {
            }
            try {
                tx.commit();
                committed = true;
            } catch (const DatabaseError &) {
            }
        }
        EXPECT_EQ(db.transactionDepth(), 0);
        EXPECT_EQ(this->count(*this->connect(), QStringLiteral("COPIEDROWS")), committed ? 1 : 0);
        db.exec(QStringLiteral("DELETE FROM COPIEDROWS"));
    }
}

// Values that repeat from row to row, which the straight reads share instead of making again: each
// row still holds its own value, whatever came before it (the same text, a NULL, a longer or
// shorter one, one that differs only past the ASCII range).
TYPED_TEST(ForEachRowTest, ValuesRepeatedFromRowToRowReadAsSelectGives)
{
    Database &db = *this->db;
    db.exec(QStringLiteral("DELETE FROM SOURCEROWS"));
    const QVariant none;
    const QList<std::pair<QVariant, QVariant>> values{
        {QStringLiteral("Jansen"), QDate(2025, 1, 2)}, {QStringLiteral("Jansen"), QDate(2025, 1, 2)},
        {none, none},                                  {QStringLiteral("Jansen"), QDate(2025, 1, 2)},
        {QStringLiteral("Jansens"), QDate(2025, 1, 3)}, {QStringLiteral("Jansen"), QDate(2025, 1, 3)},
        {QStringLiteral(""), QDate(2025, 1, 3)},       {QStringLiteral("Éla"), none},
        {QStringLiteral("Élan"), QDate(2025, 1, 3)},   {QStringLiteral("Élan"), QDate(2025, 1, 3)}};
    for (int i = 0; i < values.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO SOURCEROWS (N, Naam, Datum) VALUES (?, ?, ?)"),
                {i + 1, values[i].first, values[i].second});
    const QString sql = QStringLiteral("SELECT N, Naam, Datum FROM SOURCEROWS ORDER BY N");
    const QList<SqlRow> wanted = db.select(sql, {});
    ASSERT_EQ(wanted.size(), values.size());
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamRows" : "forEachRow");
        QList<SqlRow> got;
        const auto keep = [&](const SqlRow &row) { got.append(row); };
        streamed ? db.streamRows(sql, {}, keep) : db.forEachRow(sql, {}, keep);
        ASSERT_EQ(got.size(), wanted.size());
        for (int r = 0; r < got.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
                EXPECT_EQ(got[r][c].metaType(), wanted[r][c].metaType());
                EXPECT_EQ(got[r][c].isNull(), wanted[r][c].isNull());
                EXPECT_EQ(got[r][c], wanted[r][c]);
            }
        EXPECT_EQ(got[4][1].toString(), QStringLiteral("Jansens"));
        EXPECT_EQ(got[5][1].toString(), QStringLiteral("Jansen"));
        EXPECT_EQ(got[8][1].toString(), QStringLiteral("Élan"));
    }
}

// On PostgreSQL a WITH whose UPDATE gives the rows it wrote is read straight too (no cursor may
// hold it): its rows come in the order asked, and the update stands with the caller's commit.
TYPED_TEST(ForEachRowTest, StreamedWritingWithGivesItsRows)
{
    Database &db = *this->db;
    if (!db.isPostgres())
        GTEST_SKIP() << "SQLite has no writing WITH";
    Transaction tx(db);
    int read = 0;
    bool inOrder = true;
    db.streamRows(QStringLiteral("WITH changed AS (UPDATE SOURCEROWS SET Bedrag = Bedrag * 2 WHERE N <= ? "
                                 "RETURNING N, Bedrag) SELECT N, Bedrag FROM changed ORDER BY N DESC"),
                  {RowCount}, [&](const SqlRow &row) {
                      inOrder = inOrder && row[0].toInt() == RowCount - read;
                      inOrder = inOrder && row[1].toDouble() == (RowCount - read) * 1.0;
                      ++read;
                  });
    EXPECT_EQ(read, RowCount);
    EXPECT_TRUE(inOrder);
    tx.commit();
    const std::unique_ptr<Database> other = this->connect();
    EXPECT_EQ(other->selectValue(QStringLiteral("SELECT Bedrag FROM SOURCEROWS WHERE N = ?"), {10}).toDouble(),
              10.0);
}

// A handler that throws halfway through the rows of a writing WITH leaves nothing of the write:
// outside a transaction too, where the server may have ended the statement before the first row
// is handed over, and in the caller's transaction once it is rolled back. The connection is free
// for the next statement.
TYPED_TEST(ForEachRowTest, StreamedWritingWithWhoseHandlerThrowsLeavesNothingWritten)
{
    Database &db = *this->db;
    if (!db.isPostgres())
        GTEST_SKIP() << "SQLite has no writing WITH";
    const std::unique_ptr<Database> other = this->connect();
    const QString doubled = QStringLiteral("SELECT count(*) FROM SOURCEROWS WHERE Bedrag <> N * 0.5");
    for (const bool callerTransaction : {false, true})
        for (const int rows : {10, RowCount}) {
            SCOPED_TRACE(testing::Message() << (callerTransaction ? "in the caller's transaction" : "alone")
                                            << ", " << rows << " rows");
            db.exec(QStringLiteral("UPDATE SOURCEROWS SET Bedrag = N * 0.5"));
            std::optional<Transaction> tx;
            if (callerTransaction)
                tx.emplace(db);
            int read = 0;
            EXPECT_THROW(
                db.streamRows(QStringLiteral("WITH changed AS (UPDATE SOURCEROWS SET Bedrag = Bedrag * 2 "
                                             "WHERE N <= ? RETURNING N) SELECT N FROM changed ORDER BY N"),
                              {rows},
                              [&](const SqlRow &) {
                                  if (++read == rows / 2)
                                      throw Stop();
                              }),
                Stop);
            tx.reset();
            EXPECT_EQ(db.selectValue(doubled).toInt(), 0);
            EXPECT_EQ(other->selectValue(doubled).toInt(), 0);
        }
}
