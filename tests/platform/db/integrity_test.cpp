/*
 * Checks that the database layer keeps data whole and reports trouble properly when a write, a
 * connection, a disk or a file fails. The IntegrityTest cases run once for each engine in Engines,
 * on a fixture that creates its tables first; the ConnectionTest cases set up their own folders
 * and connections. Several tests follow one path: bring the data to a known state, block or break
 * something from outside, expect a DatabaseError or a more specific exception, then look at what
 * was kept. Where the obstacle can be lifted, the same connection has to work again afterwards.
 */
#include "platform/db/DbTestSupport.h"
#include "platform/db/TestTables.h"

#include "platform/db/DatabaseEngine.h"
#include "platform/db/DbValue.h"
#include "platform/db/LockTimeout.h"
#include "platform/db/Query.h"
#include "platform/db/StorageFaults.h"
#include "platform/db/TableModel.h"
#include "support/EnglishWords.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <sqlite3.h>

namespace
{
// The key numbers itself, so a test can insert a record by filling in Tekst alone.
TableDef journalDef()
{
    TableDef def;
    def.name = QStringLiteral("JOURNAAL");
    def.fields = {FieldDef::autoInc(QStringLiteral("Nummer")), FieldDef::text(QStringLiteral("Tekst"), 30)};
    def.primaryKey = {QStringLiteral("Nummer")};
    return def;
}
} // namespace

// The base class depends on E, so its members have to be reached through this->; a bare db would
// not be found.
template <class E> class IntegrityTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        // Registered before the loop below, because createTable gets no more than a name and needs
        // a definition to go with it.
        TableDefs::add(journalDef());
        for (const char *name : {"SYSTEEM", "JOURNAAL", "KLANT"})
            this->db->createTable(QString::fromLatin1(name));
    }

    // A second workstation that reads and keeps its read lock.
    std::unique_ptr<Database> readerHoldingItsLock()
    {
        // The caller owns this connection, and the lock lasts as long as its transaction: until a
        // ROLLBACK or until the connection goes away.
        std::unique_ptr<Database> reader = this->connect();
        reader->exec("BEGIN");
        if (reader->isPostgres()) {
            // A plain SELECT in PostgreSQL does not stop writers. SHARE mode does, as it conflicts
            // with the lock that INSERT and UPDATE take, and it has to be taken for each table.
            reader->exec("LOCK TABLE \"SYSTEEM\" IN SHARE MODE");
            reader->exec("LOCK TABLE \"JOURNAAL\" IN SHARE MODE");
        } else {
            // In SQLite a plain BEGIN locks nothing yet; the first read takes the shared lock and
            // the open transaction keeps it. That lock covers the whole file, so reading one table
            // is enough.
            reader->select("SELECT COUNT(*) FROM \"SYSTEEM\"");
        }
        return reader;
    }
};
// Has to come after the fixture and before the first TYPED_TEST, which is built from this list of
// engines.
TYPED_TEST_SUITE(IntegrityTest, Engines, EngineNames);

// A number the engine did not keep is never handed out, and the next caller does not get it twice.
TYPED_TEST(IntegrityTest, AWriteThatCannotCommitRaisesAndHandsOutNoNumber)
{
    ConnectionSettings impatient = this->settings;
    // Each blocked write below waits this long before it gives up, so a short time keeps the test
    // quick.
    impatient.busyTimeoutMs = 300;
    Database db(impatient);
    // Numbers 1 and 2 are handed out before the reader takes its lock, so they are the last ones
    // kept.
    EXPECT_EQ(db.nextNumber("SYSTEEM", "OrderNr"), 1);
    EXPECT_EQ(db.nextNumber("SYSTEEM", "OrderNr"), 2);

    std::unique_ptr<Database> reader = this->readerHoldingItsLock();
    // Refused twice, so that a count moved on by a failed call would show: the next number handed
    // out further down has to be 3, not 4 or 5.
    EXPECT_THROW(db.nextNumber("SYSTEEM", "OrderNr"), DatabaseError);
    EXPECT_THROW(db.nextNumber("SYSTEEM", "OrderNr"), DatabaseError);
    Table journal(db, "JOURNAAL");
    journal.open();
    journal.insert();
    journal.field("Tekst").setValue("kassabon");
    EXPECT_THROW(journal.post(), DatabaseError);
    EXPECT_EQ(journal.state(), Table::State::Insert); // the record is still there to save again
    reader->exec("ROLLBACK");

    // Counted before the second post(), so a row left behind by the refused one cannot be taken
    // for the later success.
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"JOURNAAL\"").toInt(), 0);
    // Posts the same record without entering it again, which works only because the failed post()
    // left the table in Insert with its values.
    journal.post();
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM \"JOURNAAL\"").toInt(), 1);
    EXPECT_EQ(journal.field("Tekst").asString(), "kassabon");
    // contiguous again, from where the kept numbers ended
    for (qint64 expected = 3; expected <= 6; ++expected)
        EXPECT_EQ(db.nextNumber("SYSTEEM", "OrderNr"), expected);
}

TYPED_TEST(IntegrityTest, RefusesNulInTextOnBothEngines)
{
    // Seven characters with the NUL in the middle; code that treats the text as a C string would
    // silently keep just "Jan".
    const QString withNul = QStringLiteral("Jan") + QChar(0) + QStringLiteral("sen");
    Table t(*this->db, "KLANT");
    t.open();
    t.insert();
    t.field("Nummer").setValue(1);
    t.field("Naam").setValue(withNul);
    try {
        t.post();
        ADD_FAILURE() << "stored";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("NUL-teken")) << e.what();
    }
    // The same text is tried along the other two ways in: as a bound value of a Query and as an
    // argument of exec().
    Query q(*this->db);
    q.setSql("SELECT COUNT(*) FROM \"KLANT\" WHERE \"Naam\" = ?");
    q.addBindValue(withNul);
    EXPECT_THROW(q.open(), DatabaseError);
    // The table is still empty, so the refusal has to come from the value itself and not from a
    // row being changed.
    EXPECT_THROW(this->db->exec("UPDATE \"KLANT\" SET \"Naam\" = ?", {withNul}), DatabaseError);
    EXPECT_EQ(this->db->selectValue("SELECT COUNT(*) FROM \"KLANT\"").toInt(), 0);
}

// The folded copy is the engine's own: a row written by plain SQL (another program, the stock
// sqlite3 tool) is found case- and accent-blind, and the engine folds as the program does.
TYPED_TEST(IntegrityTest, EngineFoldsTextAsTheProgramDoes)
{
    // 64 characters from U+00C0 to U+00FF and 14 more make 78, stored below in pieces of 30, 30
    // and 18 as numbers 10, 11 and 12.
    QString letters;
    for (char16_t c = 0xC0; c <= 0xFF; ++c)
        letters += QChar(c);
    letters += QStringLiteral("ŠšŽžŸŒœ ABCxyz");
    // The statement leaves out __fold_Naam, so whatever that column holds afterwards was filled in
    // by the engine.
    this->db->exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (2, ?)",
                   {QStringLiteral("Ærø Café")});
    for (int i = 0; i * 30 < letters.size(); ++i)
        this->db->exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (?, ?)",
                       {10 + i, letters.mid(i * 30, 30)});
    const QList<SqlRow> rows =
        this->db->select("SELECT \"Naam\", \"__fold_Naam\" FROM \"KLANT\" ORDER BY \"Nummer\"");
    // Rounds up: (78 + 29) / 30 is 3 pieces, and with the row numbered 2 that makes 4.
    ASSERT_EQ(rows.size(), 1 + (letters.size() + 29) / 30);
    for (const SqlRow &row : rows)
        EXPECT_EQ(row[1].toString(), DbValue::fold(row[0].toString()));
    // The loop shows only that both sides agree. This fixes the outcome as well: Æ becomes two
    // letters, so 8 characters fold to 9.
    EXPECT_EQ(DbValue::fold("Ærø Café"), "aero cafe");
    if (this->db->isPostgres()) {
        // The server folds as the program does whatever its locale: one that lowers "Ł" too would
        // keep a typed "Łuk" from finding "Łukasz".
        const QString text = QStringLiteral("ŁÓDŹ Ÿsel ÆØ");
        // The cast gives the parameter a type, and the explicit collation takes the place of the
        // database's own.
        const QString sql = "SELECT " + this->db->foldSql("(CAST(? AS TEXT) COLLATE \"und-x-icu\")");
        EXPECT_EQ(this->db->selectValue(sql, {text}).toString(), DbValue::fold(text));
    }

    Table t(*this->db, "KLANT");
    t.setIndexName("NaamIdx");
    t.open();
    EXPECT_TRUE(t.locate("Naam", "AERO CAFE", {true, false}));
    EXPECT_EQ(t.field("Nummer").asInteger(), 2);
    // Finds nothing, because folding keeps the space: "aero cafe" does not start with "aeroc".
    t.setPrefixFilter("Naam", "aeroC");
    EXPECT_TRUE(t.eof());
    // The filter text is folded too: "AERØ" becomes "aero", with which only row 2 starts.
    t.setPrefixFilter("Naam", "AERØ");
    EXPECT_EQ(t.recordCount(), 1);
    // a field without a folded copy is compared folded as well
    this->db->exec("UPDATE \"KLANT\" SET \"VoorNaam\" = 'Zoë' WHERE \"Nummer\" = 2");
    t.clearFilters();
    EXPECT_TRUE(t.locate("VoorNaam", "ZOE", {true, false}));
    // The second option accepts the beginning of a value, so "zo" is enough to find "Zoë".
    EXPECT_TRUE(t.locate("VoorNaam", "zo", {true, true}));
}

// SQLite has no date or boolean type of its own, so such a column can only come back as one
// through the definition of the field it is named after.
TYPED_TEST(IntegrityTest, QueryColumnsTakeTheirFieldsTypesAndFormats)
{
    Table t(*this->db, "KLANT");
    t.open();
    t.insert();
    t.field("Nummer").setValue(7);
    t.field("Naam").setValue("Jansen");
    t.field("Datum").setValue(QDate(2024, 1, 5));
    t.field("contant").setValue(true);
    t.field("geld crediet").setValue(12.5);
    t.post();

    Query q(*this->db);
    // The three plain columns are repeated in GROUP BY because PostgreSQL refuses them beside
    // COUNT(*) otherwise.
    q.setSql("SELECT k.\"Datum\", k.\"contant\", k.\"geld crediet\", COUNT(*) AS \"Aantal\" FROM \"KLANT\" k "
             "WHERE k.\"Datum\" = ? AND k.\"contant\" = ? GROUP BY k.\"Datum\", k.\"contant\", k.\"geld "
             "crediet\"");
    q.addBindValue(QDate(2024, 1, 5));
    q.addBindValue(true);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("Datum").value().metaType().id(), QMetaType::QDate);
    EXPECT_EQ(q.field("Datum").displayText(), "05-01-2024");
    EXPECT_EQ(q.field("contant").value(), QVariant(true));
    EXPECT_EQ(q.field("geld crediet").displayText(), "12,50");
    EXPECT_EQ(q.field("Aantal").asInteger(), 1); // no field of that name: the driver's type

    // named when the statement does not say
    q.setSql("SELECT ? AS \"Datum\", ? AS \"contant\"");
    // There is no FROM here, so nothing in the statement links the two columns to KLANT.
    q.setSourceTables({"KLANT"});
    q.addBindValue(QDate(2024, 2, 29));
    q.addBindValue(false);
    q.open();
    EXPECT_EQ(q.field("Datum").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.field("Datum").displayText(), "29-02-2024");
    EXPECT_EQ(q.field("contant").value(), QVariant(false));
}

TYPED_TEST(IntegrityTest, AFailingFetchLeavesTheModelWhole)
{
    Table t(*this->db, "KLANT");
    t.open();
    t.insert();
    t.field("Nummer").setValue(1);
    t.post();
    TableModel model(t);
    ASSERT_EQ(model.rowCount(), 1);
    // A view that hears a reset begin and never end is left in an invalid state, so the two
    // signals are counted and must balance; none at all is fine too.
    QSignalSpy began(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy ended(&model, &QAbstractItemModel::modelReset);
    // Makes the next fetch fail while the model still holds the row it read earlier.
    this->db->dropTable("KLANT");
    EXPECT_THROW(model.reload(), DatabaseError);
    EXPECT_EQ(began.size(), ended.size());
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(ConnectionTest, FailuresSayInDutchWhatToDo)
{
    // One failure: which engine it comes from, the engine's own English text, and a part of the
    // Dutch message it must lead to.
    struct Case {
        bool postgres;
        QString engine;
        QString advice;
    };
    const Case cases[] = {
        {true, "fe_sendauth: no password supplied", "~/.pgpass of in de omgevingsvariabele PGPASSWORD"},
        {true, "password authentication failed for user", "weigert het wachtwoord"},
        {true, "Connection refused Is the server running on that host and accepting TCP/IP connections?",
         "niet bereikbaar"},
        {true, "could not translate host name to address: Name or service not known", "niet bereikbaar"},
        {true, "database does not exist", "De database bestaat niet"},
        {true, "the database system is shutting down", "wordt op dit moment gestopt of opnieuw gestart"},
        {true, "the database system is starting up", "wordt op dit moment gestopt of opnieuw gestart"},
        {false, "unable to open database file", "De gegevensmap kan niet worden geopend of beschreven"},
        {false, "attempt to write a readonly database", "De gegevensmap"},
        {false, "database is locked", "Een andere werkplek of een ander programma houdt de gegevens"},
    };
    for (const Case &c : cases) {
        // The engine's English goes to the log, not to the user.
        const QString message = Database::connectionFailure(c.postgres, c.engine);
        EXPECT_TRUE(message.contains(c.advice)) << message.toStdString();
        EXPECT_FALSE(message.contains(c.engine, Qt::CaseInsensitive)) << message.toStdString();
    }

    // the real failures, without names
    QTemporaryDir dir;
    // An ordinary file stands where a folder is needed, so "bestand/data" cannot be created,
    // whatever rights the user running the test has.
    QFile blocker(dir.filePath("bestand"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        Database db(ConnectionSettings::sqlite(dir.filePath("bestand/data")));
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith("De gegevensmap kan niet")) << e.what();
        EXPECT_FALSE(e.message().contains(u'\n')) << e.what();
    }
    // Another program holds the shared file (the rollback journal of a shared data folder): the
    // message says so and names the file, instead of sending the user to the folder's rights.
    {
        ConnectionSettings shared = ConnectionSettings::sqlite(dir.filePath("gedeeld"));
        shared.localShare = true;
        shared.busyTimeoutMs = 50;
        // A temporary object: it creates the file and is closed at the end of this statement, so
        // no connection of the test itself stands in the way of the exclusive lock.
        Database(shared).exec("CREATE TABLE t (x INTEGER)");
        sqlite3 *other = nullptr;
        const QString file = dir.filePath("gedeeld/rovena.sqlite");
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
        // Closing also ends the open transaction. The guard runs on an early return from an ASSERT
        // as well, and before the temporary folder is removed.
        const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
        // With a rollback journal an exclusive lock keeps out readers too, so the constructor
        // below already fails, before any statement is given.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            Database db(shared);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(
                e.message().startsWith("Een andere werkplek of een ander programma houdt de gegevens in " +
                                       QDir::toNativeSeparators(file) + " bezet"))
                << e.what();
        }
    }
    // targets and expected are read by the same index, so an entry added to one needs its partner
    // in the other.
    QStringList targets = {"host=127.0.0.1;port=1;database=zzonbekend;user=niemand"};
    QStringList expected = {"De databaseserver is niet bereikbaar"};
    // A server that does answer is tried only when the environment names one; without it just the
    // unreachable address is tested.
    if (const QString pg = qEnvironmentVariable("ROVENA_TEST_PG"); !pg.isEmpty()) {
        const ConnectionSettings server = ConnectionSettings::postgres(pg);
        targets << QString("host=%1;port=%2;database=zzonbekend;user=%3")
                       .arg(server.host)
                       .arg(server.port)
                       .arg(server.user);
        expected << "De database bestaat niet";
    }
    for (int i = 0; i < targets.size(); ++i) {
        try {
            Database db(ConnectionSettings::postgres(targets[i]));
            ADD_FAILURE() << "connected";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(expected[i])) << e.what();
            EXPECT_FALSE(e.message().contains(u'\n')) << e.what();
            EXPECT_FALSE(e.message().contains("zzonbekend")) << e.what();
            EXPECT_FALSE(e.message().contains("127.0.0.1")) << e.what();
        }
    }
}

// On a shared data folder a commit waits for the other workstations' reads to end; one that runs
// out is a lock wait, nothing of the write stays, and the connection goes on as before.
TEST(ConnectionTest, CommitRefusedWhileAnotherWorkstationReadsKeepsNothingAndTheConnectionGoesOn)
{
    QTemporaryDir dir;
    ConnectionSettings shared = ConnectionSettings::sqlite(dir.filePath("gedeeld"));
    shared.localShare = true;
    shared.busyTimeoutMs = 50;
    Database db(shared);
    db.exec("CREATE TABLE t (x INTEGER)");
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("gedeeld/rovena.sqlite")).constData(), &other),
              SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    // sqlite3_exec runs the SELECT to its end, but the transaction stays open and with it the
    // shared lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT COUNT(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);

    // SQLite lets a writer prepare its change beside a reader; the commit needs the file to
    // itself, and that is where the 50 ms run out.
    EXPECT_THROW(db.runTransaction([&] { db.exec("INSERT INTO t (x) VALUES (?)", {1}); }), LockTimeout);
    EXPECT_EQ(db.transactionDepth(), 0);
    // transactionDepth() is the program's own count, so SQLite is asked as well. A commit refused
    // as busy leaves its transaction open until it is rolled back, and 1 here means that none is
    // open.
    EXPECT_EQ(sqlite3_get_autocommit(DatabaseEngine::engineHandle<sqlite3>(db.connection())), 1)
        << "the engine's transaction is still open";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int x : {2, 3})
        db.runTransaction([&] { db.exec("INSERT INTO t (x) VALUES (?)", {x}); });
    // Just 2 and 3 may be there; a 1 would mean that part of the refused transaction was written
    // after all.
    const QList<SqlRow> rows = db.select("SELECT x FROM t ORDER BY x");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toInt(), 2);
    EXPECT_EQ(rows[1].value(0).toInt(), 3);
}

// A full disk under the data folder is told in Dutch, the step undone whole; once there is room the
// same connection writes again. On both journal modes.
TEST(ConnectionTest, AFullDiskUnderTheDataFolderIsToldInDutch)
{
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "rollback journal" : "WAL");
        QTemporaryDir dir;
        // Its own disk of 1 MiB, so that filling it up leaves the machine's real disk alone.
        SmallDisk disk(dir.filePath("schijf"), 1024 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        ConnectionSettings s = ConnectionSettings::sqlite(disk.path());
        s.localShare = shared;
        // Declared after disk, so the connection is closed before the disk is taken away.
        Database db(s);
        db.exec("CREATE TABLE t (x INTEGER, tekst TEXT)");
        // Committed while there is still room; this is the one row that has to survive the
        // failure.
        db.exec("INSERT INTO t (x, tekst) VALUES (0, 'eerste')");
        QFile filler(QDir(disk.path()).filePath("vuller"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'v');
        // QFile buffers what it is given, so each block is flushed; otherwise the full disk might
        // not be noticed in this loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        try {
            db.runTransaction([&] {
                // About 400,000 characters in all, far more than the filler leaves room for, so
                // the transaction cannot fit.
                for (int x = 1; x <= 200; ++x)
                    db.exec("INSERT INTO t (x, tekst) VALUES (?, ?)", {x, QString(2000, u'r')});
            });
            ADD_FAILURE() << "the rows went onto a full disk";
        } catch (const DiskFull &e) {
            EXPECT_EQ(e.message(), DiskFull::messageFor(disk.path()));
            EXPECT_EQ(englishWordsIn(e.message()), QStringList()) << e.message().toStdString();
        }
        EXPECT_EQ(db.transactionDepth(), 0);
        QFile::remove(filler.fileName());
        // Still 1: rows inserted before the space ran out are undone together with the one that
        // failed.
        EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM t").toInt(), 1);
        db.runTransaction([&] { db.exec("INSERT INTO t (x, tekst) VALUES (1, 'ruimte')"); });
        EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM t").toInt(), 2);
    }
}

TEST(ConnectionTest, ADamagedFileUnderTheDataFolderIsToldInDutch)
{
    QTemporaryDir dir;
    const ConnectionSettings s = ConnectionSettings::sqlite(dir.path());
    {
        Database db(s);
        db.exec("CREATE TABLE t (x INTEGER, tekst TEXT)");
        for (int x = 0; x < 50; ++x)
            db.exec("INSERT INTO t (x, tekst) VALUES (?, ?)", {x, QString(500, u'd')});
    }
    QFile file(dir.filePath("rovena.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites bytes 4112 to 6111. The first 4096 stay as they were, and with them the file's
    // header, so it can still be opened as a database.
    file.seek(4096 + 16);
    file.write(QByteArray(2000, '\x5a'));
    file.close();
    // Stands outside the try because opening has to succeed; the damage may come to light only
    // when the table is read.
    Database db(s);
    try {
        // LENGTH needs the text of every row, so the query cannot pass over the damaged part.
        db.select("SELECT SUM(LENGTH(tekst)) FROM t");
        ADD_FAILURE() << "the damaged table was read";
    } catch (const DamagedDatabase &e) {
        EXPECT_EQ(e.message(), DamagedDatabase::messageFor(dir.path()));
    }
}
